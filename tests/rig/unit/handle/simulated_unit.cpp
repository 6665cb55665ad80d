#include "tests/rig/unit/handle/simulated_unit.h"

#include "platform/core/result.h"
#include "tests/rig/unit/handle/control_channel.h"
#include "tests/support/wait.h"

namespace telvo::rig {
namespace {

QStringList ArgumentsFor(const UnitOptions& options)
{
    QStringList arguments{"--slave", QString::number(options.slave), "--com", QString::number(options.com)};
    if (options.withSignals)
        arguments << "--signals";
    if (options.demo)
        arguments << "--demo";
    return arguments;
}

QString Words(const FrameFilter& filter)
{
    return QString(" slave %1 function %2 address %3 file %4 record %5")
        .arg(filter.slave)
        .arg(filter.function)
        .arg(filter.address)
        .arg(filter.file)
        .arg(filter.record);
}

} // namespace

TSimulatedUnit::TSimulatedUnit(const UnitOptions& options)
    : TUnitHandle(std::make_shared<TControlChannel>(ArgumentsFor(options)), 0)
{
}

QString TSimulatedUnit::Path() const
{
    return FChannel->Path();
}

QString TSimulatedUnit::SocketName() const
{
    return FChannel->SocketName();
}

void TSimulatedUnit::Attach(const QString& device)
{
    Ask("attach " + device);
}

void TSimulatedUnit::Detach()
{
    Ask("detach");
}

void TSimulatedUnit::Kill()
{
    FChannel->Process().Kill();
}

TUnitHandle TSimulatedUnit::AddUnit(int slave)
{
    return {FChannel, Ask(QString("add-unit %1").arg(slave)).toInt()};
}

void TSimulatedUnit::Inject(const Fault& fault)
{
    Ask(QString("fault %1 value %2 skip %3 every %4 count %5")
            .arg(FaultNames.at(fault.kind))
            .arg(fault.value)
            .arg(fault.skip)
            .arg(fault.every)
            .arg(fault.count) +
        Words(fault.Filter()));
}

void TSimulatedUnit::ClearFaults()
{
    Ask("clear-faults");
}

std::array<int, FaultNames.size()> TSimulatedUnit::Struck() const
{
    std::array<int, FaultNames.size()> struck{};
    const QByteArrayList counts = Ask("struck").split(' ');
    for (std::size_t kind = 0; kind < struck.size(); ++kind)
        struck[kind] = counts.value(static_cast<qsizetype>(kind)).toInt();
    return struck;
}

void TSimulatedUnit::SetSilent(bool silent)
{
    Ask(QString("silent %1").arg(silent));
}

void TSimulatedUnit::SetBaudRate(int baudRate)
{
    Ask(QString("baud %1").arg(baudRate));
}

void TSimulatedUnit::SetLatency(std::chrono::milliseconds latency)
{
    Ask(QString("latency %1").arg(latency.count()));
}

void TSimulatedUnit::Send(const QByteArray& bytes)
{
    Ask("send " + bytes.toHex());
}

void TSimulatedUnit::PrepareMailCall(const MailCall& call)
{
    const auto word = [](const QByteArray& bytes) -> QString { return bytes.isEmpty() ? "-" : bytes.toHex(); };
    QString command = QString("mail-call %1 %2 %3 %4 %5")
                          .arg(word(call.login), word(call.password))
                          .arg(call.wrongAnswer)
                          .arg(call.badChecksums)
                          .arg(call.withoutEot);
    for (const MailCall::Mail& mail : call.mails)
        command += ' ' + word(mail.header) + ' ' + word(mail.body);
    Ask(command);
}

void TSimulatedUnit::UseRadio(const Radio& radio)
{
    Ask(QString("radio %1 %2").arg(radio.ctsDelay.count()).arg(radio.echo));
}

void TSimulatedUnit::SetChannelBusy(bool busy)
{
    Ask(QString("channel-busy %1").arg(busy));
}

std::chrono::steady_clock::time_point TSimulatedUnit::StartTime() const
{
    using std::chrono::steady_clock;
    return steady_clock::time_point(steady_clock::duration(Ask("start-time").toLongLong()));
}

int TSimulatedUnit::RtsRises() const
{
    return Ask("rts-rises").toInt();
}

std::vector<Frame> TSimulatedUnit::Frames(const FrameFilter& filter) const
{
    std::vector<Frame> frames;
    for (const QByteArray& entry : Ask("frames" + Words(filter)).split(' ')) {
        if (!entry.isEmpty())
            frames.push_back(Frame::FromText(entry));
    }
    return frames;
}

int TSimulatedUnit::CountFrames(const FrameFilter& filter) const
{
    return Ask("count-frames" + Words(filter)).toInt();
}

std::vector<Frame> TSimulatedUnit::WaitForFrames(int count, const FrameFilter& filter) const
{
    if (!test::WaitFor([&] { return CountFrames(filter) >= count; }))
        throw Exception(QString("The unit saw %1 of %2 frames with").arg(CountFrames(filter)).arg(count) +
                        Words(filter));
    return Frames(filter);
}

void TSimulatedUnit::ClearFrames()
{
    Ask("clear-frames");
}

} // namespace telvo::rig
