#pragma once

#include "dialer/calls/call.h"

#include <chrono>

namespace telvo::dialer {

/// What is said, and keyed in, once a person is on the line. It ends a call with `Report` or `ReportAnswer`.
class IVoiceMenu {
public:
    virtual ~IVoiceMenu() = default;

    /// Tells somebody who has picked up early that an alarm exists.
    virtual void AnnounceAlarm() = 0;
    /// The next `VoiceMenuStep` is the first of an outgoing call.
    virtual void BeginCall() = 0;
    /// The next `VoiceMenuStep` is the first of a call-back.
    virtual void BeginCallBack() = 0;
    virtual void VoiceMenuStep() = 0;
};

/// Dials in voice mode, and leaves the line to the menu for as long as the connected time lasts.
class TVoiceCall final : public TModemCall {
public:
    TVoiceCall(TCallContext& context, IVoiceMenu& menu) : TModemCall(context), FMenu(menu) {}

    PortMode Mode() const override { return PortMode::Voice; }
    bool Start() override;
    void Step(std::chrono::seconds elapsed) override;
    void TakeModemEvent(ModemEvent event, int value) override;

private:
    IVoiceMenu& FMenu;
};

/// Waits the current destination's inter-call delay for somebody to call back.
class TCallBackWait {
public:
    explicit TCallBackWait(TCallContext& context) : FContext(context) {}

    /// On a port that is in answer mode.
    void Begin();
    /// Without a menu the delay is kept, but no call is taken.
    void Step(std::chrono::seconds elapsed, IVoiceMenu* menu);

private:
    void Answer(IVoiceMenu& menu);
    void GiveUp();

    TCallContext& FContext;
};

} // namespace telvo::dialer
