#include "tests/rig/unit/program/station.h"

#include "tests/rig/unit/model/big_endian.h"

#include <algorithm>
#include <iostream>
#include <utility>

namespace telvo::rig {
namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;

constexpr auto TickInterval = 50ms;
/// Bytes that make no request are given up after this silence, or when there are this many.
constexpr auto NoiseSilence = 2s;
constexpr qsizetype MaxNoise = 1024;
constexpr std::size_t MaxFrames = 200000;

QByteArray WithInvertedByte(QByteArray bytes, qsizetype index)
{
    index = std::clamp<qsizetype>(index, 0, bytes.size() - 1);
    bytes[index] = static_cast<char>(~bytes[index]);
    return bytes;
}

QByteArray SpoiltReply(TUnitModel& unit, const Frame& request, const Fault& fault)
{
    if (fault.kind == Fault::Drop)
        return {};
    if (fault.kind == Fault::Exception)
        return WithCrc(ExceptionReply(request, fault.ValueOr(IllegalAddress)));
    const QByteArray body = unit.Answer(request);
    const QByteArray whole = WithCrc(body);
    switch (fault.kind) {
    case Fault::LoseReply:
        return {};
    case Fault::BadCrc:
        return WithInvertedByte(whole, body.size());
    case Fault::Cut:
        return whole.left(std::max<qsizetype>(whole.size() - fault.ValueOr(1), 0));
    case Fault::Foreign:
        return WithCrc(AsBytes({fault.ValueOr(ByteAt(body, 0) + 1)}) + body.mid(1));
    case Fault::Oversized: {
        const int size = std::clamp(fault.ValueOr(255), 0, 255);
        return WithCrc(body.left(2) + AsBytes({size}) + body.mid(3).leftJustified(size, '\x55', true));
    }
    case Fault::WrongByte:
        return WithCrc(WithInvertedByte(body, fault.ValueOr(static_cast<int>(body.size()) - 1)));
    default:
        return whole;
    }
}

} // namespace

void TStation::Receive(Instant now)
{
    if (mailCaller && !mailCaller->IsDone())
        return wire.Send(mailCaller->Hear(wire.Receive()), now);
    FInput += wire.Receive();
    FLastInput = now;
    ++FBurst;
    while (const auto request = TakeRequest(FInput))
        Handle(*request, now);
}

Instant TStation::Serve(Instant now)
{
    if (!FInput.isEmpty() && (now - FLastInput > NoiseSilence || FInput.size() > MaxNoise))
        Handle(std::exchange(FInput, {}), now);
    if (const auto elapsed = std::chrono::floor<milliseconds>(now - FLastTick); elapsed >= TickInterval) {
        FLastTick += elapsed;
        if (onTick)
            onTick(elapsed);
        for (TUnitModel& unit : units)
            unit.Tick(elapsed);
    }
    return std::min(wire.Serve(now), FLastTick + TickInterval);
}

void TStation::Handle(const QByteArray& request, Instant now)
{
    Frame frame{.request = request, .time = std::chrono::floor<milliseconds>(now - FStart), .burst = FBurst};
    const auto unit = std::ranges::find_if(units, [&](const TUnitModel& one) { return one.ListensTo(frame.Slave()); });
    const bool answers = !silent && frame.IsIntact() && unit != units.end();
    const std::optional<Fault> fault = answers ? Strike(frame) : std::nullopt;
    const Fault::Kind kind = fault ? fault->kind : Fault::Drop;
    if (answers)
        frame.reply = fault ? SpoiltReply(*unit, frame, *fault) : WithCrc(unit->Answer(frame));

    // What comes as the request arrives goes before the time that the request takes is counted. A held reply comes
    // while this request is still arriving, and the answer to it as a unit gives one, once the request has ended.
    if (fault && kind == Fault::Echo)
        wire.Send(request, now, milliseconds(fault->value));
    if (const QByteArray heldAhead = std::exchange(FHeld, {}); !heldAhead.isEmpty())
        wire.SendBlock(heldAhead, now + FHeldFor);
    wire.CountReceived(request.size(), now);

    if (fault && kind == Fault::Hold) {
        FHeld = frame.reply;
        FHeldFor = milliseconds(fault->value);
    } else if (fault && kind == Fault::Split) {
        const qsizetype half = frame.reply.size() / 2;
        wire.Send(frame.reply.left(half), now);
        wire.Send(frame.reply.mid(half), now, milliseconds(fault->ValueOr(100)));
    } else if (answers) {
        wire.Send(frame.reply, now, milliseconds(fault && kind == Fault::Late ? fault->ValueOr(1000) : 0));
    }
    if (tracing)
        std::cerr << frame.Text().toStdString() << '\n';
    if (frames.size() == MaxFrames)
        frames.pop_front();
    frames.push_back(std::move(frame));
}

std::optional<Fault> TStation::Strike(const Frame& request)
{
    std::optional<Fault> first;
    for (auto& [fault, matches] : FFaults) {
        if (fault.count == 0 || !fault.Filter().Matches(request))
            continue;
        const int beyondSpared = ++matches - fault.skip;
        if (first || beyondSpared <= 0 || beyondSpared % fault.every != 0)
            continue;
        first = fault;
        if (fault.count != Fault::Always)
            --fault.count;
    }
    if (first)
        ++FStruck[first->kind];
    return first;
}

} // namespace telvo::rig
