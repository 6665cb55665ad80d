// The real manager under a long load of faults: five ports, twenty simulated units, clients of the library that come
// and go, and Ringhost killed under it. TELVO_SOAK_MINUTES sets the length (3).
//
// The run goes in rounds. In the rough half of a round the units' values change all the time while frames are lost,
// late and corrupt, carriers drop, units drop their logon as a force arrives, clients are killed and started again, and
// Ringhost may be killed; one unit on a full-duplex Multi line falls silent for the whole half. In the sound half the
// faults are cleared, every client is made to see its units connected, and every point is changed once more.
//
// - A wrong value is one that a client read at a point where the unit never held it. Every value that the run gives is
//   new, so a foreign or corrupt one shows; the unit's own memory is the record of forced values. A stale one is older
//   than one that the client had read there already.
// - A lost reading is a point whose value, once the round is sound, does not reach a client that subscribed to it:
//   both the value that it was left with by the rough half and the fresh one after it.
// - A crash is a death of the manager or of Ringhost that the run did not cause, or a sanitizer's report.
// - An edit left pending is a force that a unit refused for want of its logon and that has not reached it by the end
//   of the sound half, although the manager's new logon took.
// - A starved unit is a neighbour of the silent unit whose value changed in the rough half, whose new value no client
//   read before the half was over, and to which the line sent nothing although its turn had come.

#include "bench/support/benchmark.h"
#include "tests/manager/fixtures/dialout/dialing_unit.h"
#include "tests/manager/fixtures/program/manager_program.h"
#include "tests/rig/line/pseudo_terminal.h"
#include "tests/rig/modem/simulated_modem.h"
#include "tests/rig/servers/servers.h"
#include "tests/support/files.h"

#include <QDir>
#include <QFileInfo>

#include <csignal>
#include <deque>
#include <iostream>
#include <map>
#include <memory>
#include <numeric>
#include <random>
#include <ranges>
#include <set>

namespace telvo::bench {
namespace {

using namespace std::chrono_literals;
using manager::PortType;
using std::chrono::steady_clock;

constexpr int DirectLines = 3;
constexpr int UnitsPerDirectLine = 6;
constexpr int ModemLines = 2;
/// Those of the units on the direct lines; one more serves the units behind the modems.
constexpr int ClientCount = 3;
constexpr int FirstOutput = 16;
const QStringList Points{"C,0,0", "C,1,0", "O,0,0"};
constexpr auto RoughTime = 20s;
/// How often the manager reads a subscribed point.
constexpr auto PollInterval = 500ms;
/// Full duplex, with the time-outs at which one silent unit was once seen to stop every other on its line.
manager::TPortSettings DirectLine(int portIndex)
{
    return {.portIndex = portIndex,
            .multi = true,
            .packetTimeout = 300ms,
            .packetRetries = 2,
            .retryTimeout = 700ms,
            .asynchronous = true};
}
/// For a sound line to bring every client every value, with its retries and a dial.
constexpr auto SoundPatience = 120s;

/// One unit, and what it has held at each point.
struct TSoakUnit {
    rig::TUnitHandle handle;
    UnitRow row;
    /// Every value that each point ever held, and the one that it holds now.
    std::map<QString, std::set<float>> held;
    std::map<QString, float> current;
    /// For a modem line: the modem.
    rig::TSimulatedModem* modem = nullptr;
    /// Passwords are on, and the clients' unattended logon, without a user name, is let in.
    bool hasLogon = false;

    /// Into the unit's memory, as its program or a measurement would put it there, even where the output is forced.
    void Set(const QString& point, float value)
    {
        handle.SetFloat(AddressOf(point), value);
        held[point].insert(value);
        current[point] = value;
    }
    /// As the unit's memory has it now, which a late write may have changed since the run noted `current`.
    float Memory(const QString& point) const { return handle.Float(AddressOf(point)); }
    /// The forced output, as the unit's memory has it.
    float Output() const { return Memory("O,0,0"); }

    static int AddressOf(const QString& point)
    {
        return point.startsWith("C,") ? rig::at::CVariable(point.section(',', 1, 1).toInt())
                                      : rig::at::Point(FirstOutput).value;
    }
};

/// A `data_client` subscribed to every unit.
class TSoakClient {
public:
    explicit TSoakClient(std::vector<TSoakUnit*> units) : units(std::move(units))
    {
        Require(FProcess.Ask("init") == "1", "the client finds the manager");
        for (const TSoakUnit* unit : this->units) {
            // Once: the manager counts the opens of a unit, not who opened it, so a close of a map that this client
            // had not opened would end another's use of the unit, and its subscriptions with it.
            Require(FProcess.Ask(QString("open %1").arg(unit->row.number)) == "1", "the client opens the unit");
            Subscribe(unit->row.number);
        }
    }

    /// Those that it subscribes to.
    const std::vector<TSoakUnit*> units;

    int Pid() const { return FProcess.Pid(); }
    bool IsRunning() { return FProcess.IsRunning(); }
    void Kill() { FProcess.Kill(); }

