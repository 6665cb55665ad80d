#pragma once

#include "dialer/calls/voice_calls.h"

#include <QString>

#include <functional>

namespace telvo::dialer {

/// Speaks an alarm, one phrase in each tick, and takes its acknowledgement code from the keypad.
class TVoiceMenu final : public IVoiceMenu {
public:
    /// `globalWavDir` gives the folder of the messages that all units share.
    TVoiceMenu(TCallContext& context, std::function<QString()> globalWavDir);

    void AnnounceAlarm() override;
    void BeginCall() override;
    void BeginCallBack() override;
    void VoiceMenuStep() override;

private:
    /// An outgoing call begins with `Greeting`, a call-back with `AskId`. From `Identification` on they run alike.
    enum class Step {
        AskId,
        TakeId,
        Greeting,
        PhoneNumber,
        Identification,
        Channel,
        CustomMessage,
        Condition,
        Value,
        AskCode,
        TakeCode
    };

    void AskId();
    void TakeId();
    void Recite(const TQueEntry& entry);
    Step RecitalFrom(Step step, const TAlarmInfo& alarm) const;
    void EndRecital(const TAlarmInfo& alarm);
    void AskCode();
    bool TakeCode(const QString& code);
    void EndCall(const TQueEntry& entry, bool acknowledged);
    void EndCallBack(const TQueEntry& entry, bool acknowledged);
    void Goodbye(AlarmStatus outcome);

    QString VoiceFileName(int unitId, int message) const;
    bool VoiceFileExists(int unitId, int message) const;
    void SpeakPhoneNumber(QString number);
    void SpeakId(int id);
    void Play(void (*function)(const char*), const QString& text);

    TCallContext& FContext;
    TDialPort& FPort;
    const std::function<QString()> FGlobalWavDir;

    Step FStep = Step::Greeting;
    bool FCallBack = false;
    /// The recitals left, or the tries at an id or a code.
    int FRetries = 0;
};

} // namespace telvo::dialer
