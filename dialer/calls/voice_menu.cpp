#include "dialer/calls/voice_menu.h"

#include "kits/siren/alarm_texts.h"
#include "kits/speech/speechkit.h"
#include "platform/core/file_names.h"
#include "platform/core/number_text.h"

#include <QRegularExpression>

#include <algorithm>
#include <map>

namespace telvo::dialer {
namespace {

using namespace std::chrono_literals;

/// It is also the last of a unit's own messages.
constexpr int IdentificationMessage = 64;
constexpr int KeyingTries = 2;
constexpr auto KeyTimeout = 10s;
constexpr auto WordPause = 50ms;
constexpr auto GroupPause = 100ms;
constexpr auto AlarmExists = "Telvo7000 ALARM EXISTS";

const std::map<AlarmCondition, QString> ConditionWords = {
    {ac_InAlarm, "IS INALARM"}, {ac_TooLow, "IS TWO LOW"}, {ac_TooHigh, "IS TWO HIGH"}};

} // namespace

TVoiceMenu::TVoiceMenu(TCallContext& context, std::function<QString()> globalWavDir)
    : FContext(context), FPort(context.port), FGlobalWavDir(std::move(globalWavDir))
{
}

/// This goes to the sound device: a byte sent to a modem that dials would end the dial.
void TVoiceMenu::AnnounceAlarm()
{
    PlayWavString(AlarmExists);
}

void TVoiceMenu::BeginCall()
{
    FCallBack = false;
    FStep = Step::Greeting;
    FRetries = FContext.Entry().alarm.voiceReps;
    FPort.BeginVoice();
}

void TVoiceMenu::BeginCallBack()
{
    FCallBack = true;
    FStep = Step::AskId;
    FRetries = KeyingTries;
    FPort.BeginVoice();
}

void TVoiceMenu::VoiceMenuStep()
{
    if (FStep == Step::AskId)
        return AskId();
    if (FStep == Step::TakeId)
        return TakeId();
    const TQueEntry* subject = FCallBack ? FContext.que.CallBack() : FContext.que.Current();
    if (!subject)
        return Goodbye(as_NotAcked);

    // A copy, because the queue may change during any phrase.
    const TQueEntry entry = *subject;
    if (FStep == Step::AskCode)
        AskCode();
    else if (FStep != Step::TakeCode)
        Recite(entry);
    else if (FCallBack)
        EndCallBack(entry, TakeCode(entry.alarm.ackCode));
    else
        EndCall(entry, TakeCode(entry.alarm.ackCode));
}

void TVoiceMenu::AskId()
{
    FPort.Pause(1s);
    FPort.ClearInput();
    Play(PlayWavString, AlarmExists);
    Play(PlayWavString, "ENTER ALARM ID");
    FStep = Step::TakeId;
}

void TVoiceMenu::TakeId()
{
    const QByteArray keys = FPort.WaitCount(IdDigits * TVoiceStream::KeyReportSize, KeyTimeout);
    const std::optional<int> digits = ParseInteger(DLEStrToStr(QString::fromLatin1(keys)));
    const TQueEntry* named = digits ? FContext.que.FindAlarmByDigits(*digits) : nullptr;
    FContext.que.SetCallBack(named && named->status != as_Acked ? named : nullptr);
    if (FContext.que.CallBack()) {
        FStep = RecitalFrom(Step::Identification, named->alarm);
    } else if (--FRetries < 1) {
        Goodbye(as_NotAcked);
    } else {
        Play(PlayWavString, "ERROR");
        FStep = Step::AskId;
    }
}

void TVoiceMenu::Recite(const TQueEntry& entry)
{
    const TAlarmInfo& alarm = entry.alarm;
    switch (FStep) {
    case Step::Greeting:
        Play(PlayWavWord, "HELLOTHISIS");
        break;
    case Step::PhoneNumber:
        SpeakPhoneNumber(alarm.unitPN);
        break;
    case Step::Identification:
        Play(PlayWavFile, VoiceFileName(alarm.unitId, IdentificationMessage));
        break;
    case Step::Channel:
        Play(PlayWavString, "ALARM CHANNEL " + QString::number(alarm.alarmUafNum));
        break;
    case Step::CustomMessage:
        Play(PlayWavFile, VoiceFileName(alarm.unitId, alarm.custMsgNum));
        break;
    case Step::Condition:
        if (FCallBack && entry.status == as_Acked) {
            Play(PlayWavString, "ALARM ACKNOWLEDGED");
            return Goodbye(as_Acked);
        }
        if (ConditionWords.contains(alarm.alarmCondition))
            Play(PlayWavString, ConditionWords.at(alarm.alarmCondition));
        break;
    default:
        if (!alarm.ioValue.isEmpty())
            Play(PlayWavString, "OCCURED " + alarm.ioValue);
        return EndRecital(alarm);
    }
    FStep = RecitalFrom(static_cast<Step>(static_cast<int>(FStep) + 1), alarm);
}

/// The first step from `step` on that has something to say.
TVoiceMenu::Step TVoiceMenu::RecitalFrom(Step step, const TAlarmInfo& alarm) const
{
    if (step <= Step::PhoneNumber && alarm.recitePN && !alarm.unitPN.isEmpty())
        return Step::PhoneNumber;
    if (step <= Step::Identification && alarm.reciteCM && VoiceFileExists(alarm.unitId, IdentificationMessage))
        return Step::Identification;
    if (step <= Step::Channel && alarm.reciteCC)
        return Step::Channel;
    if (step <= Step::CustomMessage && VoiceFileExists(alarm.unitId, alarm.custMsgNum))
        return Step::CustomMessage;
    return std::max(step, Step::Condition);
}

void TVoiceMenu::EndRecital(const TAlarmInfo& alarm)
{
    if (FCallBack && alarm.ackCode.isEmpty()) {
        Play(PlayWavString, "NOT ACKNOWLEDGED");
        Goodbye(as_NotAcked);
    } else if (FCallBack) {
        FStep = Step::AskCode;
    } else if (--FRetries >= 1) {
        FStep = Step::Greeting;
    } else if (alarm.Current().callMode == cm_Inform) {
        Goodbye(as_Delivered);
    } else if (alarm.Current().callMode == cm_Ack) {
        AskCode();
    }
}

void TVoiceMenu::AskCode()
{
    FRetries = KeyingTries;
    FStep = Step::TakeCode;
    FPort.ClearInput();
    Play(PlayWavString, "ENTER ACKNOWLEDGEMENTCODE");
}

/// Each try needs the whole code. Other keys between its digits do no harm.
bool TVoiceMenu::TakeCode(const QString& code)
{
    const auto isKeyed = [this](QChar digit) { return FPort.WaitFor(KeypadPattern(digit), KeyTimeout); };
    while (code.isEmpty() || !std::ranges::all_of(code, isKeyed)) {
        if (--FRetries < 1)
            return false;
        FPort.ClearInput();
        Play(PlayWavString, "ERROR ENTER ACKNOWLEDGEMENTCODE");
    }
    return true;
}

void TVoiceMenu::EndCall(const TQueEntry& entry, bool acknowledged)
{
    SpeakId(entry.id);
    if (acknowledged) {
        Play(PlayWavString, "ALARM ACKNOWLEDGED BY");
        FPort.Pause(WordPause);
        SpeakPhoneNumber(entry.alarm.Current().number);
        FPort.Pause(WordPause);
    } else {
        FContext.LogEvent(EventCode::NoAckOnCall);
    }
    Goodbye(acknowledged ? as_Acked : as_NotAcked);
}

void TVoiceMenu::EndCallBack(const TQueEntry& entry, bool acknowledged)
{
    if (acknowledged) {
        FContext.units.LogEventFor(entry, EventCode::AckedByCallBack);
        Play(PlayWavString, "ALARM ID");
        Play(PlayWavDigits, GetLsbDigitsStr(entry.id, IdDigits));
        Play(PlayWavWord, "ACKNOWLEDGED");
    } else {
        SpeakId(entry.id);
    }
    Goodbye(acknowledged ? as_Acked : as_NotAcked);
}

void TVoiceMenu::Goodbye(AlarmStatus outcome)
{
    Play(PlayWavWord, "GOODBYE");
    if (!FCallBack)
        FContext.Report(outcome, ps_Hangup);
    else // Were the caller's alarm gone by now, the outcome would fall to the one that the port waits for.
        FContext.ReportAnswer(FContext.que.CallBack() ? outcome : as_NotAcked, ps_Hangup);
}

QString TVoiceMenu::VoiceFileName(int unitId, int message) const
{
    const QString folder = message <= IdentificationMessage ? FContext.units.VoiceDirOf(unitId) : FGlobalWavDir();
    return folder.isEmpty() ? QString() : JoinPath(folder, FormatText("%d.WAV", message));
}

bool TVoiceMenu::VoiceFileExists(int unitId, int message) const
{
    return FileExists(VoiceFileName(unitId, message));
}

void TVoiceMenu::SpeakPhoneNumber(QString number)
{
    number.remove(QRegularExpression("[^0-9]"));
    const bool grouped = number.size() == 7 || number.size() == 10;
    for (qsizetype left = number.size(); const QChar digit : number) {
        Play(PlayWavWord, digit);
        FPort.Pause(WordPause);
        --left;
        if (grouped && (left == 7 || left == 4))
            FPort.Pause(GroupPause);
    }
}

void TVoiceMenu::SpeakId(int id)
{
    Play(PlayWavString, "ALARM ID NUMBER");
    FPort.Pause(WordPause);
    Play(PlayWavDigits, GetLsbDigitsStr(id, IdDigits));
}

void TVoiceMenu::Play(void (*function)(const char*), const QString& text)
{
    const TSpeechRoute route([this](const Sound& sound) { return FPort.Play(sound); });
    function(text.toUtf8().constData());
    // The sound device's wait does not notice an abort.
    FPort.Pause(0ms);
}

} // namespace telvo::dialer