    /// Drops its subscriptions to the unit, which releases the unit when they were the last.
    void Unsubscribe(int unit) { FProcess.Ask(QString("remove %1 %2").arg(unit).arg(Points.join(' '))); }
    /// The first subscription of a unit connects it.
    void Subscribe(int unit)
    {
        FStatus.erase(unit);
        FProcess.Ask(QString("add %1 %2").arg(unit).arg(Points.join(' ')));
    }
    /// Told so by the manager, when its subscriptions were the unit's last.
    bool HeardDisconnected(int unit) const { return FStatus.contains(unit) && FStatus.at(unit) == 0; }
    /// Value messages that named no point.
    int unnamed = 0;

    bool IsOnline(int unit) { return FProcess.Ask(QString("online %1").arg(unit)) == "1"; }
    void Force(int unit, float value) { FProcess.Ask(QString("force %1 O,0,0 %2").arg(unit).arg(value)); }

    struct Reading {
        int unit = 0;
        QString point;
        float value = 0;
        /// Older than a value that this client had already read there. The variables only ever grow, and so does the
        /// output, which is forced again only once the unit holds the value forced before.
        bool stale = false;
        /// What a unit's map holds before anything was read into it, which a subscription is shown at once. The run
        /// never gives 0, and after a real value it is wrong: the map stays open.
        bool blank = false;
    };

    /// Takes the events so far, and gives the values read.
    std::vector<Reading> Take()
    {
        std::vector<Reading> readings;
        for (const QString& event : FProcess.Ask("events").split("; ", Qt::SkipEmptyParts)) {
            const QStringList words = event.split(' ');
            const int unit = words.value(1).toInt();
            if (words.value(0) == "status") {
                FStatus[unit] = words.value(2).toInt();
            } else if (words.value(0) == "value" && words.value(2).isEmpty()) {
                // For a point that this client's map does not hold.
                ++unnamed;
            } else if (words.value(0) == "value" && words.size() == 5) {
                const std::pair key{unit, words[2]};
                const float value = words[3].toFloat();
                const bool blank = value == 0 && !FSeen.contains(key);
                float& highest = FHighest[key];
                readings.push_back({unit, words[2], value, !blank && value < highest, blank});
                highest = std::max(highest, value);
                FLast[key] = value;
                if (value != 0)
                    FSeen.insert(key);
            }
        }
        return readings;
    }

    /// What the manager last told it of the unit's connection: 1 connected, 0 not, -1 nothing yet.
    int Status(int unit) const { return FStatus.contains(unit) ? FStatus.at(unit) : -1; }
    /// Only the subscriber that connects a unit hears so; the rest ask. One that heard it go subscribes again.
    bool IsConnected(int unit) { return (!FStatus.contains(unit) || FStatus.at(unit) == 1) && IsOnline(unit); }
    std::optional<float> Last(int unit, const QString& point) const
    {
        const auto found = FLast.find({unit, point});
        return found == FLast.end() ? std::nullopt : std::optional(found->second);
    }

private:
    test::TProcess FProcess{"data_client"};
    std::map<int, int> FStatus;
    std::map<std::pair<int, QString>, float> FLast;
    std::map<std::pair<int, QString>, float> FHighest;
    /// The points where it has read a value other than 0.
    std::set<std::pair<int, QString>> FSeen;
};

int OpenDescriptors(int pid)
{
    return static_cast<int>(
        QDir(QString("/proc/%1/fd").arg(pid)).entryList(QDir::NoDotAndDotDot | QDir::System).size());
}

/// The Ringhost that serves this program folder, or 0.
int RinghostPid()
{
    const QByteArray home = "TELVO_HOME=" + qgetenv("TELVO_HOME") + '\0';
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const int pid = entry.toInt();
        if (pid <= 0 || QFileInfo(QString("/proc/%1/exe").arg(pid)).symLinkTarget().section('/', -1) != "Ringhost")
            continue;
        QFile environment(QString("/proc/%1/environ").arg(pid));
        if (environment.open(QIODevice::ReadOnly) && ('\0' + environment.readAll()).contains('\0' + home) &&
            test::IsAlive(pid))
            return pid;
    }
    return 0;
}

int SanitizerReports(const QByteArray& errors)
{
    return static_cast<int>(errors.count("ERROR: AddressSanitizer") + errors.count("runtime error:") +
                            errors.count("WARNING: ThreadSanitizer") + errors.count("ERROR: LeakSanitizer"));
}

class TSoak {
public:
    TSoak()
    {
        test::SetSetting("Options", "DebugLog", "1");
        test::SetSetting("Options", "Debug", "1");
        test::SetSetting("Options", "UseDialoutServer", "1");
        test::SetSetting("DialPort1", "EmailHost", FMail.Host());
        for (int port = 0; port < DirectLines; ++port) {
            rig::TSimulatedUnit& line = FLines.emplace_back(rig::UnitOptions{.com = port + 1});
            test::EnablePort(DirectLine(port));
            for (int slave = 1; slave <= UnitsPerDirectLine; ++slave)
                AddUnit(slave == 1 ? rig::TUnitHandle(line) : line.AddUnit(slave),
                        {QString("Unit %1").arg(slave), {}, port, slave});
        }
        for (int port = DirectLines; port < DirectLines + ModemLines; ++port) {
            rig::TSimulatedUnit& line = FLines.emplace_back(rig::UnitOptions{.com = 0});
            rig::TSimulatedModem& modem = FModems.emplace_back(port + 1);
            const QString number = QString("555000%1").arg(port);
            modem.AddNumber(number, line.Path());
            test::EnablePort({.portIndex = port, .type = PortType::PhoneModem, .burstRate = 250, .dialRetryWait = 1s});
            AddUnit(line, {"Unit 1", number, port, 1}).modem = &modem;
        }
        // Every unit but the one that calls out wants a logon, which it drops now and then.
        for (TSoakUnit& unit : FUnits | std::views::drop(1)) {
            unit.handle.AddUser(0, "ann", "secret", LogonLevel);
            unit.handle.AcceptBlankUser(LogonLevel);
            unit.hasLogon = true;
        }
        // The first unit calls out by mail on alarm 5 and those after it, one for each time that Ringhost is killed.
        test::SetUpForDialout(FUnits.front().handle);
        test::EnterDestination(FUnits.front().handle, {.number = 0, .name = "Ann", .location = "ann@example.com"});
        for (int alarm = FirstAlarm; alarm < rig::AlarmCount; ++alarm)
            test::EnterAlarm(FUnits.front().handle, alarm, "80");

        // As on serial ports, the manager sees the modems' carriers.
        FManager.emplace("telvo", QStringList(), test::ProcessOptions{.environment = rig::LineShimEnvironment()});
        Require(test::WaitFor([] { return test::TManagerProgram::Log().contains("Startup Completed."); }),
                "the manager starts");
        Require(test::WaitFor([&] { return (FRinghost = RinghostPid()) != 0; }), "the manager starts Ringhost");
        for (int client = 0; client < ClientCount; ++client)
            FClients.push_back(std::make_unique<TSoakClient>(DirectUnits()));
        FClients.push_back(std::make_unique<TSoakClient>(ModemUnits()));
    }

