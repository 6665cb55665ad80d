#include "dialer/calls/email_call.h"

#include "kits/siren/alarm_texts.h"
#include "platform/core/number_text.h"
#include "platform/dialup/phone_book.h"

namespace telvo::dialer {
namespace {

using namespace std::chrono_literals;

/// The time that the modem is left alone after a dial-up connection.
constexpr std::chrono::seconds HangUpTime = 15s;

} // namespace

bool TEmailCall::Start()
{
    if (FContext.settings.emailConnect == EmailConnect::Dialup && !DialRas())
        return false;
    return ConnectEmail();
}

bool TEmailCall::DialRas()
{
    const QString entry = FContext.settings.rasPhoneBookEntry;
    if (ActiveDialupEntries().contains(entry, Qt::CaseInsensitive)) {
        FContext.log.LogPortMessage(FormatText("%s already connected", entry));
        return true;
    }
    FContext.log.LogPortMessage(FormatText("Dialing %s", entry));
    const Result<> started = FDialup.StartDial(entry);
    FPort.Await([this] { return FDialup.State() != DialupState::Dialing; }, Forever);
    if (FDialup.State() == DialupState::Connected)
        return true;
    FContext.log.LogPortMessage(FormatText("RAS failure <%s>", started ? FDialup.LastError() : started.Message()));
    return false;
}

bool TEmailCall::ConnectEmail()
{
    const TPortParams& params = FPort.Params();
    FState = State::Connecting;
    FContext.countdown = params.connectTimeout * (FContext.settings.emailConnect == EmailConnect::Dialup ? 2 : 1);
    FSmtp = std::make_unique<TSmtpClient>();
    FSmtp->SetTimeout(FContext.countdown);
    QObject::connect(FSmtp.get(), &TSmtpClient::Finished, [this](const NetResult& outcome) { TakeOutcome(outcome); });

    const Result<> started = FSmtp->StartLogin({.host = params.emailHost, .userName = params.emailUserId});
    if (!started) {
        FContext.log.LogPortMessage("SendEmail() " + started.Message());
        return false;
    }
    FContext.Entry().status = as_Emailing;
    return true;
}

void TEmailCall::TakeOutcome(const NetResult& outcome)
{
    if (FState != State::Connecting && FState != State::Sending)
        return;
    if (!outcome)
        FContext.log.LogPortMessage("SendEmail() " + outcome.Message());
    if (FState == State::Sending)
        FState = outcome ? State::Accepted : State::Failed;
    else
        FState = outcome ? State::Connected : State::ConnectFailed;
    if (FState == State::Connected)
        FContext.LogEvent(EventCode::EmailConnect);
}

void TEmailCall::Step(std::chrono::seconds elapsed)
{
    switch (FState) {
    case State::Connecting:
        if (!FContext.CountDown(elapsed))
            Fail("Connecting timeout");
        break;
    case State::Connected:
        Send();
        break;
    case State::ConnectFailed:
        Fail("Connect failed");
        break;
    case State::Sending:
        if (!FContext.CountDown(elapsed)) {
            Abort();
            Fail("Connected timeout");
        }
        break;
    case State::Failed:
        FContext.Report(as_NotDelivered, ps_Idle);
        break;
    case State::Accepted:
        // The server has the mail, however the goodbye goes.
        FState = State::Done;
        std::ignore = FSmtp->StartLogout();
        break;
    case State::Done:
        FContext.Report(as_Delivered, ps_Idle);
        break;
    }
}

void TEmailCall::Send()
{
    FContext.log.ShowPortStatus("Email connected", Logged::Yes);
    FContext.countdown = FPort.Params().connectedTimeout;
    FState = State::Sending;
    const TQueEntry& entry = FContext.Entry();
    const Result<> started = FSmtp->StartSend({.fromAddress = FPort.Params().emailFromAddr,
                                               .fromName = entry.alarm.unitName,
                                               .recipients = {entry.alarm.Current().number.trimmed()},
                                               .subject = "Telvo alarm",
                                               .body = GetAlarmBody(entry).join('\n')});
    if (!started)
        TakeOutcome(NetError{started.Message(), NetFailure::Local});
}

void TEmailCall::Fail(const QString& status)
{
    FContext.Report(as_NotDelivered, ps_Idle);
    FContext.log.ShowPortStatus(status, Logged::Yes);
}

void TEmailCall::Abort()
{
    if (FState == State::Connected || FState == State::Sending)
        FContext.log.LogPortMessage("Aborted email");
    FState = State::Failed;
    FSmtp.reset();
}

void TEmailCall::CleanUp()
{
    FState = State::Done;
    FSmtp.reset();
    HangupRas();
}

/// Leaves a connection that somebody else made alone.
void TEmailCall::HangupRas()
{
    if (FDialup.State() == DialupState::Down)
        return;
    const QString status = "Hanging up " + FContext.settings.rasPhoneBookEntry;
    FContext.log.LogPortMessage(status);
    FDialup.HangUp();
    for (std::chrono::seconds left = HangUpTime; left > 0s; --left) {
        FContext.log.ShowPortStatus(FormatText("%s %d", status, left.count()));
        FPort.Pause(1s);
    }
}

} // namespace telvo::dialer
