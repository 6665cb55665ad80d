#include "viewers/readings/slices.h"

namespace telvo::histview {

namespace {
constexpr int ReadingsPerSlice = 10'000;
}

bool ForEachSlice(TTable& table, const TimeFrame& frame, TJob& job, const std::function<void(const TimeFrame&)>& work)
{
    table.InterruptOn(job.StopToken());
    try {
        job.StartProgress(*table.Count(frame.Filter()));
        for (TimeFrame rest = frame; rest.from <= rest.to;) {
            const RowFilter filter = rest.Filter();
            const TableRecords last =
                *table.Query(QString("SELECT DATETIME FROM %1 WHERE %2 ORDER BY DATETIME LIMIT 1 OFFSET %3")
                                 .arg(table.SqlName(), filter.where, QString::number(ReadingsPerSlice - 1)),
                             filter.parameters);
            const DateTime end = last.empty() ? rest.to : last.front()[0].ToDateTime().value_or(rest.to);
            work({rest.from, end});
            job.StepProgress(ReadingsPerSlice);
            rest.from = std::max(end, rest.from) + std::chrono::milliseconds(1);
        }
        return true;
    } catch (const Exception&) {
        if (!job.IsAborted())
            throw;
        return false;
    }
}

} // namespace telvo::histview