    void Run(std::chrono::seconds length)
    {
        const TStopwatch stopwatch;
        int rounds = 0;
        double firstMemory = 0;
        int firstDescriptors = 0;
        do {
            if (rounds > 0)
                Rough(rounds % 2 == 1);
            Sound();
            if (!FManager->IsRunning())
                break;
            if (rounds++ == 0) {
                // After the first sound round, when every unit has been seeded.
                firstMemory = ResidentMegabytes(FManager->Pid());
                firstDescriptors = OpenDescriptors(FManager->Pid());
            }
        } while (stopwatch.Seconds() < static_cast<double>(length.count()));

        const bool alive = FManager->IsRunning();
        FCrashes += alive ? 0 : 1;
        FCrashes += SanitizerReports(FManager->Errors());
        Report("wrong_values", FWrong, "values");
        Report("stale_values", FStale, "values");
        Report("blank_values", FBlank, "values");
        Report("lost_readings", FLost, "readings");
        Report("starved_units", FStarved, "units");
        Report("crashes", FCrashes, "crashes");
        Report("rounds", rounds, "rounds");
        Report("minutes", stopwatch.Seconds() / 60, "min");
        Report("transactions", FTransactions, "requests");
        // Those that spoilt a request, which an armed fault may not have done before it was cleared.
        std::array<int, rig::FaultNames.size()> struck{};
        for (const rig::TSimulatedUnit& line : FLines) {
            const auto counts = line.Struck();
            std::ranges::transform(struck, counts, struck.begin(), std::plus());
        }
        for (const rig::Fault::Kind kind : FaultKinds)
            Report(QString("faults_%1").arg(rig::FaultNames[kind]).replace('-', '_'), struck[kind], "faults");
        Report("faults_frames", std::accumulate(struck.begin(), struck.end(), 0), "faults");
        Report("faults_armed", FFaultsArmed, "faults");
        Report("faults_carriers", FCarrierDrops, "drops");
        Report("forces", FForces, "forces");
        Report("forces_given_up", FForcesGivenUp, "forces");
        Report("logons_dropped", FLogonsDropped, "logons");
        Report("edits_left_pending", FEditsLeftPending, "edits");
        Report("unnamed_values", FUnnamed, "values");
        Report("calls_left_open", FCallsLeftOpen, "calls");
        Report("clients_killed", FClientKills, "kills");
        Report("ringhost_killed", FRinghostKills, "kills");
        Report("ringhost_restarted", FRinghostRestarts, "starts");
        Report("alarms_tripped", FAlarmsTripped, "alarms");
        Report("alarm_mails", FAlarmMails, "mails");
        if (alive) {
            Report("memory_start", firstMemory, "MB");
            Report("memory_growth", ResidentMegabytes(FManager->Pid()) - firstMemory, "MB");
            Report("descriptors_start", firstDescriptors, "descriptors");
            Report("descriptors_growth", OpenDescriptors(FManager->Pid()) - firstDescriptors, "descriptors");
            MeasureRinghost();
            Report("ringhost_life_s", FRinghostLongest.seconds, "s");
            Report("ringhost_memory_growth", FRinghostLongest.memory, "MB");
            Report("ringhost_descriptors_growth", FRinghostLongest.descriptors, "descriptors");
            // As when the session ends: every unit is closed first.
            const TStopwatch ending;
            FManager->Signal(SIGTERM);
            const int code = FManager->Wait(SoundPatience);
            Report("shutdown_s", ending.Seconds(), "s");
            Require(code == 0, "the manager ends well");
        }
    }

private:
    static constexpr int FirstAlarm = 5;
    static constexpr int LogonLevel = 4;

