#include "dialer/calls/call.h"

#include "platform/core/number_text.h"

namespace telvo::dialer {

TCallContext::TCallContext(const DialerSettings& settings, TDialerLog& log, TTelvoUnits& units, TQue& que,
                           TDialPort& port)
    : settings(settings), log(log), units(units), que(que), port(port)
{
}

TQueEntry& TCallContext::Entry()
{
    TQueEntry* entry = que.Current();
    if (!entry)
        throw Exception("The port serves no alarm");
    return *entry;
}

void TCallContext::LogEvent(EventCode code)
{
    if (const TQueEntry* entry = que.Current())
        units.LogEventFor(*entry, code);
}

void TCallContext::BeginCall()
{
    FCalling = true;
    LogEvent(static_cast<EventCode>(static_cast<int>(EventCode::NoAckOnCall) + Entry().alarm.Current().callMode));
}

void TCallContext::Report(AlarmStatus outcome, PortState next)
{
    if (!std::exchange(FCalling, false))
        return;
    que.UpdateAlarmCallStatus(outcome, next);
    port.SetState(next);
}

void TCallContext::ReportAnswer(AlarmStatus outcome, PortState next)
{
    que.UpdateAlarmAnsStatus(outcome, next);
    port.SetState(next);
}

bool TCallContext::CountDown(std::chrono::seconds elapsed, const QString& status)
{
    log.ShowPortStatus(FormatText("%s %d", status, countdown.count()));
    return CountDown(elapsed);
}

void TModemCall::TakeModemEvent(ModemEvent event, int value)
{
    const bool dialing = FPort.State() == ps_Dialing;
    const bool paging = FPort.State() == ps_NumPage;
    switch (event) {
    case ModemEvent::Connect:
        FContext.countdown = FPort.Params().connectedTimeout;
        FContext.LogEvent(EventCode::ModemConnect);
        break;
    case ModemEvent::Busy:
        FContext.LogEvent(EventCode::PhoneBusy);
        End(as_NotDelivered, ps_Hangup);
        break;
    case ModemEvent::NoCarrier:
        if (dialing || paging) {
            // A numeric paging service takes the digits and hangs up.
            End(paging ? as_Delivered : as_NotDelivered, ps_Hangup);
            FContext.log.LogPortMessage("Modem no carrier");
        }
        break;
    case ModemEvent::NoDialTone:
        if (dialing || paging) {
            FContext.LogEvent(EventCode::NoDialTone);
            End(as_NotDelivered, ps_Hangup);
        }
        break;
    case ModemEvent::Error:
        // In voice mode that is how a modem tells of a missing dial tone.
        if (Mode() == PortMode::Voice)
            FContext.LogEvent(EventCode::NoDialTone);
        else
            FContext.log.LogPortMessage("Modem error " + FPort.LastReply());
        if (dialing || paging)
            End(as_NotDelivered, ps_Hangup);
        break;
    case ModemEvent::DialTimeout:
        if (dialing) {
            FContext.LogEvent(EventCode::NoAnswer);
            End(as_NotDelivered, ps_Cancel);
        }
        break;
    case ModemEvent::DialCount:
        if (dialing)
            FContext.log.ShowPortStatus("Dialing ... " + QString::number(value));
        break;
    default:
        break;
    }
}

bool TModemCall::StaysConnected(std::chrono::seconds elapsed, AlarmStatus outcome, PortState next)
{
    if (FContext.CountDown(elapsed, "Connected"))
        return true;
    FContext.Report(outcome, next);
    FContext.log.ShowPortStatus("Connection timeout", Logged::Yes);
    return false;
}

void TModemCall::End(AlarmStatus outcome, PortState next)
{
    FContext.Report(outcome, next);
    FPort.Interrupt();
}

} // namespace telvo::dialer
