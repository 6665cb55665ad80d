#pragma once

#include "ladder/editor/model/program.h"

#include <QHash>
#include <QStringList>

#include <vector>

namespace telvo::ladder {

/// Turns the values of data points into the live state of a program's instructions. The program must outlive it and
/// stay unchanged meanwhile; when it goes, the instructions show their operands again.
class TMonitorRecords {
public:
    explicit TMonitorRecords(const TLadderProgram& program);
    ~TMonitorRecords();
    TMonitorRecords(const TMonitorRecords&) = delete;
    TMonitorRecords& operator=(const TMonitorRecords&) = delete;

    /// The data points to subscribe to, each once.
    const QStringList& MonitoredUafs() const { return FUafs; }

    /// Notes a value for every instruction that it feeds. Nothing shows until `ApplyMonitorRecords`.
    void Store(const QString& uaf, double value);

    /// Hands the changed records to their instructions. False when there were none.
    bool ApplyMonitorRecords();

private:
    struct Entry {
        TLadderInstruction* instruction;
        MonitorRecord record;
        bool changed = true;
    };

    void Add(TLadderInstruction& instruction);

    std::vector<Entry> FEntries;
    QStringList FUafs;
    QHash<QString, std::vector<std::size_t>> FFeeds;
};

} // namespace telvo::ladder