    TSoakUnit& AddUnit(rig::TUnitHandle handle, const manager::UnitDetails& details)
    {
        TSoakUnit& unit = FUnits.emplace_back(TSoakUnit{std::move(handle), test::EnterUnit(details)});
        // Each unit starts with values of its own, so that one read at another unit or point shows.
        unit.Set("C,0,0", NewValue());
        unit.Set("C,1,0", NewValue());
        const float output = NewValue();
        unit.handle.Measure(FirstOutput, output);
        unit.held["O,0,0"] = {output};
        unit.current["O,0,0"] = output;
        FByNumber[unit.row.number] = &unit;
        return unit;
    }

    float NewValue() { return static_cast<float>(++FLastValue); }
    int Random(int below) { return std::uniform_int_distribution(0, below - 1)(FRandom); }
    std::vector<TSoakUnit*> DirectUnits()
    {
        std::vector<TSoakUnit*> units;
        for (TSoakUnit& unit : FUnits) {
            if (!unit.modem)
                units.push_back(&unit);
        }
        return units;
    }
    std::vector<TSoakUnit*> ModemUnits()
    {
        std::vector<TSoakUnit*> units;
        for (TSoakUnit& unit : FUnits) {
            if (unit.modem)
                units.push_back(&unit);
        }
        return units;
    }
    TSoakUnit& AnyUnit() { return FUnits[Random(static_cast<int>(FUnits.size()))]; }

    /// Judges what the clients have read since, by what the units have held by now.
    void TakeEvents()
    {
        std::vector<TSoakClient::Reading> readings;
        for (auto& client : FClients) {
            std::ranges::move(client->Take(), std::back_inserter(readings));
            FUnnamed += std::exchange(client->unnamed, 0);
        }
        // A forced value counts as held once the unit has it. A unit is forced again only after that, so that its
        // memory cannot skip a value.
        std::erase_if(FForced, [&](const std::pair<TSoakUnit*, float>& forced) {
            if (forced.first->Output() != forced.second)
                return false;
            forced.first->held["O,0,0"].insert(forced.second);
            forced.first->current["O,0,0"] = forced.second;
            return true;
        });
        // A unit's map that nothing was read into yet shows its blank values to a new subscriber at once.
        FBlank += static_cast<int>(std::erase_if(readings, [](const auto& reading) { return reading.blank; }));
        for (const TSoakClient::Reading& reading : readings) {
            FHeard[reading.unit] = steady_clock::now();
            float& newest = FNewest[{reading.unit, reading.point}];
            newest = std::max(newest, reading.value);
            if (reading.stale) {
                std::cerr << "Stale value: unit " << reading.unit << ' ' << reading.point.toStdString() << ' '
                          << reading.value << '\n';
                ++FStale;
            }
        }
        // The manager may show a forced value before the unit has it, which is not wrong if the unit gets it.
        std::ranges::move(readings, std::back_inserter(FUndecided));
        std::erase_if(FUndecided, [&](const TSoakClient::Reading& reading) {
            const auto unit = FByNumber.find(reading.unit);
            if (unit != FByNumber.end() && unit->second->held[reading.point].contains(reading.value))
                return true;
            if (unit != FByNumber.end() && std::ranges::count(FForced, std::pair(unit->second, reading.value)) > 0)
                return false;
            Wrong(reading);
            return true;
        });
    }

    void Wrong(const TSoakClient::Reading& reading)
    {
        std::cerr << "Wrong value: unit " << reading.unit << ' ' << reading.point.toStdString() << ' ' << reading.value;
        // Every value is given once, so where it was held tells which request's reply it came from.
        for (const TSoakUnit& unit : FUnits) {
            for (const auto& [point, values] : unit.held) {
                if (values.contains(reading.value))
                    std::cerr << ", held at unit " << unit.row.number << ' ' << point.toStdString();
            }
        }
        std::cerr << '\n';
        ++FWrong;
    }

    bool IsBeingForced(const TSoakUnit& unit) const
    {
        return std::ranges::any_of(FForced, [&](const auto& forced) { return forced.first == &unit; });
    }

    void CheckRinghost()
    {
        if (FRinghost != 0 && !test::IsAlive(FRinghost)) {
            std::cerr << "Ringhost died by itself\n";
            ++FCrashes;
            FRinghost = 0;
        }
    }

