#include "manager/services/printing/printout/programming_printout.h"

#include "manager/link/registers/dialing_records.h"
#include "manager/services/printing/printout/printout_rows.h"
#include "platform/core/bytes.h"

namespace telvo::manager {

namespace {

const QString Indent = "   ";

/// By the bits of `reg::VoiceReportBitmap`.
constexpr const char* VoiceReportParts[] = {"Password for Incoming", "Password for Local", "ID Phone Number",
                                            "Custom ID Message",     "Canned with Custom", "Status Messages",
                                            "Battery Voltage",       "Main Power Status",  "Main Power Consumption",
                                            "Ladder Program Status", "C Program Status"};

QString PointPrefix(int point)
{
    if (point < BoardInputs)
        return QString("MOD 0 CH%1: ").arg(point);
    if (point < BoardPoints)
        return QString("MOD 0 OUT%1: ").arg(point - BoardInputs);
    const int offset = point - BoardPoints;
    return QString("MOD %1 CH%2: ").arg(offset / PointsPerModule + 1).arg(offset % PointsPerModule);
}

class TPrintout {
public:
    explicit TPrintout(const TTelvoMap& map) : FMap(map)
    {
        AddSystem();
        AddControlAndLogs();
        AddDestinations();
        AddPids();
        AddPoints();
        AddAlarms();
        AddVoice();
    }

    QStringList cells;

private:
    void AddSystem()
    {
        Section("System Information");
        AddAlways({reg::CommRomVersion, reg::ControlRomVersion, reg::PcbRevision});
        AddRange(reg::DialMethod, reg::SerialPortProtocol(2));
        for (const int index : {reg::PcAlarmDialout, reg::EmailPhoneNumber, reg::AlarmDialingPriority})
            Add(index);
        AddRange(reg::CurrentUsername, reg::VoicePassword);
        Row();
        for (const int user : reg::Users.Elements()) {
            if (HasText(reg::UserUsername(user)) || HasText(reg::UserPassword(user)))
                AddRecord(reg::Users, user);
        }
    }

    void AddControlAndLogs()
    {
        Section("Control Programming");
        AddAlways({reg::ControlSwitchFunction, reg::LadderEnable, reg::LadderProgramSize, reg::CProgramEnable,
                   reg::CProgramSize, reg::CProgramReloadRate});
        Section("Datalog Variables");
        AddRange(reg::DataLogInterval, reg::DataLogRecordsLeft);
        Section("Datalog Selected UAF's");
        for (const int slot : reg::DataLogUaf.Elements())
            Add(reg::DataLogUaf(slot));
        Section("Reporting Variables");
        AddRange(reg::ReportingInterval, reg::ReportingDataLogRecordsToSend);
        Section("LCD Selected UAF's");
        for (const int slot : reg::LcdUaf.Elements())
            Add(reg::LcdUaf(slot));
    }

    void AddDestinations()
    {
        Section("Destinations");
        AddRange(reg::DayStart, reg::NightPeriods);
        Row();
        for (const int destination : reg::Destinations.Elements()) {
            if (IsDestination(destination))
                AddRecord(reg::Destinations, destination);
        }
    }

    void AddPids()
    {
        Section("PID");
        for (const int loop : reg::Pids.Elements()) {
            if (IsAtDefaults(loop))
                continue;
            Add(reg::PidDescription(loop));
            AddRecord(reg::Pids, loop);
        }
    }

    void AddPoints()
    {
        Section("I/O Points");
        for (const int point : reg::PointValues.Elements()) {
            if (point >= BoardPoints &&
                FMap[reg::ModuleType((point - BoardPoints) / PointsPerModule + 1)].AsInteger() == 0)
                continue;
            const QString prefix = PointPrefix(point);
            const auto add = [&](int index, const QString& lead, const QString& name = {}) {
                if (const std::optional<PrintoutRow> row = SettingRow(index))
                    Row(lead + (name.isEmpty() ? row->name.section(':', 1).trimmed() : name), row->value);
            };
            add(reg::PointName(point), prefix);
            add(reg::PointLabel(point), Indent + prefix, "Units");
            for (const int index : reg::PointValues.RegistersOf(point))
                add(index, Indent + prefix);
            Row();
        }
    }

