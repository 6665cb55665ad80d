#pragma once

#include "dialer/calls/call.h"

#include <QByteArrayList>

namespace telvo::dialer {

/// Hands the alarm's text to a paging service by the Telocator Alphanumeric Protocol, one exchange in each tick.
class TTapCall final : public TModemCall {
public:
    using TModemCall::TModemCall;

    PortMode Mode() const override { return PortMode::AlphaNumPager; }
    bool Start() override;
    void Step(std::chrono::seconds elapsed) override;
    void TakeModemEvent(ModemEvent event, int value) override;

private:
    enum class Stage { WaitingForId, LoggingOn, SendingBlocks, LoggingOff };

    bool HandleTapPgrState();
    void Enter(Stage stage);

    Stage FStage = Stage::WaitingForId;
    int FTriesLeft = 0;
    QByteArrayList FBlocks;
};

/// Dials a number whose tail is the page. Nothing confirms it, so it counts as delivered unless the dial fails.
class TNumericPageCall final : public TModemCall {
public:
    using TModemCall::TModemCall;

    PortMode Mode() const override { return PortMode::NumPager; }
    bool Start() override;
    void Step(std::chrono::seconds elapsed) override;
};

} // namespace telvo::dialer
