#include "tests/rig/unit/model/unit.h"

#include "tests/rig/unit/model/big_endian.h"

namespace telvo::rig {
namespace {

constexpr int MaxRegisterBytes = 240;
constexpr int ReferenceType = 6;
constexpr int FileHeaderSize = 7;

enum Command { ResetControl = 1, ResetHardware = 2, FactoryReset = 3, EndSession = 170, AcknowledgeFirstAlarm = 192 };

void Require(bool condition, ExceptionCode otherwise)
{
    if (!condition)
        throw Refusal{otherwise};
}

/// What the hardware says of itself.
void DescribeHardware(TUnitMemory& memory)
{
    enum PointType { Closure = 2, RelayOutput = 13 };
    memory.SetFloat(at::CommVersion, 4.30F);
    memory.SetFloat(at::ControlVersion, 4.10F);
    memory.SetFloat(at::CommBootVersion, 1);
    memory.SetFloat(at::ControlBootVersion, 1);
    memory.SetWord(at::ControlSwitch, 1);
    for (int point = 0; point < PointCount; ++point) {
        const bool input = point < 16;
        const bool output = !input && point < 24;
        const QString source = input ? "I" : output ? "O" : "-";
        const QString name =
            QString("%1,%2,%3").arg(source).arg(input ? 0 : point / 8 - 2).arg(point % (input ? 16 : 8));
        memory.SetLong(at::Point(point).location, PointCode(name.toLatin1()));
        memory.SetWord(at::Point(point).type, input ? Closure : output ? RelayOutput : 0);
    }
}

} // namespace

TUnitModel::TUnitModel(int slave)
{
    ResetToFactory();
    if (slave == NewUnitAddress)
        return;
    memory.SetByte(at::SlaveAddress, slave);
    memory.SetText(at::UnitId, at::UnitIdSize, "SIM-" + QByteArray::number(slave));
    memory.SetText(at::UnitName, at::NameSize, "Unit " + QByteArray::number(slave));
    clock.SetToLocalTime();
}

bool TUnitModel::ListensTo(int slave) const
{
    const int own = memory.Byte(at::SlaveAddress);
    return slave == own || (slave == 0 && own != NewUnitAddress);
}

QByteArray TUnitModel::Answer(const Frame& request)
{
    try {
        return Serve(request);
    } catch (const Refusal& refusal) {
        return ExceptionReply(request, refusal.code);
    }
}

void TUnitModel::Tick(std::chrono::milliseconds elapsed)
{
    clock.Tick(elapsed);
    ladder.Tick(elapsed);
    cProgram.Tick(elapsed);
    alarms.Tick();
    if (clock.IsRunning())
        dataLog.SampleIfDue(clock.Now());
}

void TUnitModel::Write(int address, const QByteArray& bytes)
{
    memory.SetBytes(address, bytes);
    const Written written{address, bytes.size()};
    logon.OnWritten(written);
    points.OnWritten(written);
    dataLog.OnWritten(written);
    cProgram.OnWritten(written);
    ladder.OnWritten(written);
    alarms.Summarise();
    if (written.Covers(at::RealTimeClock))
        clock.Set(clock.Now());
    if (written.Covers(at::Command))
        Obey(memory.Byte(at::Command));
    // However short a pulse, the program sees it.
    ladder.Scan();
}

void TUnitModel::Store(int address, const QByteArray& bytes)
{
    memory.SetBytes(address, bytes);
    points.OnStored({address, bytes.size()});
    alarms.Summarise();
    ladder.Scan();
}

void TUnitModel::Install(Upload kind, const QByteArray& content)
{
    uploaded[kind] = content;
    if (kind == Upload::CSource)
        cProgram.Load(content);
    else if (kind == Upload::LadderImage)
        ladder.Load(content);
}

QByteArray TUnitModel::Serve(const Frame& request)
{
    logon.Arrived(request);
    Require(logon.Permits(request), IllegalFunction);
    if (request.Function() == ReportSlaveId)
        return AsBytes({memory.Byte(at::SlaveAddress), ReportSlaveId, 3, family, 0, model});
    if (request.File() != Any)
        return ServeFile(request);
    Require(request.Address() != Any, IllegalFunction);
    return ServeRegisters(request);
}

QByteArray TUnitModel::ServeRegisters(const Frame& request)
{
    const int size = request.Size();
    Require(size > 0 && size <= MaxRegisterBytes, IllegalValue);
    Require(TUnitMemory::IsMapped(request.Address(), size), IllegalAddress);
    if (request.Function() == ReadRegisters)
        return AsBytes({request.Slave(), ReadRegisters, size}) + memory.Bytes(request.Address(), size);
    Require(request.Data().size() == size, IllegalValue);
    Write(request.Address(), request.Data());
    // The echo of function 6, or the address and quantity of function 16.
    return request.request.left(6);
}

QByteArray TUnitModel::ServeFile(const Frame& request)
{
    const int size = request.Size();
    const bool reading = request.Function() == ReadFileRecord;
    Require(size <= PacketSize && ByteAt(request.request, 2) == FileHeaderSize + (reading ? 0 : size), IllegalValue);
    Require(ByteAt(request.request, 3) == ReferenceType, IllegalAddress);
    if (reading) {
        return AsBytes({request.Slave(), ReadFileRecord, size + 2, size + 1, ReferenceType}) +
               ReadRecord(request.File(), request.Record(), size);
    }
    if (const auto complete = FUploads.Take(request.File(), request.Record(), request.Data()))
        Install(complete->kind, complete->content);
    return request.request.chopped(2);
}

QByteArray TUnitModel::ReadRecord(int file, int record, int size)
{
    for (const auto& packet :
         {dataLog.Read(file, record, size), events.Read(file, record, size), cProgram.Read(file, record, size)}) {
        if (packet)
            return *packet;
    }
    throw Refusal{IllegalAddress};
}

void TUnitModel::Obey(int command)
{
    memory.SetByte(at::Command, 0);
    if (command >= AcknowledgeFirstAlarm)
        alarms.Acknowledge(command - AcknowledgeFirstAlarm);
    if (command == ResetControl || command == ResetHardware)
        memory.Increment(at::ControlResets);
    if (command == ResetHardware)
        memory.Increment(at::CommResets);
    if (command == EndSession || command == ResetHardware)
        logon.LogOff();
    if (command == FactoryReset)
        ResetToFactory();
}

void TUnitModel::ResetToFactory()
{
    memory.Clear();
    points.OnStored({0, TUnitMemory::Size});
    DescribeHardware(memory);
    memory.SetByte(at::SlaveAddress, NewUnitAddress);
    clock.Set(0);
    logon.LogOff();
    events.Clear();
    dataLog.Clear();
    cProgram.Erase();
    ladder.Load({});
}

} // namespace telvo::rig
