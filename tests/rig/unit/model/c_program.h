#pragma once

#include "tests/rig/unit/model/addresses.h"
#include "tests/rig/unit/model/memory.h"

#include <chrono>
#include <optional>

namespace telvo::rig {

/// Keeps a C source, and goes through the motions of compiling and running it with results that are given to it.
class TCProgram {
public:
    struct Outcome {
        int code = NoErrors;
        int line = 0;
    };

    explicit TCProgram(TUnitMemory& memory) : FMemory(memory) {}

    void SetCompileOutcome(const Outcome& outcome) { FCompileOutcome = outcome; }
    void SetRunOutcome(const Outcome& outcome) { FRunOutcome = outcome; }
    void Hold(bool held);

    void Load(const QByteArray& source);
    void Erase();
    void OnWritten(const Written& written);
    void Tick(std::chrono::milliseconds elapsed);
    /// Nothing when the record is not one of the source.
    std::optional<QByteArray> Read(int file, int record, int size) const;

private:
    void FinishCompiling();
    void Report(const Outcome& outcome);
    void Stop();

    TUnitMemory& FMemory;
    QByteArray FSource;
    Outcome FCompileOutcome;
    Outcome FRunOutcome;
    bool FHeld = false;
    bool FCompiling = false;
    /// How long the test run has lasted.
    std::optional<std::chrono::milliseconds> FTestRun;
};

} // namespace telvo::rig
