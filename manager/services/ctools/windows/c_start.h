#pragma once

#include "manager/base/windows/lifetime.h"
#include "manager/services/ctools/core/c_program.h"
#include "platform/messages/message_window.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace telvo::manager {

/// Starts and stops a unit's C program, and makes test runs. It deletes itself once it has closed.
class TfrmCStart : public QDialog {
    Q_OBJECT

public:
    TfrmCStart(std::shared_ptr<TOnlineUnit> unit, QWidget* owner, KeptAlive ownerLife);

    /// Shows the window. It follows the unit until it emits `finished`.
    void AttachUnit();
    /// Without waiting for the unit's state.
    void EnableOk();

private:
    void MakeControls();
    QPushButton* Command(const QString& name, const QString& caption, void (TfrmCStart::*action)());
    void Detach();
    void ShowRegister(int index);
    void ShowState();
    void EnableRate();
    void Start();
    void Stop();
    void WriteMode();
    void StartTest();
    void AbortTest();
    void TestEnded(const CResult& result);

    const std::shared_ptr<TOnlineUnit> FUnit;
    TLifetime FLifetime;
    TTestRun FTestRun;
    bool FAttached = false;
    TMessageWindow FWindow;
    QLabel* lblStatus = nullptr;
    QLabel* lblRunTime = nullptr;
    QLabel* lblResult = nullptr;
    QRadioButton* rbSync = nullptr;
    QRadioButton* rbAsync = nullptr;
    QSpinBox* spnReloadRate = nullptr;
    QPushButton* btnStart = nullptr;
    QPushButton* btnStop = nullptr;
    QPushButton* btnTestStart = nullptr;
    QPushButton* btnTestAbort = nullptr;
    QPushButton* btnOK = nullptr;
};

} // namespace telvo::manager
