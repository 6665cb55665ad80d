#include "manager/base/core/private_messages.h"
#include "manager/base/windows/controls.h"
#include "manager/screens/diagnostics/diagnostic_screens.h"
#include "manager/screens/frame/fields.h"
#include "platform/core/number_text.h"
#include "platform/ui/message_boxes.h"

#include <QPushButton>

namespace telvo::manager {
namespace {

constexpr std::chrono::seconds StatusPeriod{1};

// The parts of `reg::CommProcessorStatus`.
constexpr int ModeMask = 0xFF;
constexpr int MonitoringBit = 1 << 8;
constexpr std::pair<int, const char*> OnlineBits[] = {{1 << 9, "COM 1"}, {1 << 10, "COM 2"}, {1 << 11, "Remote"}};

QString ModeText(const TRegClass& status)
{
    static const QStringList modes{"Initial value",
                                   "Handshaking with Control",
                                   "Idle",
                                   "Local voice mode",
                                   "Alarm exists, alarm dial-out mode",
                                   "Unused mode",
                                   "In alarm dial-out: Voice",
                                   "In alarm dial-out: Email",
                                   "In alarm dial-out: Numeric Pager",
                                   "In alarm dial-out: Alpha Pager",
                                   "In alarm dial-out: Modem",
                                   "Report mode",
                                   "In report dial-out: Fax",
                                   "In report dial-out: Email",
                                   "Incoming call received",
                                   "Unused mode",
                                   "In alarm dial-out: Fax"};
    return modes.value(status.AsInteger() & ModeMask, "Unknown mode");
}

QString MonitoringText(const TRegClass& status)
{
    return status.AsInteger() & MonitoringBit ? "Enabled" : "Disabled";
}

QString OnlineText(const TRegClass& status)
{
    QStringList lines;
    for (const auto& [bit, line] : OnlineBits) {
        if (status.AsInteger() & bit)
            lines << line;
    }
    return lines.join(", ");
}

QString SwitchText(const TRegClass& position)
{
    return position.AsBoolean() ? "Enabled" : "Disabled";
}

} // namespace

struct TfrmTelvoProcessors::Reset {
    QString name;
    QString caption;
    QString question;
    /// For `reg::RunDiagnostic`.
    int command;
    bool disconnects;
};

TfrmTelvoProcessors::TfrmTelvoProcessors(const ScreenContext& context)
    : TUnitScreen(context, "frmTelvoProcessors", "Processors")
{
    const auto version = [this](const QString& name, int index) {
        QLabel* label = ValueLabel(name);
        Show(label, index, [](const TRegClass& item) { return FormatPicture(u"##0.00##", item.AsFloat()); });
        return label;
    };
    const auto live = [this](const QString& name, int index,
                             std::function<QString(const TRegClass&)> text = &TRegClass::AsString) {
        QLabel* label = ValueLabel(name);
        Show(label, index, std::move(text)).PolledEvery(StatusPeriod);
        return label;
    };
    QLabel* lblCommStatus = live("lblCommStatus", reg::CommProcessorStatus, ModeText);
    lblCommStatus->setMinimumWidth(fontMetrics().averageCharWidth() * 34);

    QPushButton* btnControlReset = ResetButton(
        {.name = "btnControlReset",
         .caption = "Reset ",
         .question = "You are about to issue a control processor reset.  Your Telvo 7000 will stop responding for a "
                     "few moments.",
         .command = 1,
         .disconnects = false});
    QPushButton* btnHardwareReset = ResetButton(
        {.name = "btnHardwareReset",
         .caption = "Hardware Reset ",
         .question = "You are about to issue a hardware reset of your Telvo 7000.  This will disconnect and reset both "
                     "processors.",
         .command = 2,
         .disconnects = true});
    QPushButton* btnFactoryReset = ResetButton(
        {.name = "btnFactoryReset",
         .caption = "Full Factory Reset",
         .question = "You are about to reset your Telvo 7000 to its factory default settings.  Be sure you have all of "
                     "this unit's programming, ladder, and C saved to disk if you wish to reload it later.  Press OK "
                     "to continue with the Full Reset. (You will be disconnected.)",
         .command = 3,
         .disconnects = true});

    QWidget* comm = FormGroup("Communication Processor",
                              {{"ROM Version:", version("lblCommRom", reg::CommRomVersion)},
                               {"Boot Version:", version("lblCommBoot", reg::CommBootVersion)},
                               {"Reset Count:", live("lblCommResets", reg::CommResetCount)},
                               {"Status:", lblCommStatus},
                               {"Monitoring:", live("lblMonitoring", reg::CommProcessorStatus, MonitoringText)},
                               {"Online:", live("lblOnline", reg::CommProcessorStatus, OnlineText)}});
    QWidget* control =
        FormGroup("Control Processor", {{"ROM Version:", version("lblControlRom", reg::ControlRomVersion)},
                                        {"Boot Version:", version("lblControlBoot", reg::ControlBootVersion)},
                                        {"Reset Count:", live("lblControlResets", reg::ControlResetCount)},
                                        {"Status:", live("lblControlStatus", reg::ControlProcessorStatus)},
                                        {"Control:", live("lblControl", reg::ControlSwitchPosition, SwitchText)},
                                        {{}, Packed({btnControlReset})}});
    auto* column = new QVBoxLayout(this);
    column->addWidget(SideBySide({comm, control}));
    column->addLayout(ButtonRow({btnHardwareReset, btnFactoryReset}));
}

void TfrmTelvoProcessors::AttachUnit()
{
    QueueReads({reg::CommRomVersion, reg::ControlRomVersion, reg::CommBootVersion, reg::ControlBootVersion});
}

QPushButton* TfrmTelvoProcessors::ResetButton(const Reset& reset)
{
    return Command(reset.name, reset.caption, Access::Unknown, [this, reset] {
        const MessageBox box{reset.question, QMessageBox::Warning, QMessageBox::Ok | QMessageBox::Cancel};
        if (ShowMessageBox(this, box) != QMessageBox::Ok || IsClosed())
            return;
        Map()[reg::RunDiagnostic].SetInteger(reset.command);
        Unit().WaitForWrite(reg::RunDiagnostic);
        if (reset.disconnects)
            PostTo(Unit().UnitWindow(), {WM_UNIT_LOGOUT});
    });
}

} // namespace telvo::manager
