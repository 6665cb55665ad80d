#include "dialer/calls/pager_calls.h"

#include "dialer/calls/pager_texts.h"
#include "kits/siren/alarm_texts.h"

namespace telvo::dialer {
namespace {

constexpr std::chrono::seconds ReplyTimeout{3};
constexpr int TriesPerStage = 3;
/// Lets the modem's own time-out come first, which records that nobody answered.
constexpr std::chrono::seconds DialMargin{5};

constexpr auto IdPrompt = "ID=";
constexpr auto Logon = "\033PG1\r";
constexpr auto Accepted = "\006\r";
constexpr auto GoAhead = "\033[p\r";
constexpr auto Logoff = "\004\r";
constexpr auto Goodbye = "\033\004\r";

} // namespace

bool TTapCall::Start()
{
    const QString number = FContext.Entry().alarm.Current().number;
    FBlocks = TapBlocks(TapPagerId(number), GetAlarmBody(FContext.Entry()));
    FPort.Command("AT+MS=V22,0");
    if (const Result<> dialed = FPort.Dial(TapDialNumber(number)); !dialed) {
        FContext.log.LogPortMessage("SendAlphaNumPager() " + dialed.Message());
        return false;
    }
    FContext.Entry().status = as_Dialing;
    FPort.SetState(ps_Dialing);
    FContext.countdown = FPort.Params().connectTimeout + DialMargin;
    return true;
}

void TTapCall::TakeModemEvent(ModemEvent event, int value)
{
    if (event != ModemEvent::Connect || FPort.State() != ps_Dialing)
        return TModemCall::TakeModemEvent(event, value);
    FContext.countdown = FPort.Params().connectedTimeout;
    FContext.LogEvent(EventCode::AlphaPagerConnect);
    FContext.Entry().status = as_AlphaNumPging;
    FPort.SetState(ps_PagerConnected);
    Enter(Stage::WaitingForId);
}

void TTapCall::Step(std::chrono::seconds elapsed)
{
    // "VOICE" or "OK" ends the modem's dial with no outcome and no time-out, and would hold the port for ever. While
    // the modem still dials, its own time-out comes first, however late a starved process serves the two timers.
    const bool failed = FPort.State() == ps_Dialing
                            ? !FContext.CountDown(elapsed) && !FPort.IsModemDialing()
                            : StaysConnected(elapsed) && !HandleTapPgrState() && --FTriesLeft == 0;
    if (failed)
        FContext.Report(as_NotDelivered, ps_Hangup);
}

/// False when the service did not give the reply.
bool TTapCall::HandleTapPgrState()
{
    switch (FStage) {
    case Stage::WaitingForId:
        if (!FPort.Exchange("\r", IdPrompt, ReplyTimeout))
            return false;
        Enter(Stage::LoggingOn);
        break;
    case Stage::LoggingOn:
        if (!FPort.Exchange(Logon, Accepted, ReplyTimeout) || !FPort.WaitFor(GoAhead, ReplyTimeout))
            return false;
        Enter(Stage::SendingBlocks);
        break;
    case Stage::SendingBlocks:
        if (!FPort.Exchange(FBlocks.first(), Accepted, ReplyTimeout))
            return false;
        FBlocks.removeFirst();
        if (FBlocks.isEmpty())
            Enter(Stage::LoggingOff);
        break;
    case Stage::LoggingOff:
        if (!FPort.Exchange(Logoff, Goodbye, ReplyTimeout))
            return false;
        FContext.Report(as_Delivered, ps_Hangup);
        break;
    }
    return true;
}

void TTapCall::Enter(Stage stage)
{
    FStage = stage;
    FTriesLeft = TriesPerStage;
}

bool TNumericPageCall::Start()
{
    if (const Result<> dialed = FPort.Dial(BuildNumericPage(FContext.Entry())); !dialed) {
        FContext.log.ShowPortStatus("SendNumPg() " + dialed.Message());
        return false;
    }
    FContext.Entry().status = as_NumPging;
    FPort.SetState(ps_NumPage);
    FContext.countdown = FPort.Params().connectedTimeout / 3;
    FContext.LogEvent(EventCode::NumericPagerConnect);
    return true;
}

void TNumericPageCall::Step(std::chrono::seconds elapsed)
{
    // The reply to an "@" that heard no service pick up: the digits after it were never keyed.
    if (FPort.LastReply().startsWith("NO ANSWER", Qt::CaseInsensitive)) {
        FContext.LogEvent(EventCode::NoAnswer);
        return FContext.Report(as_NotDelivered, ps_Cancel);
    }
    // A modem that never said a word is switched off, and has paged nobody.
    StaysConnected(elapsed, FPort.HasHeardModem() ? as_Delivered : as_NotDelivered, ps_Cancel);
}

} // namespace telvo::dialer
