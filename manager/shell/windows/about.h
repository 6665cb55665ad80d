#pragma once

#include <QDialog>
#include <QIcon>

#include <chrono>

class QFrame;
class QLabel;
class QPushButton;

namespace telvo::manager {

/// A tank with its level, for the manager's windows.
QIcon ManagerIcon();

/// The splash window during start-up, and the About box afterwards.
class TfrmAbout : public QDialog {
    Q_OBJECT

public:
    explicit TfrmAbout(const QString& version);

    void ShowSplash();
    /// Handles waiting messages, so that the line is seen, and then leaves it there for `pause`.
    void SetSplashStatus(const QString& text, std::chrono::milliseconds pause = {});
    void EndSplash();

private:
    void SetSplash(bool splash);

    QFrame* FFrame;
    QLabel* FStatus;
    QPushButton* FOk;
};

} // namespace telvo::manager
