#pragma once

#include "manager/link/session/session_dialogs.h"
#include "platform/ui/desktop.h"

#include <QDialog>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

#include <array>
#include <functional>

namespace telvo::manager {

/// "Please Wait..." over a list of steps. It keeps the operator from the other windows, and cannot be closed.
/// It has no parent, which could take it along while the work goes on.
class TStepsDialog : public QDialog {
    Q_OBJECT

public:
    void reject() override {}

protected:
    TStepsDialog(const char* name, const QString& caption);

    QLabel* AddStep(const QString& caption, const char* name);
    void ShowText(QLabel* step, const QString& text);
    void closeEvent(QCloseEvent* event) override;

    QFormLayout FRows{this};
};

class TfrmConnecting final : public TStepsDialog, public TConnectProgress {
    Q_OBJECT

public:
    TfrmConnecting(const QString& caption, std::function<void()> abort);

    void SetStep(ConnectStep step, const QString& text) override;
    void DisableAbort() override;
    void reject() override { btnAbort->click(); }

private:
    /// In the order of `ConnectStep`.
    std::array<QLabel*, 3> FSteps;
    QPushButton* btnAbort = new QPushButton("Abort ");
};

class TfrmDisconnecting final : public TStepsDialog, public TDisconnectProgress {
    Q_OBJECT

public:
    explicit TfrmDisconnecting(const QString& caption);

    void SetStep(DisconnectStep step, const QString& text) override;

private:
    /// In the order of `DisconnectStep`.
    std::array<QLabel*, 2> FSteps{};
    TWaitCursor FCursor;
};

} // namespace telvo::manager
