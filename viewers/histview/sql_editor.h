#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;

namespace telvo::histview {

/// Where the operator writes, loads and saves a query. The owner runs it.
class TfrmSqlEdit : public QDialog {
    Q_OBJECT

public:
    explicit TfrmSqlEdit(QWidget* parent);

    /// While a query runs, only closing is possible.
    void SetRunning(bool running);
    /// Says beneath the text why it failed; empty for no failure.
    void ShowFailure(const QString& text);

signals:
    void ExecuteWanted(const QString& text);

private:
    void KeepToLimit();
    void LoadFromDisk();
    void SaveToDisk();

    QPlainTextEdit* reSql;
    QLabel* lblFailure;
    std::vector<QWidget*> FCommands;
};

} // namespace telvo::histview
