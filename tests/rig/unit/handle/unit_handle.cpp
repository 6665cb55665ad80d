#include "tests/rig/unit/handle/unit_handle.h"

#include "tests/rig/unit/handle/control_channel.h"
#include "tests/rig/unit/model/big_endian.h"

#include <bit>
#include <utility>

namespace telvo::rig {
namespace {

template <typename... Numbers>
QString Line(const char* command, Numbers... numbers)
{
    return (QString(command) + ... + (' ' + QString::number(static_cast<qint64>(numbers))));
}

QString WithBytes(const QString& command, const QByteArray& bytes)
{
    return command + ' ' + (bytes.isEmpty() ? "-" : bytes.toHex());
}

} // namespace

TUnitHandle::TUnitHandle(std::shared_ptr<TControlChannel> channel, int index)
    : FChannel(std::move(channel)), FIndex(index)
{
}

QByteArray TUnitHandle::Ask(const QString& command) const
{
    return FChannel->Ask(QString("@%1 ").arg(FIndex) + command);
}

QByteArray TUnitHandle::Bytes(int address, int count) const
{
    return QByteArray::fromHex(Ask(Line("get", address, count)));
}

int TUnitHandle::Byte(int address) const
{
    return ByteAt(Bytes(address, 1), 0);
}

int TUnitHandle::Word(int address) const
{
    return WordAt(Bytes(address, 2), 0);
}

std::uint32_t TUnitHandle::Long(int address) const
{
    return LongAt(Bytes(address, 4), 0);
}

float TUnitHandle::Float(int address) const
{
    return std::bit_cast<float>(Long(address));
}

QString TUnitHandle::Text(int address, int size) const
{
    return QString::fromLatin1(Bytes(address, size).constData());
}

void TUnitHandle::SetBytes(int address, const QByteArray& bytes)
{
    Ask(WithBytes(Line("set", address), bytes));
}

void TUnitHandle::SetByte(int address, int value)
{
    SetBytes(address, AsBytes({value}));
}

void TUnitHandle::SetWord(int address, int value)
{
    SetBytes(address, AsWord(value));
}

void TUnitHandle::SetLong(int address, std::uint32_t value)
{
    SetBytes(address, AsLong(value));
}

void TUnitHandle::SetFloat(int address, float value)
{
    SetBytes(address, AsFloat(value));
}

void TUnitHandle::SetText(int address, int size, const QString& text)
{
    SetBytes(address, text.toLatin1().leftJustified(size, '\0', true));
}

void TUnitHandle::Write(int address, const QByteArray& bytes)
{
    Ask(WithBytes(Line("write", address), bytes));
}

void TUnitHandle::SetIdentity(int family, int model)
{
    Ask(Line("identity", family, model));
}

void TUnitHandle::SetVersions(float communications, float control)
{
    SetFloat(at::CommVersion, communications);
    SetFloat(at::ControlVersion, control);
}

void TUnitHandle::RunClock(bool on)
{
    Ask(Line("run-clock", on));
}

void TUnitHandle::AddUser(int number, const QString& name, const QString& password, int level)
{
    const at::User user(number);
    SetText(user.name, at::LogonTextSize, name);
    SetText(user.password, at::LogonTextSize, password);
    SetWord(user.level, level);
    SetByte(at::PasswordsEnabled, 1);
}

void TUnitHandle::AcceptBlankUser(int level)
{
    Ask(Line("blank-user", level));
}

void TUnitHandle::DropLogon()
{
    Ask("drop-logon");
}

void TUnitHandle::DropLogonAt(int address)
{
    Ask(Line("drop-logon-at", address));
}

void TUnitHandle::Measure(int point, float value)
{
    Ask(Line("measure", point) + ' ' + QString::number(value, 'g', 9));
}

void TUnitHandle::RaiseAlarm(int alarm, AlarmStatus status)
{
    Ask(Line("condition", alarm, status));
}

void TUnitHandle::EndAlarm(int alarm)
{
    Ask(Line("condition", alarm, AlarmStatus::Okay));
}

void TUnitHandle::SetAlarm(int alarm, AlarmState state, AlarmStatus status)
{
    Ask(Line("alarm", alarm, state, status));
}

AlarmState TUnitHandle::StateOfAlarm(int alarm) const
{
    return static_cast<AlarmState>(Byte(at::Alarm(alarm).state));
}

void TUnitHandle::MonitorAlarms(bool on)
{
    Ask(Line("monitor", on));
}

void TUnitHandle::SetLoggedPoints(const QStringList& points)
{
    Ask("logged-points " + points.join(' '));
}

void TUnitHandle::AppendRecords(const std::vector<LogRecord>& records)
{
    QByteArray bytes;
    for (const LogRecord& record : records) {
        bytes += AsLong(record.time);
        for (const float value : record.values)
            bytes += AsFloat(value);
    }
    Ask(WithBytes("records", bytes));
}

void TUnitHandle::SetValidPackets(int count)
{
    Ask(Line("valid-packets", count));
}

void TUnitHandle::AppendEvent(std::uint32_t time, int code, int subCode)
{
    AppendEvents(AsLong(time) + AsBytes({code, subCode}));
}

void TUnitHandle::AppendEvents(const QByteArray& entries)
{
    Ask(WithBytes("events", entries));
}

QByteArray TUnitHandle::Uploaded(Upload kind) const
{
    return QByteArray::fromHex(Ask(Line("uploaded", kind)));
}

void TUnitHandle::Install(Upload kind, const QByteArray& content)
{
    Ask(WithBytes(Line("install", kind), content));
}

void TUnitHandle::SetCompileResult(int code, int line)
{
    Ask(Line("compile-result", code, line));
}

void TUnitHandle::SetRunResult(int code, int line)
{
    Ask(Line("run-result", code, line));
}

void TUnitHandle::HoldCProgram(bool held)
{
    Ask(Line("hold-c", held));
}

QString TUnitHandle::LadderFault() const
{
    return Ask("ladder-fault");
}

} // namespace telvo::rig
