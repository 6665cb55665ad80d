#include "manager/services/ctools/windows/c_start.h"

#include "manager/base/core/application.h"
#include "manager/base/core/private_messages.h"
#include "manager/base/windows/controls.h"
#include "manager/link/session/open_units.h"
#include "platform/core/number_text.h"
#include "platform/ui/message_boxes.h"

#include <QButtonGroup>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace telvo::manager {
namespace {

constexpr std::chrono::milliseconds StatusPollInterval{500};
constexpr int SlowestReloadRate = 999;

struct StateFace {
    const char* text;
    /// Also a test run and a change of the mode.
    bool mayStart = false;
    bool mayStop = false;
    bool mayAbort = false;
    bool mayLeave = true;
};

/// In the order of `CRunState`.
constexpr StateFace StateFaces[] = {
    {.text = "Stopped", .mayStart = true},
    {.text = "Running", .mayStop = true},
    {.text = "Test Run", .mayAbort = true, .mayLeave = false},
    {.text = "Aborting", .mayStop = true},
    {.text = "Error", .mayStart = true, .mayStop = true, .mayAbort = true},
};

} // namespace

TfrmCStart::TfrmCStart(std::shared_ptr<TOnlineUnit> unit, QWidget* owner, KeptAlive ownerLife)
    : QDialog(owner),
      FUnit(std::move(unit)),
      FLifetime(*this, std::move(ownerLife)),
      FTestRun(
          FUnit, [this](std::chrono::milliseconds time) { lblRunTime->setText(RunningTimeText(time)); },
          [this](const CResult& result) { TestEnded(result); }),
      FWindow([this](const Message& message) { ShowRegister(static_cast<int>(message.lParam)); })
{
    setObjectName("frmCStart");
    setWindowTitle("C Program Control");
    MakeControls();
    connect(this, &QDialog::finished, this, &TfrmCStart::Detach);
}

void TfrmCStart::MakeControls()
{
    lblStatus = ValueLabel("lblStatus", "Unknown");
    btnStart = Command("btnStart", "Start ", &TfrmCStart::Start);
    btnStop = Command("btnStop", "Stop ", &TfrmCStart::Stop);
    rbSync = Named<QRadioButton>("rbSync", "Synchronously");
    rbAsync = Named<QRadioButton>("rbAsync", "Asynchronously, Reload Rate:");
    spnReloadRate = SpinBox("spnReloadRate", 1, SlowestReloadRate, " secs");
    lblRunTime = ValueLabel("lblRunTime", "Unknown");
    lblResult = ValueLabel("lblResult", "Unknown");
    btnTestStart = Command("btnTestStart", "Start ", &TfrmCStart::StartTest);
    btnTestAbort = Command("btnTestAbort", "Abort ", &TfrmCStart::AbortTest);
    btnOK = Button("btnOK", "OK", [this] { accept(); });

    auto* modes = new QButtonGroup(this);
    modes->addButton(rbSync);
    modes->addButton(rbAsync);
    connect(modes, &QButtonGroup::buttonClicked, this, &TfrmCStart::WriteMode);

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(FormGroup("Current Status", {{"Status:", lblStatus}, {"", SideBySide({btnStart, btnStop})}}));
    layout->addWidget(FormGroup("Run Mode", {{"", rbSync}, {"", SideBySide({rbAsync, spnReloadRate})}}));
    layout->addWidget(
        FormGroup("Single Test Run",
                  {{"Run Time:", lblRunTime}, {"Result:", lblResult}, {"", SideBySide({btnTestStart, btnTestAbort})}}));
    layout->addWidget(btnOK, 0, Qt::AlignRight);
    for (QWidget* control : QWidgetList{btnTestStart, btnTestAbort, btnOK, rbSync, rbAsync, spnReloadRate})
        control->setEnabled(false);
}

QPushButton* TfrmCStart::Command(const QString& name, const QString& caption, void (TfrmCStart::*action)())
{
    return Button(name, caption, [this, action] {
        const KeptAlive alive = FLifetime.Keep();
        (this->*action)();
    });
}