    /// Lost, late and corrupt frames. A wrong byte under a good CRC is left out: no manager could see it.
    static constexpr std::array FaultKinds{rig::Fault::Drop,      rig::Fault::LoseReply, rig::Fault::Late,
                                           rig::Fault::BadCrc,    rig::Fault::Cut,       rig::Fault::Foreign,
                                           rig::Fault::Oversized, rig::Fault::Hold};

    void InjectFault()
    {
        const int lineIndex = Random(static_cast<int>(FLines.size()));
        const rig::Fault fault{.kind = FaultKinds[Random(FaultKinds.size())],
                               .skip = Random(5),
                               .every = 1 + Random(3),
                               .count = 1 + Random(3)};
        FLines[lineIndex].Inject(fault);
        FArmed.push_back({steady_clock::now(), lineIndex, fault});
        ++FFaultsArmed;
    }

    /// Why a neighbour of the silent unit may not have been read: what its line, its subscribers and the manager did
    /// in the rough half.
    void ExplainStarved(const TSoakUnit& unit, int silentSlave, steady_clock::time_point roughStart,
                        steady_clock::time_point changed, int firstLogLine)
    {
        const auto since = [&](steady_clock::time_point when) {
            return std::chrono::duration<double>(when - roughStart).count();
        };
        const int line = unit.row.portNum;
        std::cerr << "  Comm " << line + 1 << " slave " << unit.row.slaveId << " beside silent slave " << silentSlave
                  << "; changed at " << since(changed) << " s";
        if (FHeard.contains(unit.row.number))
            std::cerr << ", last read at " << since(FHeard.at(unit.row.number)) << " s";
        std::cerr << "\n  Subscribers' status:";
        for (const auto& client : FClients) {
            if (std::ranges::count(client->units, &unit) > 0)
                std::cerr << ' ' << client->Pid() << '=' << client->Status(unit.row.number);
        }
        std::cerr << "\n  Faults armed on the line:";
        for (const Armed& armed : FArmed) {
            if (armed.line == line && armed.when >= roughStart)
                std::cerr << ' ' << rig::FaultNames[armed.fault.kind] << '@' << since(armed.when) << "s(skip "
                          << armed.fault.skip << " every " << armed.fault.every << " count " << armed.fault.count
                          << ')';
        }
        const rig::TSimulatedUnit& simulated = FLines[line];
        std::cerr
            << "\n  Requests the line saw since the rough half began (time s, slave, function, address, answered):";
        int shown = 0;
        for (const rig::Frame& frame : simulated.Frames()) {
            const steady_clock::time_point when = simulated.StartTime() + frame.time;
            if (when < roughStart || ++shown > 400)
                continue;
            std::cerr << "\n    " << since(when) << ' ' << frame.Slave() << ' ' << frame.Function() << ' '
                      << frame.Address() << ' '
                      << (frame.reply.isEmpty() ? '-'
                          : frame.WasRefused()  ? 'x'
                                                : '+');
        }
        std::cerr << "\n  The manager's log in the rough half:";
        const QStringList log = test::ReadLines("debug.log");
        for (const QString& entry : log.mid(firstLogLine))
            std::cerr << "\n    " << entry.toStdString();
        std::cerr << '\n';
    }

    /// The first change of a neighbour of the silent unit in the rough half.
    struct NeighbourChange {
        steady_clock::time_point when;
        QString point;
        float value = 0;
    };

