#include "manager/services/ctools/core/c_program.h"

#include "manager/base/core/status_log.h"

namespace telvo::manager {
namespace {

using namespace std::chrono_literals;

constexpr int NoErrors = 48;
/// Lower codes are faults in the source.
constexpr int NoResultYet = 32;
/// Of "C Program Compiling".
constexpr int CompileFinished = 3;

constexpr auto CompileTimeout = 120s;
constexpr auto CompileTimePerRecord = 1s;
constexpr auto PollInterval = 500ms;
/// Between the end of a compilation and its result being valid.
constexpr auto ResultDelay = 5s;

// The first firmware that has "C Program Compiling".
constexpr float CompilingComm = 3.05F;
constexpr float CompilingControl = 1.95F;

} // namespace

CRunState CRunStateOf(int enable, int runStatus)
{
    switch (enable) {
    case StopC:
        return CRunState::Stopped;
    case RunC:
        return runStatus == 0 ? CRunState::Stopped : runStatus == 1 ? CRunState::Running : CRunState::Error;
    case TestC:
        return CRunState::TestRun;
    case AbortTestC:
        return CRunState::Aborting;
    default:
        return CRunState::Error;
    }
}

bool WriteAndWait(TOnlineUnit& unit, int index, int value)
{
    unit.Map()[index].SetInteger(value);
    return unit.WaitForWrite(index);
}

bool CResult::IsSuccess() const
{
    return code == NoErrors;
}

bool CResult::NamesLine() const
{
    return code < NoResultYet;
}

TCompileWatch::TCompileWatch(std::shared_ptr<TOnlineUnit> unit, std::function<void(const CResult&)> done)
    : FSteps(std::move(unit)), FDone(std::move(done))
{
}

void TCompileWatch::Start(int records)
{
    FResult = {};
    FSteps.Read({reg::CommRomVersion, reg::ControlRomVersion}, [this, records] {
        FDeadline = Clock::After(CompileTimeout + records * CompileTimePerRecord);
        ChooseMethod();
    });
}

void TCompileWatch::ChooseMethod()
{
    if (FSteps.Unit().CheckFirmware(CompilingComm, CompilingControl)) {
        AddStatusMessage(9, "Using new C Progress detection method.");
        PollCompiling();
    } else {
        AddStatusMessage(9, "Using old C Progress detection method.");
        PollResult();
    }
}

void TCompileWatch::PollCompiling()
{
    FSteps.Read({reg::CProgramCompiling}, [this] {
        if (FSteps.Value(reg::CProgramCompiling) == CompileFinished) {
            AddStatusMessage(9, "Compile complete, getting result code.");
            FSteps.Pause(ResultDelay, [this] { FetchResult(); });
        } else if (IsHopeless()) {
            FDone(FResult);
        } else {
            FSteps.Pause(PollInterval, [this] { PollCompiling(); });
        }
    });
}

void TCompileWatch::FetchResult()
{
    ReadResult([this] {
        FSteps.Pause(PollInterval, [this] {
            FSteps.Unit().Map()[reg::CProgramCompiling].SetInteger(0);
            FDone(FResult);
        });
    });
}

void TCompileWatch::PollResult()
{
    ReadResult([this] {
        if ((FResult.code >= 0 && FResult.line >= 0 && FResult.code != NoResultYet) || IsHopeless())
            FDone(FResult);
        else
            FSteps.Pause(PollInterval, [this] { PollResult(); });
    });
}

void TCompileWatch::ReadResult(TReadSteps::Step next)
{
    FSteps.Read({reg::CProgramResultCode, reg::CProgramLineNumber}, [this, next = std::move(next)] {
        FResult.code = FSteps.Value(reg::CProgramResultCode).value_or(FResult.code);
        FResult.line = FSteps.Value(reg::CProgramLineNumber).value_or(FResult.line);
        next();
    });
}

TTestRun::TTestRun(std::shared_ptr<TOnlineUnit> unit, std::function<void(std::chrono::milliseconds)> running,
                   std::function<void(const CResult&)> done)
    : FSteps(std::move(unit)), FRunning(std::move(running)), FDone(std::move(done))
{
}

void TTestRun::Start()
{
    FWanted = true;
    const bool started = WriteAndWait(FSteps.Unit(), reg::CProgramEnable, TestC);
    if (!FWanted)
        return;
    if (!started) {
        // Or the run would begin whenever the unit is next connected, and an old result pass for this one's.
        FSteps.Unit().Map()[reg::CProgramEnable].DiscardWrite();
        return Finish({});
    }
    FStart = Clock::Now();
    PollStatus();
}

void TTestRun::PollStatus()
{
    FSteps.Read({reg::CProgramRunStopStatus}, [this] {
        if (FSteps.Value(reg::CProgramRunStopStatus) == 0 || !FSteps.IsOnline())
            return FetchResult();
        FRunning(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::Now() - FStart));
        PollStatus();
    });
}

void TTestRun::FetchResult()
{
    FSteps.Read({reg::CProgramAvgDuration, reg::CProgramResultCode, reg::CProgramLineNumber}, [this] {
        Finish(
            {FSteps.Value(reg::CProgramResultCode).value_or(-1), FSteps.Value(reg::CProgramLineNumber).value_or(-1)});
    });
}

void TTestRun::Finish(const CResult& result)
{
    RefreshState();
    FDone(result);
}

void TTestRun::Abort()
{
    Stop();
    // Unless it is awaited, the second write takes the place of the first in the port's queue.
    WriteAndWait(FSteps.Unit(), reg::CProgramEnable, AbortTestC);
    WriteAndWait(FSteps.Unit(), reg::CProgramEnable, StopC);
    RefreshState();
}

void TTestRun::Stop()
{
    FWanted = false;
    FSteps.Stop();
}

void TTestRun::RefreshState() const
{
    FSteps.Unit().Map()[reg::CProgramEnable].QueueRead();
    FSteps.Unit().Map()[reg::CProgramRunStopStatus].QueueRead();
}

QString RunningTimeText(std::chrono::milliseconds time)
{
    const std::chrono::hh_mm_ss parts(time);
    const auto hours = static_cast<int>(parts.hours().count());
    const auto minutes = static_cast<int>(parts.minutes().count());
    const auto seconds = static_cast<int>(parts.seconds().count());
    const auto milliseconds = static_cast<int>(parts.subseconds().count());
    if (hours > 0)
        return QString::asprintf("%d:%2.2d:%2.2d.%1.1d secs", hours, minutes, seconds, milliseconds);
    if (minutes > 0)
        return QString::asprintf("%d:%2.2d.%2.2d secs", minutes, seconds, milliseconds);
    if (seconds > 0)
        return QString::asprintf("%d.%3.3d secs", seconds, milliseconds);
    return QString::asprintf(".%3.3d secs", milliseconds);
}

} // namespace telvo::manager