void TfrmCStart::AttachUnit()
{
    FAttached = true;
    TTelvoMap& map = FUnit->Map();
    map.AddReadListener(FWindow.Handle());
    map.AddWriteListener(FWindow.Handle());
    // What "Start" would write back before the unit has answered.
    ShowRegister(reg::CProgramMode);
    ShowRegister(reg::CProgramReloadRate);
    for (const int index : {reg::CProgramMode, reg::CProgramReloadRate, reg::CProgramAvgScanTime,
                            reg::CProgramRunStopStatus, reg::CProgramEnable})
        map[index].QueueRead();
    show();
    FUnit->Owner().Lines().Polling().RequestAddPoll(FUnit->Entry(), reg::CProgramRunStopStatus, StatusPollInterval);
}

void TfrmCStart::EnableOk()
{
    btnOK->setEnabled(true);
}

void TfrmCStart::Detach()
{
    if (!std::exchange(FAttached, false))
        return;
    FTestRun.Stop();
    FUnit->Owner().Lines().Polling().RequestRemovePoll(FUnit->Entry(), reg::CProgramRunStopStatus);
    FUnit->Map().RemoveReadListener(FWindow.Handle());
    FUnit->Map().RemoveWriteListener(FWindow.Handle());
    FLifetime.End();
}

void TfrmCStart::ShowRegister(int index)
{
    const TRegClass& item = FUnit->Map()[index];
    switch (index) {
    case reg::CProgramMode:
        (item.AsBoolean() ? rbSync : rbAsync)->setChecked(true);
        return EnableRate();
    case reg::CProgramReloadRate:
        return spnReloadRate->setValue(item.AsInteger());
    case reg::CProgramAvgDuration:
        return lblRunTime->setText(FormatFixed(item.AsInteger() / 100.0, 3) + " secs");
    case reg::CProgramEnable:
    case reg::CProgramRunStopStatus:
        return ShowState();
    default:
        return;
    }
}

void TfrmCStart::ShowState()
{
    const TTelvoMap& map = FUnit->Map();
    const CRunState state =
        CRunStateOf(map[reg::CProgramEnable].AsInteger(), map[reg::CProgramRunStopStatus].AsInteger());
    const StateFace& face = StateFaces[static_cast<int>(state)];
    lblStatus->setText(face.text);
    for (QWidget* control : QWidgetList{btnStart, btnTestStart, rbSync, rbAsync})
        control->setEnabled(face.mayStart);
    btnStop->setEnabled(face.mayStop);
    btnTestAbort->setEnabled(face.mayAbort);
    btnOK->setEnabled(face.mayLeave);
    EnableRate();
}

void TfrmCStart::EnableRate()
{
    spnReloadRate->setEnabled(rbAsync->isEnabled() && rbAsync->isChecked());
}

void TfrmCStart::Start()
{
    const std::pair<int, int> writes[] = {{reg::CProgramEnable, StopC},
                                          {reg::CProgramReloadRate, spnReloadRate->value()},
                                          {reg::CProgramMode, rbSync->isChecked()},
                                          {reg::CProgramEnable, RunC}};
    for (const auto& [index, value] : writes)
        WriteAndWait(*FUnit, index, value);
    FUnit->Map()[reg::CProgramRunStopStatus].QueueRead();
    FUnit->Map()[reg::CProgramEnable].QueueRead();
}

void TfrmCStart::Stop()
{
    WriteAndWait(*FUnit, reg::CProgramEnable, StopC);
    FUnit->ReadAndWait(reg::CProgramEnable);
}

void TfrmCStart::WriteMode()
{
    const KeptAlive alive = FLifetime.Keep();
    EnableRate();
    WriteAndWait(*FUnit, reg::CProgramMode, rbSync->isChecked());
}

void TfrmCStart::StartTest()
{
    lblResult->setText("Waiting");
    FTestRun.Start();
}

void TfrmCStart::AbortTest()
{
    lblResult->setText("Aborted");
    FTestRun.Abort();
}

void TfrmCStart::TestEnded(const CResult& result)
{
    lblResult->setText(result.IsSuccess() ? "OK" : "Error");
    if (result.IsSuccess() || IsShuttingDown())
        return;
    const KeptAlive alive = FLifetime.Keep();
    ShowError(this, "Run Time Error: " + CompilerResultText(result.code) +
                        (result.line > 0 ? QString(" on line %1").arg(result.line) : QString()));
}

} // namespace telvo::manager
