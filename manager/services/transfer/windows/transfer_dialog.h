#pragma once

#include "manager/services/transfer/core/file_transfer.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace telvo::manager {

/// `pbUpload` and `lblPercent`, side by side.
class TTransferBar : public QWidget {
public:
    TTransferBar();

    void ShowProgress(int done, int total);
    void Reset() { ShowProgress(0, 1); }
    void Fill() { ShowProgress(1, 1); }

private:
    QProgressBar* pbUpload;
    QLabel* lblPercent;
};

/// "3 of 10 packets..."
QString PacketsText(int done, int total);

/// A plain message, left out while the manager shuts down.
void ShowNotice(QWidget* parent, const QString& text);

/// The window of one transfer: a bar, a status line, "Abort" and "OK". Closing it aborts a running transfer.
class TTransferDialog : public QDialog {
    Q_OBJECT

public:
    void done(int result) override;

protected:
    TTransferDialog(const QString& name, const QString& groupTitle, QWidget* parent);

    /// What "Abort" does besides cancelling the records and offering OK.
    virtual void Aborted() = 0;
    /// Offers OK in place of "Abort".
    void ShowEnded();

    TFileTransfer FTransfer;
    TTransferBar* FBar;
    QLabel* lblStatus;
    /// The group's, which takes more lines.
    QVBoxLayout* FLines;
    QPushButton* btnAbort;
    QPushButton* btnOK;

private:
    void Abort();
};

} // namespace telvo::manager
