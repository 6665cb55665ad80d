#pragma once

#include "tests/rig/unit/model/frame.h"
#include "tests/rig/unit/model/memory.h"

namespace telvo::rig {

/// Who is logged on, and what may be asked before anybody is.
class TLogon {
public:
    explicit TLogon(TUnitMemory& memory) : FMemory(memory) {}

    bool Permits(const Frame& request) const;
    void OnWritten(const Written& written);
    void LogOff();
    /// Logs off as the next request for `address` arrives, as a unit whose logon lapses between two requests does.
    void LogOffBefore(int address) { FLogOffBefore = address; }
    /// Says that a request has arrived, before it is served.
    void Arrived(const Frame& request);
    void SetBlankUserLevel(int level) { FBlankUserLevel = level; }

private:
    struct Grant {
        int level = 0;
        int user = 0;

        bool operator==(const Grant&) const = default;
    };

    Grant Check() const;
    void Store(const Grant& grant);

    TUnitMemory& FMemory;
    /// Kept apart from its registers, so that writing them grants nothing.
    Grant FGrant;
    int FBlankUserLevel = 0;
    int FLogOffBefore = Any;
};

} // namespace telvo::rig
