#include "manager/services/printing/printer/printing.h"

#include "manager/services/printing/printout/programming_printout.h"
#include "platform/core/date_text.h"
#include "platform/tables/table.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/printing.h"

#include <QPainter>

namespace telvo::manager {

namespace {

Result<> Print(TPrintJob& job, const ColumnTable& table)
{
    return job.Print([&](QPainter& painter) {
        const QFontMetrics font = painter.fontMetrics();
        const PageMetrics metrics{{job.Printer().width(), job.Printer().height()},
                                  font.height(),
                                  [&font](const QString& text) { return font.horizontalAdvance(text); }};
        bool isFirst = true;
        for (const PrintedPage& page : LayOutColumns(table, metrics)) {
            if (!std::exchange(isFirst, false) && !job.Printer().newPage())
                throw Exception("Cannot print to " + job.Destination());
            for (const auto& [place, text] : page)
                painter.drawText(place + QPoint(0, font.ascent()), text);
        }
    });
}

} // namespace

Result<> PrintText(TPrintJob& job, const std::vector<TextRun>& runs)
{
    constexpr int CharactersPerTab = 8;
    return job.Print([&](QPainter& painter) {
        const int pageHeight = painter.viewport().height();
        int top = 0;
        for (const TextRun& run : runs) {
            painter.setFont(run.font);
            const QFontMetrics metrics = painter.fontMetrics();
            const int tab = CharactersPerTab * metrics.averageCharWidth();
            for (const QString& line : run.lines) {
                if (top > 0 && top + metrics.height() > pageHeight) {
                    if (!job.Printer().newPage())
                        throw Exception("Cannot print to " + job.Destination());
                    top = 0;
                }
                int left = 0;
                for (const QString& part : line.split('\t')) {
                    if (left > 0)
                        left = (left / tab + 1) * tab;
                    painter.drawText(QPoint(left, top + metrics.ascent()), part);
                    left += metrics.horizontalAdvance(part);
                }
                top += metrics.height();
            }
        }
    });
}

Result<> PrintColumns(const QString& jobTitle, const ColumnTable& table, QPageLayout::Orientation orientation)
{
    TPrintJob job(jobTitle, orientation);
    return Print(job, table);
}

void printDocument(QWidget* parent, const QString& jobTitle, const ColumnTable& table)
{
    TPrintJob job(jobTitle);
    if (!job.Ask(parent))
        return;
    // Not over `parent`, which may have gone while the dialog was open.
    if (const Result<> printed = Print(job, table); !printed)
        ShowError(nullptr, printed.Message());
}

void doGenericPrint(QWidget* parent, const QString& tableName, const QString& title)
{
    const TableResult<TTable> source = TTable::Open(tableName + ".db", TableAccess::ReadOnly);
    const TableResult<TableRecords> rows = source ? source->Select() : source.Failure();
    if (!rows)
        return ShowError(parent, rows.Message());
    ColumnTable table{.columns = static_cast<int>(source->Fields().size())};
    for (const FieldDef& field : source->Fields())
        table.cells << field.name;
    table.cells << QStringList(table.columns, QString());
    for (const TTableRecord& row : *rows) {
        for (const FieldValue& value : row.Values())
            table.cells << (value.Is<DateTime>() ? DateTimeText(*value.ToDateTime()) : value.ToText());
    }
    printDocument(parent, title, table);
}

void doPrint(QWidget* parent, const QString& tableName)
{
    doGenericPrint(parent, tableName, "Detailed History");
}

void PrintProgramming(QWidget* parent, const QString& unitName, const TTelvoMap& map)
{
    const QString title = "Programming Printout for " + unitName;
    printDocument(parent, title, {.heading = title, .cells = ProgrammingPrintout(map), .columns = 2});
}

} // namespace telvo::manager
