#pragma once

#include "manager/base/core/unit_database.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace telvo::manager {

/// Shows which of a unit's local files exist, and deletes them on request.
class TfrmMoreInfo : public QDialog {
    Q_OBJECT

public:
    TfrmMoreInfo(const TdmUnitDB& units, QWidget* parent);

    /// False when there is no such unit.
    bool ShowUnitFiles(int unitNumber);

private:
    struct FileRow {
        QLabel* status;
        QPushButton* remove;

        void Show(const QString& text, bool removable, const QColor& colour = Qt::black) const;
    };

    FileRow MakeRow(const QString& name, void (TfrmMoreInfo::*reset)());
    void ListDirectory();
    void ResetMapFile();
    void ResetDataLog();
    void ResetEventLog();
    bool ConfirmLogReset(const QString& log);
    void ShowLogReset(const FileRow& row, const QStringList& errors);

    const TdmUnitDB& FUnits;
    UnitRow FUnit;
    QLabel* FName;
    QLabel* FLocation;
    QListWidget* FDirectory;
    FileRow FMapFile;
    FileRow FDataLog;
    FileRow FEventLog;
};

} // namespace telvo::manager