    /// Kills Ringhost once, at a random moment, when `killsRinghost`: so some of its lives span a whole round.
    void Rough(bool killsRinghost)
    {
        const TStopwatch stopwatch;
        const double ringhostDies = std::chrono::duration<double>(RoughTime).count() * Random(100) / 100;
        bool ringhostKilled = !killsRinghost;
        // Its session stays, and its polls go on meeting silence until the faults are cleared.
        const int silentLine = Random(DirectLines);
        const int silentSlave = 2 + Random(UnitsPerDirectLine - 1);
        FLines[silentLine].Inject({.kind = rig::Fault::Drop, .count = rig::Fault::Always, .slave = silentSlave});
        const steady_clock::time_point roughStart = steady_clock::now();
        const int firstLogLine = static_cast<int>(test::ReadLines("debug.log").size());
        std::map<int, NeighbourChange> neighbourChanged;
        // A force adds two writes at the head of the queue, and a poll of the forced status, to what the silent unit
        // holds the line for.
        bool silentForced = false;
        while (stopwatch.Seconds() < std::chrono::duration<double>(RoughTime).count() && FManager->IsRunning()) {
            const int action = Random(100);
            if (action < 70) {
                TSoakUnit& unit = AnyUnit();
                const QString& point = Points[Random(2)];
                const float value = NewValue();
                unit.Set(point, value);
                if (unit.row.portNum == silentLine && unit.row.slaveId != silentSlave && !unit.modem)
                    neighbourChanged.try_emplace(unit.row.number, NeighbourChange{steady_clock::now(), point, value});
            } else if (action < 85) {
                InjectFault();
            } else if (action < 90) {
                if (TSoakUnit& unit = AnyUnit(); !IsBeingForced(unit)) {
                    const float value = NewValue();
                    // Its session lapses just then: the force is the first request that the unit refuses.
                    if (unit.hasLogon && Random(3) == 0) {
                        unit.handle.DropLogonAt(rig::at::Point(FirstOutput).forcedStatus);
                        FRefusedForces.emplace_back(&unit, value);
                        ++FLogonsDropped;
                    }
                    FClients[unit.modem ? ClientCount : Random(ClientCount)]->Force(unit.row.number, value);
                    silentForced |= unit.row.portNum == silentLine && unit.row.slaveId == silentSlave && !unit.modem;
                    FForced.emplace_back(&unit, value);
                    ++FForces;
                }
            } else if (action < 93) {
                rig::TSimulatedModem& modem = FModems[Random(ModemLines)];
                if (modem.IsConnected()) {
                    modem.DropCarrier();
                    ++FCarrierDrops;
                }
            } else if (action < 96) {
                auto& client = FClients[Random(static_cast<int>(FClients.size()))];
                TakeEvents();
                const std::vector<TSoakUnit*> units = client->units;
                client->Kill();
                client = std::make_unique<TSoakClient>(units);
                ++FClientKills;
            }
            if (!ringhostKilled && stopwatch.Seconds() >= ringhostDies && FRinghost != 0) {
                ringhostKilled = true;
                MeasureRinghost();
                ::kill(FRinghost, SIGKILL);
                Require(test::WaitFor([&] { return !test::IsAlive(FRinghost); }), "Ringhost dies");
                FRinghost = 0;
                ++FRinghostKills;
            }
            CheckRinghost();
            test::PumpFor(std::chrono::milliseconds(20 + Random(80)));
            TakeEvents();
        }
        JudgeNeighbours(silentLine, silentSlave, silentForced, neighbourChanged, roughStart, firstLogLine);
    }

    /// A neighbour of the silent unit is starved when no client read its new value, and the line
    /// never sent it a request although it had its turn: another unit on the line, the silent one too, had a point
    /// read twice since (the queue is first come first served, and a point is polled again only once its last read
    /// has ended; more frames of one point than one read has tries tell of a second read), or the
    /// line was quiet for it longer than the silent unit's requests can hold it. Each of these holds the line for its
    /// tries, and the unit has one read queued for each polled register: its points and its alarm check. A neighbour
    /// that the line did send requests to, whose reads the half's other faults spoilt, is the lost readings' business.
    void JudgeNeighbours(int silentLine, int silentSlave, bool silentForced,
                         const std::map<int, NeighbourChange>& changes, steady_clock::time_point roughStart,
                         int firstLogLine)
    {
        const manager::TPortSettings line = DirectLine(silentLine);
        const auto perRequest = (line.packetRetries + 1) * (line.packetTimeout + line.retryTimeout);
        const auto heldAtMost = static_cast<int>(Points.size() + 1) * perRequest + PollInterval;
        const steady_clock::time_point end = steady_clock::now();
        const rig::TSimulatedUnit& simulated = FLines[silentLine];
        const std::vector<rig::Frame> frames = simulated.Frames();
        for (const auto& [number, change] : changes) {
            const TSoakUnit& unit = *FByNumber.at(number);
            if (const auto newest = FNewest.find({number, change.point});
                newest != FNewest.end() && newest->second >= change.value)
                continue;
            const steady_clock::time_point changed = change.when;
            // By then its next poll has queued a read of each point, where an earlier one was not still queued.
            const steady_clock::time_point queued = changed + PollInterval;
            std::map<std::pair<int, int>, int> tries;
            bool sent = false;
            // Each may have waited out a time-out of its own.
            int others = 0;
            for (const rig::Frame& frame : frames) {
                const steady_clock::time_point when = simulated.StartTime() + frame.time;
                sent |= when >= changed && frame.Slave() == unit.row.slaveId;
                if (when < queued || frame.Slave() == unit.row.slaveId)
                    continue;
                others += frame.Slave() == silentSlave ? 0 : 1;
                // And the silent unit's force, which is never forced again before it has gone.
                if ((frame.Function() == 3 && IsPointAddress(frame.Address())) ||
                    (frame.Slave() == silentSlave && frame.Function() != 3))
                    ++tries[{frame.Slave(), frame.Function() << 16 | frame.Address()}];
            }
            // One request has its tries at most at a time; more are of one queued after this unit's, or of one of the
            // silent unit's that was never used up. A write that has had them waits at the tail for each try again.
            const bool passed =
                std::ranges::any_of(tries, [&](const auto& point) { return point.second > line.packetRetries + 1; });
            const bool held =
                !silentForced && end - queued > heldAtMost + others * (line.packetTimeout + line.retryTimeout);
            if (sent || (!passed && !held)) {
                std::cerr << "Unit " << number << " (Comm " << silentLine + 1 << " slave " << unit.row.slaveId
                          << ") waited " << std::chrono::duration<double>(end - changed).count()
                          << " s beside silent slave " << silentSlave
                          << (sent ? ": its own requests went" : ": behind the silent unit's requests") << '\n';
                continue;
            }
            std::cerr << "Unit " << number << " was not read beside a silent unit"
                      << (passed ? ", while another was read twice" : ", on a line that was quiet for it") << '\n';
            ExplainStarved(unit, silentSlave, roughStart, changed, firstLogLine);
            ++FStarved;
        }
    }