    void AddAlarms()
    {
        Section("Alarms");
        for (const int alarm : reg::Alarms.Elements()) {
            if (FMap[reg::AlarmSourceUaf(alarm)].AsInteger() == 0)
                continue;
            for (const int index : reg::Alarms.RegistersOf(alarm)) {
                if (index == reg::AlarmCallList(alarm))
                    AddCallList(FMap[index]);
                else
                    Add(index, index == reg::AlarmName(alarm) ? QString() : Indent);
            }
            Row();
        }
    }

    void AddCallList(const TRegClass& list)
    {
        Row(Indent + list.Name());
        const CallList called = UnpackCallList(list.GetBytes());
        for (const int destination : reg::Destinations.Elements()) {
            if (called[destination] && IsDestination(destination))
                Row(QString("    Destination %1").arg(destination), FMap[reg::DestinationName(destination)].AsString());
        }
    }

    void AddVoice()
    {
        Section("Voice Programming");
        AddRange(reg::SlaveAddress, reg::AlarmStatusType);
        auto bits = ReadBigEndian<std::uint16_t>(FMap[reg::VoiceReportBitmap].GetBytes());
        for (const char* part : VoiceReportParts) {
            Row(part, YesNoText((bits & 1) != 0));
            bits >>= 1;
        }
        AddRange(reg::RealTimeClock, reg::AlarmBitmap);

        Section("Voice Status");
        for (const int status : reg::VoiceStatuses.Elements()) {
            if (FMap[reg::VoiceStatusSourceUaf(status)].AsInteger() != 0)
                AddRecord(reg::VoiceStatuses, status);
        }
        Row();
        for (const int phrase : reg::Voices.Elements()) {
            if (HasText(reg::VoiceDescription(phrase)))
                AddRecord(reg::Voices, phrase);
        }
    }

    bool HasText(int index) const { return !FMap[index].AsString().trimmed().isEmpty(); }

    bool IsDestination(int destination) const
    {
        return HasText(reg::DestinationName(destination)) || HasText(reg::DestinationLocation(destination));
    }

    bool IsAtDefaults(int loop) const
    {
        const auto isDefault = [&](int index) {
            const QString text = FMap[index].AsString();
            if (index == reg::PidMaxOutput(loop))
                return text == "100.00";
            return index == reg::PidStatus(loop) || text == "0" || text == "0.00";
        };
        return !HasText(reg::PidDescription(loop)) && std::ranges::all_of(reg::Pids.RegistersOf(loop), isDefault);
    }

    std::optional<PrintoutRow> SettingRow(int index) const
    {
        return FMap[index].InConfiguration() ? RowOf(FMap, index) : std::nullopt;
    }

    void Add(int index, const QString& indent = {})
    {
        if (const std::optional<PrintoutRow> row = SettingRow(index))
            Row(indent + row->name, row->value);
    }

    void AddRange(int first, int last)
    {
        for (int index = first; index <= last; ++index)
            Add(index);
    }

    void AddRecord(const reg::Group& group, int element)
    {
        for (const int index : group.RegistersOf(element))
            Add(index);
    }

    /// Whether they belong to the configuration or not.
    void AddAlways(std::initializer_list<int> indices)
    {
        for (const int index : indices) {
            const PrintoutRow row = RowOf(FMap, index).value();
            Row(row.name, row.value);
        }
    }

    void Section(const QString& title)
    {
        Row();
        Row("** " + title + " **");
    }

    void Row(const QString& name = {}, const QString& value = {}) { cells << name << value.trimmed(); }

    const TTelvoMap& FMap;
};

} // namespace

QStringList ProgrammingPrintout(const TTelvoMap& map)
{
    return TPrintout(map).cells;
}

} // namespace telvo::manager
