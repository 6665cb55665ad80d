#pragma once

#include "common/status/log/status_log.h"
#include "ladder/editor/model/monitor_records.h"
#include "ladder/editor/state/unit_link.h"

namespace telvo::ladder {

/// Subscribes to the data points of a program for as long as it lives. The program must outlive it, unchanged.
class TLiveMonitor {
public:
    TLiveMonitor(const TLadderProgram& program, const TUnitLink& link, TStatusLog& log);
    ~TLiveMonitor();

    const TLadderProgram& Program() const { return FProgram; }

    /// Takes the index of a data point whose value has changed.
    void OnNewUafValue(int index) { Read(index, {}); }

    /// False when no instruction has changed since the last call.
    bool ApplyMonitorRecords() { return FRecords.ApplyMonitorRecords(); }

private:
    void Read(int index, QString name);

    const TLadderProgram& FProgram;
    const TUnitLink& FLink;
    TStatusLog& FLog;
    TMonitorRecords FRecords;
};

} // namespace telvo::ladder