    static bool IsPointAddress(int address)
    {
        return std::ranges::any_of(Points,
                                   [&](const QString& point) { return TSoakUnit::AddressOf(point) == address; });
    }

    /// Until each client has read `expected` at every point of every unit; then counts what it has not.
    template <typename Expected>
    void AwaitValues(const Expected& expected)
    {
        const auto missing = [&] {
            TakeEvents();
            int count = 0;
            for (auto& client : FClients) {
                for (const TSoakUnit* unit : client->units) {
                    for (const QString& point : Points)
                        count += client->Last(unit->row.number, point) != expected(*unit, point) ? 1 : 0;
                }
            }
            return count;
        };
        if (!test::WaitFor([&] { return missing() == 0 || !FManager->IsRunning(); }, SoundPatience)) {
            for (auto& client : FClients) {
                for (const TSoakUnit* unit : client->units) {
                    for (const QString& point : Points) {
                        if (client->Last(unit->row.number, point) != expected(*unit, point))
                            std::cerr << "Lost reading: client " << client->Pid() << " unit " << unit->row.number << ' '
                                      << point.toStdString() << " has "
                                      << client->Last(unit->row.number, point).value_or(-1) << ", not "
                                      << expected(*unit, point) << " (the unit holds " << unit->Memory(point) << ")\n";
                    }
                }
            }
        }
        FLost += missing();
    }

    void Sound()
    {
        for (rig::TSimulatedUnit& line : FLines)
            line.ClearFaults();
        // Most forces get there now. The manager keeps one whose call was cut off, and writes it in the next call.
        (void)test::WaitFor([&] { return TakeEvents(), FForced.empty(); }, 30s);
        TripAlarm();

        // Clients that saw their unit go subscribe again; a call that was cut off is dialled again by the next one.
        const auto allConnected = [&] {
            TakeEvents();
            bool connected = true;
            for (auto& client : FClients) {
                for (const TSoakUnit* unit : client->units)
                    connected &= client->IsConnected(unit->row.number);
            }
            return connected;
        };
        // A call whose carrier dropped ends its session, and its client hears that it was aborted; below, it
        // subscribes again, which dials again. A unit that stays online without its call was not noticed.
        for (const TSoakUnit& unit : FUnits) {
            TSoakClient& modemClient = *FClients.back();
            if (unit.modem && !unit.modem->IsConnected() &&
                !test::WaitFor([&] { return !modemClient.IsOnline(unit.row.number); }, 30s)) {
                ++FCallsLeftOpen;
                std::cerr << "Unit " << unit.row.number << " stays online without its call\n";
            }
        }

        // A unit whose line was busy connecting another was refused, and stays unconnected with its subscribers. Only
        // its first subscription connects it again, so they all leave it, and then come back.
        const TStopwatch connecting;
        while (!test::WaitFor(allConnected, 3s) && FManager->IsRunning() && connecting.Seconds() < 300) {
            for (const TSoakUnit& unit : FUnits) {
                const int number = unit.row.number;
                std::vector<TSoakClient*> subscribers;
                for (auto& client : FClients) {
                    if (std::ranges::count(client->units, &unit) > 0)
                        subscribers.push_back(client.get());
                }
                if (std::ranges::all_of(subscribers, [&](TSoakClient* client) { return client->IsConnected(number); }))
                    continue;
                for (TSoakClient* client : subscribers)
                    client->Unsubscribe(number);
                (void)test::WaitFor(
                    [&] {
                        TakeEvents();
                        return std::ranges::any_of(
                            subscribers, [&](TSoakClient* client) { return client->HeardDisconnected(number); });
                    },
                    3s);
                for (TSoakClient* client : subscribers)
                    client->Subscribe(number);
            }
        }
        std::cerr << "Connected in " << connecting.Seconds() << " s\n";
        for (auto& client : FClients) {
            for (const TSoakUnit* unit : client->units) {
                if (!client->IsConnected(unit->row.number))
                    std::cerr << "Client " << client->Pid() << " lacks unit " << unit->row.number << '\n';
            }
        }

        AwaitValues([](const TSoakUnit& unit, const QString& point) { return unit.current.at(point); });
        for (TSoakUnit& unit : FUnits) {
            for (const QString& point : Points) {
                // A force that is still on its way would write over it.
                if (point != "O,0,0" || !IsBeingForced(unit))
                    unit.Set(point, NewValue());
            }
        }
        AwaitValues([](const TSoakUnit& unit, const QString& point) { return unit.current.at(point); });
        // A force that has not reached its unit by now, connected on a sound line, was given up by the manager, and a
        // client that was shown it read a value that the unit never held.
        for (const auto& refused : std::exchange(FRefusedForces, {})) {
            if (std::ranges::count(FForced, refused) > 0) {
                std::cerr << "Edit left pending: unit " << refused.first->row.number << " O,0,0 " << refused.second
                          << '\n';
                ++FEditsLeftPending;
            }
        }
        FForcesGivenUp += static_cast<int>(std::exchange(FForced, {}).size());
        std::ranges::for_each(std::exchange(FUndecided, {}), [&](const auto& reading) { Wrong(reading); });

        for (rig::TSimulatedUnit& line : FLines) {
            FTransactions += line.CountFrames();
            line.ClearFrames();
        }
        CheckRinghost();
        MeasureRinghost();
        std::cerr << "Sound again: " << FWrong << " wrong, " << FLost << " lost, " << FCrashes << " crashes, "
                  << FTransactions << " requests\n";
    }

