#include "ladder/editor/state/live_monitor.h"

#include "platform/core/number_text.h"

namespace telvo::ladder {

TLiveMonitor::TLiveMonitor(const TLadderProgram& program, const TUnitLink& link, TStatusLog& log)
    : FProgram(program), FLink(link), FLog(log), FRecords(program)
{
    const QStringList& names = FRecords.MonitoredUafs();
    FLog.Write("UAFS added to mimicrun:");
    for (qsizetype index = 0; index < names.size(); ++index)
        FLog.Write(FormatText("%d: %s", index + 1, names[index]));
    AddUAFs(FLink.Client(), FLink.SelectedUnit(), names);
    // The manager tells only of changes, so a point that stays as it is would never show.
    for (const QString& name : names)
        Read(NoSuchUAF, name);
}

TLiveMonitor::~TLiveMonitor()
{
    RemoveUAFs(FLink.Client(), FLink.SelectedUnit(), FRecords.MonitoredUafs());
}

void TLiveMonitor::Read(int index, QString name)
{
    std::uint8_t status = 0;
    const double value = ReadUAFValue(FLink.SelectedUnit(), index, name, status);
    if (name.isEmpty())
        return;
    FLog.Write(FormatText("UAF <%s> updated to <%f>", name, value));
    FRecords.Store(name, value);
}

} // namespace telvo::ladder
