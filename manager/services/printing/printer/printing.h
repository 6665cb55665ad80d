#pragma once

#include "manager/link/registers/register_map.h"
#include "manager/services/printing/printout/column_layout.h"
#include "platform/core/result.h"

#include <QFont>
#include <QPageLayout>

#include <vector>

class QWidget;

namespace telvo {
class TPrintJob;
}

namespace telvo::manager {

/// Lines that print in one font.
struct TextRun {
    QFont font;
    QStringList lines;
};

/// Prints the runs as a text file prints: line under line, a new page when one is full, and a tab stop every eight
/// characters of the run's font.
Result<> PrintText(TPrintJob& job, const std::vector<TextRun>& runs);

/// On the current printer, without a dialog.
Result<> PrintColumns(const QString& jobTitle, const ColumnTable& table, QPageLayout::Orientation orientation);

// These show the print dialog first, and a failure in a box.
void printDocument(QWidget* parent, const QString& jobTitle, const ColumnTable& table);
/// The whole of the table "<tableName>.db", under its field names.
void doGenericPrint(QWidget* parent, const QString& tableName, const QString& title);
void doPrint(QWidget* parent, const QString& tableName);
/// The configuration as the map holds it; nothing is read from the unit.
void PrintProgramming(QWidget* parent, const QString& unitName, const TTelvoMap& map);

} // namespace telvo::manager