    /// Trips an alarm of the first unit, which Ringhost calls out, and for which the manager starts it again when it
    /// was killed.
    void TripAlarm()
    {
        TSoakUnit& unit = FUnits.front();
        const int alarm = FirstAlarm + FAlarmsTripped++ % (rig::AlarmCount - FirstAlarm);
        const std::size_t mails = FMail.Mails().size();
        unit.handle.Measure(0, 9.5);
        unit.handle.RaiseAlarm(alarm, rig::AlarmStatus::High);
        if (FRinghost == 0) {
            if (test::WaitFor([&] { return (FRinghost = RinghostPid()) != 0; }, SoundPatience)) {
                ++FRinghostRestarts;
            } else {
                std::cerr << "The manager did not start Ringhost again\n";
                ++FCrashes;
            }
        }
        // So that Ringhost has done its call when it is measured, too.
        if (test::WaitFor([&] { return FMail.Mails().size() > mails; }, SoundPatience))
            ++FAlarmMails;
        else
            std::cerr << "The mail of alarm " << alarm << " did not come\n";
        unit.handle.EndAlarm(alarm);
    }

    /// Its growth over each life, from the end of the first sound part that it saw.
    void MeasureRinghost()
    {
        if (FRinghost == 0)
            return;
        const double memory = ResidentMegabytes(FRinghost);
        const int descriptors = OpenDescriptors(FRinghost);
        if (!FRinghostLife || FRinghostLife->pid != FRinghost) {
            FRinghostLife = {FRinghost, memory, descriptors};
        } else if (FRinghostLife->since.Seconds() >= FRinghostLongest.seconds) {
            FRinghostLongest = {FRinghostLife->since.Seconds(), memory - FRinghostLife->memory,
                                descriptors - FRinghostLife->descriptors};
        }
    }

    std::mt19937 FRandom{std::random_device{}()};
    rig::TMailServer FMail;
    std::deque<rig::TSimulatedUnit> FLines;
    std::deque<rig::TSimulatedModem> FModems;
    std::deque<TSoakUnit> FUnits;
    std::map<int, TSoakUnit*> FByNumber;
    std::optional<test::TProcess> FManager;
    std::vector<std::unique_ptr<TSoakClient>> FClients;
    std::vector<std::pair<TSoakUnit*, float>> FForced;
    /// Forces that went to a unit that had just dropped its logon.
    std::vector<std::pair<TSoakUnit*, float>> FRefusedForces;
    /// Readings of values that are being forced.
    std::vector<TSoakClient::Reading> FUndecided;
    int FRinghost = 0;
    int FLastValue = 1000;
    int FWrong = 0;
    int FStale = 0;
    int FBlank = 0;
    int FLost = 0;
    int FStarved = 0;
    /// The faults of the rough halves, by line.
    struct Armed {
        steady_clock::time_point when;
        int line = 0;
        rig::Fault fault;
    };
    std::vector<Armed> FArmed;
    /// When a client last read a value of each unit.
    std::map<int, steady_clock::time_point> FHeard;
    /// The newest value that any client read at each unit and point. A subscription is shown what the unit's map
    /// holds, so a client that starts again hears of a unit that nobody read.
    std::map<std::pair<int, QString>, float> FNewest;
    int FCrashes = 0;
    int FTransactions = 0;
    int FFaultsArmed = 0;
    int FCarrierDrops = 0;
    int FForces = 0;
    int FForcesGivenUp = 0;
    int FLogonsDropped = 0;
    int FEditsLeftPending = 0;
    int FCallsLeftOpen = 0;
    int FUnnamed = 0;
    int FClientKills = 0;
    int FRinghostKills = 0;
    int FRinghostRestarts = 0;
    int FAlarmsTripped = 0;
    int FAlarmMails = 0;
    struct RinghostLife {
        int pid = 0;
        double memory = 0;
        int descriptors = 0;
        TStopwatch since;
    };
    std::optional<RinghostLife> FRinghostLife;
    struct {
        double seconds = 0;
        double memory = 0;
        int descriptors = 0;
    } FRinghostLongest;
};

} // namespace

TELVO_BENCHMARK(Soak)
{
    const int minutes = qEnvironmentVariableIntValue("TELVO_SOAK_MINUTES");
    TSoak soak;
    soak.Run(std::chrono::minutes(minutes > 0 ? minutes : 3));
}

} // namespace telvo::bench
