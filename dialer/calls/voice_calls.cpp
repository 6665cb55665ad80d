#include "dialer/calls/voice_calls.h"

#include "platform/core/text.h"

namespace telvo::dialer {
namespace {

using namespace std::chrono_literals;

constexpr std::chrono::seconds RingWait = 3s;
constexpr int SecondsBetweenAnnouncements = 3;

} // namespace

bool TVoiceCall::Start()
{
    const Result<> dialed = FPort.Dial(PToComma(FContext.Entry().alarm.Current().number));
    if (!dialed) {
        FContext.log.ShowPortStatus("SendVoice() " + dialed.Message());
        return false;
    }
    FContext.Entry().status = as_Dialing;
    FPort.SetState(ps_Dialing);
    // The extra second lets the modem's own time-out come first, which records that nobody answered.
    if (!FPort.WaitFor("OK", FPort.Params().connectTimeout + 1s)) {
        FContext.Report(as_NotDelivered, ps_Cancel);
        return true;
    }
    FPort.Command("AT+VSP=1");
    FPort.SetState(ps_VoiceConnected);
    FContext.LogEvent(EventCode::VoiceAnswered);
    FContext.Entry().status = as_VoiceCall;
    FContext.countdown = FPort.Params().connectedTimeout * FContext.Entry().alarm.voiceReps;
    FMenu.BeginCall();
    return true;
}

void TVoiceCall::Step(std::chrono::seconds elapsed)
{
    if (StaysConnected(elapsed))
        FMenu.VoiceMenuStep();
}

void TVoiceCall::TakeModemEvent(ModemEvent event, int value)
{
    TModemCall::TakeModemEvent(event, value);
    if (event == ModemEvent::DialCount && FPort.State() == ps_Dialing && value % SecondsBetweenAnnouncements == 0)
        FMenu.AnnounceAlarm();
}

void TCallBackWait::Begin()
{
    FContext.countdown = std::chrono::seconds(FContext.Entry().alarm.Current().interCallDelay);
    FContext.port.AnswerPort();
}

void TCallBackWait::Step(std::chrono::seconds elapsed, IVoiceMenu* menu)
{
    if (FContext.Entry().status == as_Answering) {
        if (!FContext.CountDown(elapsed, "Answering"))
            GiveUp();
        else if (menu && FContext.port.WaitFor(ToWindows1252(FContext.port.Params().ringMsg), RingWait))
            Answer(*menu);
    } else if (FContext.CountDown(elapsed, "Answered")) {
        menu->VoiceMenuStep();
    } else {
        FContext.LogEvent(EventCode::CallBackTerminated);
        FContext.ReportAnswer(as_NotAcked, ps_Hangup);
    }
}

void TCallBackWait::Answer(IVoiceMenu& menu)
{
    if (!FContext.port.PickUp())
        return GiveUp();
    FContext.LogEvent(EventCode::CallBackReceived);
    FContext.log.ShowPortStatus("Answered", Logged::Yes);
    FContext.port.SetState(ps_Answered);
    FContext.countdown = FContext.port.Params().connectedTimeout;
    FContext.Entry().status = as_VoiceAnswered;
    menu.BeginCallBack();
}

void TCallBackWait::GiveUp()
{
    FContext.ReportAnswer(as_NotAcked, ps_Cancel);
    FContext.log.ShowPortStatus("Answering timeout", Logged::Yes);
}

} // namespace telvo::dialer
