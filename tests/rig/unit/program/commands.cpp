#include "tests/rig/unit/program/commands.h"

#include "tests/rig/unit/program/station.h"

#include <QByteArrayList>

#include <algorithm>
#include <climits>
#include <map>
#include <stdexcept>
#include <utility>

namespace telvo::rig {
namespace {

[[noreturn]] void Reject(const QByteArray& reason)
{
    throw std::invalid_argument(reason.toStdString());
}

/// A command being carried out. Each call for an argument takes the next word.
struct Call {
    TStation& station;
    TUnitModel& unit;
    QByteArrayList words;
    QByteArray answer;

    QByteArray Word()
    {
        if (words.isEmpty())
            Reject("an argument is missing");
        return words.takeFirst();
    }

    int Number(int lowest = 0, int highest = INT_MAX)
    {
        const QByteArray word = Word();
        bool valid = false;
        const int number = word.toInt(&valid, word.startsWith("0x") ? 16 : 10);
        if (!valid || number < lowest || number > highest)
            Reject("not a number in range: " + word);
        return number;
    }

    float Real()
    {
        const QByteArray word = Word();
        bool valid = false;
        const float number = word.toFloat(&valid);
        if (!valid)
            Reject("not a number: " + word);
        return number;
    }

    /// In hexadecimal, or "-" for none.
    QByteArray Bytes()
    {
        const QByteArray word = Word();
        const QByteArray bytes = QByteArray::fromHex(word);
        if (word != "-" && bytes.size() * 2 != word.size())
            Reject("not bytes in hexadecimal: " + word.left(40));
        return bytes;
    }

    bool Flag() { return Number(0, 1) != 0; }
    int Address() { return Number(0, TUnitMemory::Size - 1); }
    int Alarm() { return Number(0, AlarmCount - 1); }
    AlarmStatus Status() { return static_cast<AlarmStatus>(Number(0, 255)); }

    Upload UploadKind()
    {
        const auto kind = static_cast<Upload>(Number());
        if (std::ranges::count(UploadKinds, kind) == 0)
            Reject("no upload starts in that file");
        return kind;
    }

