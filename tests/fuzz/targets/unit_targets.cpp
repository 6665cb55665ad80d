#include "manager/link/port/transactions.h"
#include "manager/services/logs/core/data_log.h"
#include "manager/services/logs/core/event_log.h"
#include "tests/fuzz/targets/fuzz_line.h"
#include "tests/fuzz/targets/targets.h"

#include <algorithm>

namespace telvo::fuzz {
namespace {

using namespace manager;

constexpr int Slave = 9;

/// Hands a register's requests to the port's queues, made as the port makes them.
class TPortQueue : public TRequestQueue {
public:
    explicit TPortQueue(TRequestQueues& queues) : FQueues(queues) {}

    bool QueueRead(const RegisterTarget& target, ReadKind kind) override
    {
        return FQueues.AddRead(Made({.frame = modbus::ReadRequest(target.slaveAddress, target.address, target.length),
                                     .unit = target.unit,
                                     .registerIndex = target.index,
                                     .background = kind == ReadKind::Background}),
                               kind == ReadKind::Urgent);
    }
    bool QueueWrite(const RegisterTarget& target, ByteSpan value, bool writeWasPending) override
    {
        return FQueues.AddWrite(Made({.frame = modbus::WriteRequest(target.slaveAddress, target.address, value),
                                      .unit = target.unit,
                                      .registerIndex = target.index}),
                                writeWasPending);
    }

private:
    static PRequest Made(TModbusRequest request) { return std::make_shared<TModbusRequest>(std::move(request)); }

    TRequestQueues& FQueues;
};

/// The replies, each given a good CRC in place of its last two bytes.
QByteArray WithGoodCrcs(QByteArrayView bytes)
{
    QByteArray replies;
    while (!bytes.isEmpty()) {
        const qsizetype size = std::clamp<qsizetype>(modbus::ExpectedReplySize(bytes) - 2, 1, bytes.size());
        replies += modbus::WithCrc(bytes.first(size).toByteArray());
        bytes = bytes.sliced(size);
    }
    return replies;
}

/// One unit on one port, for every input, since a unit's map is slow to make.
struct TPortWithUnit {
    TPortWithUnit()
    {
        unit->SetPortIndex(0);
        unit->SetSlaveAddress(Slave);
        unit->SetState(UnitState::Online);
    }

    /// Drops what is left, as a closing port does.
    void Purge()
    {
        for (const Queue queue : {Queue::Background, Queue::Normal, Queue::HighPriority, Queue::InFlight}) {
            for (const PRequest& request : queues.RemoveIf(queue, [](const TModbusRequest&) { return true; })) {
                if (request->IsRead())
                    request->Register().ReadDropped(request->Kind());
            }
        }
    }

    TRequestQueues queues;
    TPortQueue port{queues};
    POnlineUnit unit = TUnitEntry::Create(7, {&port});
};

} // namespace

/// The first byte chooses the request (its low three bits), a full-duplex burst of it and a read of the next
/// register (0x40), and good CRCs (0x80); the next two bytes the register. The rest is what the unit sends back,
/// which the port's own transactions frame, check and apply to the register, or to the file request.
void FuzzModbusReply(QByteArrayView input)
{
    if (input.size() < 3)
        return;
    const int kind = (input[0] & 7) % 5;
    const bool burst = (input[0] & 0x40) != 0;
    const QByteArray replies = (input[0] & 0x80) != 0 ? WithGoodCrcs(input.sliced(3)) : input.sliced(3).toByteArray();
    for (qsizetype length = 0; length <= replies.size(); ++length) {
        const qsizetype expected = modbus::ExpectedReplySize(QByteArrayView(replies).first(length));
        FuzzCheck(expected >= 0 && expected <= modbus::MaxFrameSize, "a reply's expected size is a frame's");
    }

    const TLeapingClock clock;
    TFuzzLine line(replies);
    const TPortSettings settings{.packetTimeout = std::chrono::milliseconds(1000),
                                 .packetRetries = 0,
                                 .retryTimeout = {},
                                 .asynchronous = burst,
                                 .burstRate = modbus::MaxFrameSize};
    TPortMonitor monitor;
    TMessageQueue portMessages;
    static TPortWithUnit shared;
    TRequestQueues& queues = shared.queues;
    const POnlineUnit& unit = shared.unit;
    TFrameLine frameLine(line, settings, monitor);
    TTransactions transactions(queues, frameLine, settings, monitor, portMessages);
    TRegClass& target =
        unit->Map()[(static_cast<std::uint8_t>(input[1]) << 8 | static_cast<std::uint8_t>(input[2])) % reg::Count];
    const int file = target.Address() % 16;
    switch (kind) {
    case 0:
        target.QueueRead();
        break;
    case 1:
        target.SetBytes(Bytes(target.Length(), 1));
        break;
    case 2:
        queues.AddFileRequest(std::make_shared<TModbusRequest>(TModbusRequest{
            .frame = modbus::FileReadRequest(Slave, file, target.Index(), modbus::MaxRecordSize), .unit = unit}));
        break;
    case 3:
        queues.AddFileRequest(std::make_shared<TModbusRequest>(TModbusRequest{
            .frame = modbus::FileWriteRequest(Slave, file, target.Index(), QByteArray(8, '\x02')), .unit = unit}));
        break;
    default:
        transactions.ReportSlaveId(Slave);
        return;
    }
    if (burst)
        unit->Map()[(target.Index() + 1) % reg::Count].QueueRead();

    transactions.RunNext();
    if (!burst && kind == 0)
        FuzzCheck(!target.ReadQueued(), "a read is answered, refused or dropped");
    target.AsString();
    target.AsInteger();
    target.AsFloat();
    shared.Purge();
}

/// The first byte chooses the log and the second the number of points or the decimals; the rest is as downloaded.
void FuzzLogStream(QByteArrayView input)
{
    if (input.size() < 2)
        return;
    const QByteArray stream = input.sliced(2).toByteArray();
    const int parameter = static_cast<std::uint8_t>(input[1]);
    switch (static_cast<std::uint8_t>(input[0]) % 3) {
    case 0: {
        const std::vector<DataLogRecord> records = DecodeDataLog(stream, parameter, parameter % 8);
        FuzzCheck(std::ssize(records) <= stream.size() + 1, "a data log has no more records than bytes");
        break;
    }
    case 1: {
        // The texts of the events come from the unit's registers, which here hold nothing yet.
        static const POnlineUnit unit = TUnitEntry::Create(7, {});
        manager::DecodeEventLog(stream, unit->Map());
        break;
    }
    default:
        FuzzCheck(ValidPackets(stream, parameter) <= parameter, "no more valid packets than packets");
        break;
    }
}

} // namespace telvo::fuzz
