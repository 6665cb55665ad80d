#include "tests/rig/unit/model/ladder_program.h"

#include <algorithm>

namespace telvo::rig {
namespace {

enum Status { Stopped, Running, Crashed };
enum TimerFlag { Timing = 2, Done = 4, OffDelay = 8 };

constexpr int TimerCount = 64;
constexpr int PointSize = 28;
constexpr int ModuleCount = 15;
/// A program asks a module to preset one of its inputs by putting this in the point's forced status.
constexpr int PresetInput = 2;

/// Registers that the program sees, from the operand that names their first byte.
struct Window {
    const char* operand;
    int address;
    int size;
    bool writable;
};

// clang-format off
constexpr Window Windows[] = {
    {"I,0,0", at::Point(0).value,    PointCount * PointSize, false},
    {"D,0,0", at::Calendar,          0x46,                   false},
    {"B,0,0", at::BitWord(0),        256 * 2,                true},
    {"T,0,0", at::Timer(0),          TimerCount * 6,         true},
    {"N,0,0", at::Counter(0),        64 * 6,                 true},
    {"V,0,0", at::LadderVariable(0), 128 * 4,                true},
    {"C,0,0", at::CVariable(0),      1024 * 4,               true},
};
// clang-format on

} // namespace

TLadderProgram::TLadderProgram(TUnitMemory& memory, TPoints& points, TAlarms& alarms)
    : FMemory(memory), FPoints(points), FAlarms(alarms)
{
}

void TLadderProgram::Load(const QByteArray& image)
{
    FProcessor.reset();
    FFault.clear();
    FData = {};
    try {
        if (!image.isEmpty())
            FProcessor = std::make_unique<TProcessor>(std::vector<std::uint8_t>(image.begin(), image.end()));
    } catch (const ProcessorFault& fault) {
        FFault = fault.what();
    }
    FMemory.SetWord(at::LadderSize, static_cast<int>(image.size()));
    FMemory.SetWord(at::LadderValid, FProcessor != nullptr);
    FMemory.SetWord(at::LadderRunning, Stopped);
}

void TLadderProgram::OnWritten(const Written& written)
{
    if (written.Covers(at::LadderEnable)) {
        const bool runs = FMemory.Word(at::LadderEnable) != 0 && FMemory.Word(at::LadderValid) != 0;
        FMemory.SetWord(at::LadderRunning, runs ? Running : Stopped);
    }
}

void TLadderProgram::Scan()
{
    if (!IsRunning())
        return;
    try {
        CopyIn();
        FProcessor->Scan(FData);
        CopyOut();
    } catch (const ProcessorFault& fault) {
        FFault = fault.what();
        FMemory.SetWord(at::LadderRunning, Crashed);
    }
}

void TLadderProgram::Tick(std::chrono::milliseconds elapsed)
{
    if (!IsRunning())
        return;
    for (FUncounted += elapsed; FUncounted >= TimerStep; FUncounted -= TimerStep)
        StepTimers();
    Scan();
}

bool TLadderProgram::IsRunning() const
{
    return FProcessor && FMemory.Word(at::LadderRunning) == Running;
}

void TLadderProgram::StepTimers()
{
    for (int timer = 0; timer < TimerCount; ++timer) {
        const int address = at::Timer(timer);
        const int flags = FMemory.Word(address);
        if (!(flags & Timing))
            continue;
        const int preset = FMemory.Word(address + 2);
        const int value = std::min(FMemory.Word(address + 4) + 1, preset);
        FMemory.SetWord(address + 4, value);
        if (value == preset)
            FMemory.SetWord(address, flags & OffDelay ? flags & ~Done : flags | Done);
    }
}

void TLadderProgram::CopyIn()
{
    for (const Window& window : Windows) {
        std::ranges::copy(FMemory.Bytes(window.address, window.size),
                          FData.Bytes().begin() + TDataMemory::Address(window.operand));
    }
    for (int module = 1; module <= ModuleCount; ++module)
        FData.SetWord(TDataMemory::Address('D', module, 0), FMemory.Word(at::ModuleType(module)));
    for (int alarm = 0; alarm < AlarmCount; ++alarm) {
        FData.SetWord(TDataMemory::Address('A', alarm, 0), FMemory.Byte(at::Alarm(alarm).status));
        FData.SetWord(TDataMemory::AlarmResetAddress(alarm), 0);
    }
}

void TLadderProgram::CopyOut()
{
    for (const Window& window : Windows) {
        const auto* const bytes = reinterpret_cast<const char*>(&FData.Bytes()[TDataMemory::Address(window.operand)]);
        if (window.writable)
            FMemory.SetBytes(window.address, {bytes, window.size});
    }
    for (int point = 0; point < PointCount; ++point) {
        const int offset = point * PointSize;
        const bool preset = FData.Word(offset + TDataMemory::ForcedFlag) == PresetInput;
        const float value = FData.Float(preset ? offset + TDataMemory::ModuleValue : offset);
        if (value != FMemory.Float(at::Point(point).value))
            FPoints.Measure(point, value);
    }
    for (int alarm = 0; alarm < AlarmCount; ++alarm) {
        if (FData.Word(TDataMemory::AlarmResetAddress(alarm)) != 0)
            FAlarms.Acknowledge(alarm);
    }
}

} // namespace telvo::rig