    /// Takes the remaining words, as pairs of a field's name and its value.
    Fault FaultFields()
    {
        static const std::map<QByteArray, int Fault::*> fields = {
            {"value", &Fault::value},     {"skip", &Fault::skip},   {"every", &Fault::every},
            {"count", &Fault::count},     {"slave", &Fault::slave}, {"function", &Fault::function},
            {"address", &Fault::address}, {"file", &Fault::file},   {"record", &Fault::record}};
        Fault fault;
        while (!words.isEmpty()) {
            const QByteArray name = Word();
            if (!fields.contains(name))
                Reject("no such field: " + name);
            fault.*fields.at(name) = Number(name == "every" ? 1 : Any);
        }
        return fault;
    }
};

void Get(Call& call)
{
    const int address = call.Address();
    call.answer = call.unit.memory.Bytes(address, call.Number()).toHex();
}

template <void (TUnitModel::*Change)(int, const QByteArray&)>
void ChangeMemory(Call& call)
{
    const int address = call.Address();
    (call.unit.*Change)(address, call.Bytes());
}

void SetIdentity(Call& call)
{
    call.unit.family = call.Number(0, 255);
    call.unit.model = call.Number(0, 255);
}

void Measure(Call& call)
{
    const int point = call.Number(0, PointCount - 1);
    call.unit.points.Measure(point, call.Real());
    call.unit.ladder.Scan();
    call.unit.alarms.Tick();
}

void SetCondition(Call& call)
{
    const int alarm = call.Alarm();
    call.unit.alarms.SetCondition(alarm, call.Status());
}

void SetAlarm(Call& call)
{
    const int alarm = call.Alarm();
    const auto state = static_cast<AlarmState>(call.Number(0, 255));
    call.unit.alarms.Set(alarm, state, call.Status());
}

void Install(Call& call)
{
    const Upload kind = call.UploadKind();
    call.unit.Install(kind, call.Bytes());
}

void AddUnit(Call& call)
{
    call.station.units.emplace_back(call.Number(1, NewUnitAddress));
    call.answer = QByteArray::number(call.station.units.size() - 1);
}

void InjectFault(Call& call)
{
    const QByteArray name = call.Word();
    const auto kind = std::find(FaultNames.begin(), FaultNames.end(), name);
    if (kind == FaultNames.end())
        Reject("no such fault: " + name);
    Fault fault = call.FaultFields();
    fault.kind = static_cast<Fault::Kind>(kind - FaultNames.begin());
    call.station.Inject(fault);
}

void TellStruck(Call& call)
{
    for (const int count : call.station.Struck())
        call.answer += QByteArray::number(count) + ' ';
    call.answer.chop(1);
}

void UseRadio(Call& call)
{
    const std::chrono::milliseconds ctsDelay(call.Number(-1));
    call.station.wire.UseRadio(ctsDelay, call.Flag());
}

void PrepareMailCall(Call& call)
{
    MailCall plan{{}, call.Bytes(), call.Bytes(), call.Flag(), call.Number(), call.Flag()};
    while (!call.words.isEmpty())
        plan.mails.push_back({call.Bytes(), call.Bytes()});
    call.station.mailCaller.emplace(plan);
}

void TellStartTime(Call& call)
{
    call.answer = QByteArray::number(qint64{call.station.StartTime().time_since_epoch().count()});
}

void ListFrames(Call& call)
{
    const FrameFilter filter = call.FaultFields().Filter();
    for (const Frame& frame : call.station.frames) {
        if (filter.Matches(frame))
            call.answer += frame.Text() + ' ';
    }
}

void CountFrames(Call& call)
{
    const FrameFilter filter = call.FaultFields().Filter();
    const auto matches = [&](const Frame& frame) { return filter.Matches(frame); };
    call.answer = QByteArray::number(std::ranges::count_if(call.station.frames, matches));
}

// clang-format off
const std::map<QByteArray, void (*)(Call&)> Commands = {
    {"get",            Get},
    {"set",            ChangeMemory<&TUnitModel::Store>},
    {"write",          ChangeMemory<&TUnitModel::Write>},
    {"identity",       SetIdentity},
    {"run-clock",      [](Call& c) { c.unit.clock.Run(c.Flag()); }},
    {"blank-user",     [](Call& c) { c.unit.logon.SetBlankUserLevel(c.Number(0, 255)); }},
    {"drop-logon",     [](Call& c) { c.unit.logon.LogOff(); }},
    {"drop-logon-at",  [](Call& c) { c.unit.logon.LogOffBefore(c.Address()); }},
    {"measure",        Measure},
    {"condition",      SetCondition},
    {"alarm",          SetAlarm},
    {"monitor",        [](Call& c) { c.unit.alarms.Monitor(c.Flag()); }},
    {"logged-points",  [](Call& c) { c.unit.dataLog.SetPoints(std::exchange(c.words, {})); }},
    {"records",        [](Call& c) { c.unit.dataLog.AppendRecords(c.Bytes()); }},
    {"valid-packets",  [](Call& c) { c.unit.dataLog.SetValidPackets(c.Number()); }},
    {"events",         [](Call& c) { c.unit.events.AppendEntries(c.Bytes()); }},
    {"uploaded",       [](Call& c) { c.answer = c.unit.uploaded[c.UploadKind()].toHex(); }},
    {"install",        Install},
    {"compile-result", [](Call& c) { c.unit.cProgram.SetCompileOutcome({c.Number(), c.Number()}); }},
    {"run-result",     [](Call& c) { c.unit.cProgram.SetRunOutcome({c.Number(), c.Number()}); }},
    {"hold-c",         [](Call& c) { c.unit.cProgram.Hold(c.Flag()); }},
    {"ladder-fault",   [](Call& c) { c.answer = c.unit.ladder.Fault(); }},

    {"add-unit",       AddUnit},
    {"attach",         [](Call& c) { c.station.wire.Attach(std::exchange(c.words, {}).join(' ')); }},
    {"detach",         [](Call& c) { c.station.wire.Detach(); }},
    {"fault",          InjectFault},
    {"clear-faults",   [](Call& c) { c.station.ClearFaults(); }},
    {"struck",         TellStruck},
    {"silent",         [](Call& c) { c.station.silent = c.Flag(); }},
    {"baud",           [](Call& c) { c.station.wire.SetBaudRate(c.Number()); }},
    {"latency",        [](Call& c) { c.station.wire.SetLatency(std::chrono::milliseconds(c.Number())); }},
    {"send",           [](Call& c) { c.station.wire.Send(c.Bytes(), std::chrono::steady_clock::now()); }},
    {"mail-call",      PrepareMailCall},
    {"radio",          UseRadio},
    {"channel-busy",   [](Call& c) { c.station.wire.SetChannelBusy(c.Flag()); }},
    {"rts-rises",      [](Call& c) { c.answer = QByteArray::number(c.station.wire.Terminal().RtsRises()); }},
    {"start-time",     TellStartTime},
    {"frames",         ListFrames},
    {"count-frames",   CountFrames},
    {"clear-frames",   [](Call& c) { c.station.frames.clear(); }},
};
// clang-format on

TUnitModel& TakeUnit(TStation& station, QByteArrayList& words)
{
    if (!words.first().startsWith('@'))
        return station.units.front();
    bool valid = false;
    const unsigned index = words.takeFirst().mid(1).toUInt(&valid);
    if (!valid || index >= station.units.size())
        Reject("no such unit");
    return station.units[index];
}

} // namespace

QByteArray Execute(TStation& station, const QByteArray& line)
{
    try {
        QByteArrayList words = line.simplified().split(' ');
        TUnitModel& unit = TakeUnit(station, words);
        Call call{station, unit, words};
        const QByteArray name = call.Word();
        if (!Commands.contains(name))
            Reject("no such command: " + name);
        Commands.at(name)(call);
        return ("ok " + call.answer).trimmed();
    } catch (const std::exception& error) {
        return "error " + QByteArray(error.what()).simplified();
    }
}

} // namespace telvo::rig
