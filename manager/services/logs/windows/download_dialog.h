#pragma once

#include "manager/services/logs/core/download_view.h"

#include <QDialog>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace telvo::manager {

/// The modal window of a download. It has no event loop of its own: the download pumps.
class TDownloadDialog : public QDialog, public TDownloadView {
    Q_OBJECT

public:
    void ShowStatus(const QString& text, const QString& hint) override;
    void ShowDetail(const QString& text) override;
    void ShowProgress(qsizetype position, qsizetype maximum) override;
    bool IsAborted() const override;
    void AllowAbort() override;

    /// The window closes, which aborts a download that is running.
    void done(int result) override;

protected:
    TDownloadDialog(const QString& name, const QString& caption, const QString& viewCaption, void (*launchViewer)());

    /// Leaves the outcome on the screen until the operator has closed the window.
    void AwaitOperator(bool offerViewer);

    QPushButton* btnView;

private:
    QLabel* lblStatus;
    QLabel* lblDetail;
    QProgressBar* barProgress;
    QPushButton* btnOK;
    QPushButton* btnAbort;
    bool FClosed = false;
    bool FAborted = false;
};

} // namespace telvo::manager
