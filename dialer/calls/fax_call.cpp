#include "dialer/calls/fax_call.h"

#include "dialer/fax/fax_image.h"
#include "kits/siren/alarm_texts.h"
#include "kits/utility/telvo_utl.h"
#include "platform/core/file_names.h"
#include "platform/core/files.h"
#include "platform/core/number_text.h"
#include "platform/core/text.h"

#include <QMap>

namespace telvo::dialer {
namespace {

const QMap<FaxStatus, QString> StatusTexts = {{FaxStatus::InitModem, "Init Modem"},
                                              {FaxStatus::Dialing, "Dialing %d"},
                                              {FaxStatus::SendPage, "Fax %d bytes transfered"},
                                              {FaxStatus::SendPageStatus, "SendPageStatus"},
                                              {FaxStatus::PageError, "PageError"},
                                              {FaxStatus::PageOk, "PageOk"},
                                              {FaxStatus::SessionParams, "SessionParams"},
                                              {FaxStatus::GotRemoteId, "GotRemoteId"},
                                              {FaxStatus::Cancel, "Cancel"},
                                              {FaxStatus::Finished, "Finished"}};

const QMap<FaxError, EventCode> FailureEvents = {{FaxError::Busy, EventCode::PhoneBusy},
                                                 {FaxError::NoDialTone, EventCode::NoDialTone},
                                                 {FaxError::NoAnswer, EventCode::NoAnswer}};

} // namespace

bool TFaxCall::Start()
{
    TQueEntry& entry = FContext.Entry();
    try {
        PrepareFax(entry);
    } catch (const Exception& exception) {
        FContext.log.LogPortMessage("SendFax() " + MessageOf(exception));
        return false;
    }
    if (!FaxFile(PToComma(entry.alarm.Current().number)))
        return false;
    entry.status = as_Faxing;
    return true;
}

void TFaxCall::PrepareFax(const TQueEntry& entry)
{
    FImageFile = JoinPath(FFolder, FormatText("F_%d.apf", entry.id));
    if (FileExists(FImageFile) && FImageOwners[entry.id] == entry.queuedAt)
        return;
    const QStringList body = GetAlarmBody(entry);
    MakeFolder(FFolder).OrThrow();
    SaveFile(TextFile(), ToWindows1252(body.join("\r\n") + "\r\n")).OrThrow();
    FImageOwners.erase(entry.id);
    SaveFaxImage(RenderFaxPage(body), FImageFile).OrThrow();
    FImageOwners[entry.id] = entry.queuedAt;
    FContext.log.ShowPortStatus(FormatText("FaxConvert - %d complete", 100));
}

bool TFaxCall::FaxFile(const QString& number)
{
    if (DialableNumber(number).isEmpty()) {
        FContext.log.LogPortMessage(
            FormatText("FaxFile() exception: %s File=%s", "There is no number to dial", FImageFile));
        return false;
    }
    FContext.countdown = FPort.Params().connectTimeout;
    FState = State::Connecting;
    FSender = std::make_unique<TFaxSender>(FPort.Line());
    QObject::connect(FSender.get(), &TFaxSender::StatusChanged, FSender.get(),
                     [this](FaxStatus status, qsizetype bytesSent) { TakeStatus(status, bytesSent); });
    QObject::connect(FSender.get(), &TFaxSender::Finished, FSender.get(), [this](FaxError error) {
        FError = error;
        FState = error == FaxError::None ? State::Sent : State::Failed;
    });
    FSender->Start({FImageFile, number, FPort.ModemLanguage(), FPort.Params().modemTimeout});
    return true;
}

void TFaxCall::TakeStatus(FaxStatus status, qsizetype bytesSent)
{
    const qint64 figure = status == FaxStatus::Dialing ? FContext.countdown.count() : bytesSent;
    FContext.log.ShowPortStatus(FormatText(StatusTexts.value(status), figure));
    if (status == FaxStatus::SessionParams) {
        FContext.countdown = FPort.Params().connectedTimeout;
        FState = State::Connected;
        FContext.LogEvent(EventCode::FaxConnect);
    }
}

void TFaxCall::Step(std::chrono::seconds elapsed)
{
    if (FState == State::Sent) {
        Finish(as_Delivered);
    } else if (FState == State::Failed) {
        FContext.log.LogPortMessage("Fax failed - " + FaxErrorText(FError));
        FContext.LogEvent(FailureEvents.value(FError, EventCode::Fault));
        Finish(as_NotDelivered);
    } else if (!FContext.CountDown(elapsed)) {
        AbortFaxPort();
        FContext.Report(as_NotDelivered, ps_Idle);
        FContext.log.ShowPortStatus(FState == State::Connecting ? "Connecting timeout" : "Connected timeout",
                                    Logged::Yes);
    }
}

void TFaxCall::AbortFaxPort()
{
    const bool running = FSender && (FState == State::Connecting || FState == State::Connected);
    FSender.reset();
    if (running) {
        TakeStatus(FaxStatus::Cancel, 0);
        FContext.log.LogPortMessage("Canceled fax");
    }
}

void TFaxCall::Finish(AlarmStatus outcome)
{
    FSender.reset();
    FContext.Report(outcome, ps_Idle);
    for (const QString& file : {TextFile(), FImageFile}) {
        if (const Result<> removed = RemoveFile(file); !removed)
            FContext.log.LogPortMessage(removed.Message());
    }
}

QString TFaxCall::TextFile() const
{
    return RemoveFileExt(FImageFile) + ".txt";
}

} // namespace telvo::dialer
