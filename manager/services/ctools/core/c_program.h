#pragma once

// The C program inside a unit: its compilation, its state, and test runs.

#include "manager/services/ctools/core/read_steps.h"

#include <QString>

namespace telvo::manager {

/// The values of "C Program Enable".
enum CCommand { StopC, RunC, TestC, AbortTestC };

enum class CRunState { Stopped, Running, TestRun, Aborting, Error };

CRunState CRunStateOf(int enable, int runStatus);

/// Writes one register, and waits for that as `TOnlineUnit::WaitForWrite` does.
bool WriteAndWait(TOnlineUnit& unit, int index, int value);

/// What a compilation or a test run came to. -1 is a value that the unit has not given.
struct CResult {
    int code = -1;
    int line = -1;

    bool IsSuccess() const;
    /// Whether a compilation with this code is at fault on a line.
    bool NamesLine() const;
};

/// Waits for the compiler after an upload.
class TCompileWatch {
public:
    TCompileWatch(std::shared_ptr<TOnlineUnit> unit, std::function<void(const CResult&)> done);

    /// A longer source is given more time.
    void Start(int records);
    void Stop() { FSteps.Stop(); }

private:
    void ChooseMethod();
    void PollCompiling();
    void FetchResult();
    void PollResult();
    void ReadResult(TReadSteps::Step next);
    bool IsHopeless() const { return !FSteps.IsOnline() || Clock::HasPassed(FDeadline); }

    TReadSteps FSteps;
    const std::function<void(const CResult&)> FDone;
    CResult FResult;
    Instant FDeadline;
};

/// Has the program run once.
class TTestRun {
public:
    TTestRun(std::shared_ptr<TOnlineUnit> unit, std::function<void(std::chrono::milliseconds)> running,
             std::function<void(const CResult&)> done);

    // These two pump while they write.
    void Start();
    void Abort();
    /// Leaves the unit to finish by itself.
    void Stop();

private:
    void PollStatus();
    void FetchResult();
    void Finish(const CResult& result);
    void RefreshState() const;

    TReadSteps FSteps;
    const std::function<void(std::chrono::milliseconds)> FRunning;
    const std::function<void(const CResult&)> FDone;
    Instant FStart;
    bool FWanted = false;
};

/// ".250 secs", "5.250 secs", "1:05.250 secs"
QString RunningTimeText(std::chrono::milliseconds time);

} // namespace telvo::manager
