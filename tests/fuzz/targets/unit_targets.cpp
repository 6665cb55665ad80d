#include "manager/link/port/frames.h"
#include "manager/link/registers/unit_entry.h"
#include "manager/services/logs/core/data_log.h"
#include "manager/services/logs/core/event_log.h"
#include "tests/fuzz/targets/targets.h"

namespace telvo::fuzz {
namespace {

using namespace manager;

/// A port that forgets what it is given.
class TSilentQueue : public TRequestQueue {
public:
    bool QueueRead(const RegisterTarget&, ReadKind) override { return false; }
    bool QueueWrite(const RegisterTarget&, ByteSpan, bool) override { return false; }
};

constexpr int Slave = 9;

TTelvoMap& Map()
{
    static TSilentQueue queue;
    static const POnlineUnit unit = [] {
        POnlineUnit entry = TUnitEntry::Create(7, {nullptr, &queue});
        entry->SetPortIndex(1);
        entry->SetSlaveAddress(Slave);
        entry->SetState(UnitState::Online);
        return entry;
    }();
    return unit->Map();
}

ByteSpan AsBytes(QByteArrayView data)
{
    return {reinterpret_cast<const std::uint8_t*>(data.data()), static_cast<std::size_t>(data.size())};
}

/// What the port would have asked of register `index`.
QByteArray RequestFor(int kind, const TRegClass& target)
{
    switch (kind) {
    case 0:
        return modbus::ReadRequest(Slave, target.Address(), target.Length());
    case 1:
        return modbus::WriteRequest(Slave, target.Address(), QByteArray(target.Length(), '\x01'));
    case 2:
        return modbus::FileReadRequest(Slave, target.Address() % 16, target.Index(), modbus::MaxRecordSize);
    case 3:
        return modbus::FileWriteRequest(Slave, target.Address() % 16, target.Index(), QByteArray(8, '\x02'));
    default:
        return modbus::SlaveIdRequest(Slave);
    }
}

} // namespace

/// The first byte chooses the request, and whether the reply's CRC is made good; the next two the register. The rest
/// is the reply, which is checked, and stored as the port would.
void FuzzModbusReply(QByteArrayView input)
{
    if (input.size() < 3)
        return;
    const int kind = static_cast<std::uint8_t>(input[0]) % 5;
    const bool fixCrc = (input[0] & 0x80) != 0;
    TTelvoMap& map = Map();
    TRegClass& target =
        map[(static_cast<std::uint8_t>(input[1]) << 8 | static_cast<std::uint8_t>(input[2])) % reg::Count];
    const QByteArray request = RequestFor(kind, target);
    QByteArray reply = input.sliced(3).toByteArray();
    if (fixCrc)
        reply = modbus::WithCrc(reply);

    for (qsizetype length = 0; length <= reply.size(); ++length) {
        const qsizetype expected = modbus::ExpectedReplySize(QByteArrayView(reply).first(length));
        FuzzCheck(expected >= 0 && expected <= modbus::MaxFrameSize, "a reply's expected size is a frame's");
    }
    modbus::ParseSlaveId(reply);
    if (!modbus::HasGoodCrc(reply) || !modbus::IsFromAddressee(reply, request) || !modbus::Matches(reply, request))
        return;
    if (modbus::IsException(reply)) {
        target.ReadRefused(ReadKind::Normal);
    } else if (kind == 2) {
        FuzzCheck(modbus::RecordData(reply).size() <= modbus::MaxRecordSize, "a record fits its frame");
    } else if (kind == 0 || kind == 1) {
        const QByteArrayView data = modbus::RegisterData(reply, request);
        if (kind == 0)
            target.ReadAnswered(AsBytes(data), ReadKind::Normal);
        else
            target.WriteAcknowledged(AsBytes(data));
        target.AsString();
        target.AsInteger();
        target.AsFloat();
    }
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
        const std::vector<manager::DataLogRecord> records = manager::DecodeDataLog(stream, parameter, parameter % 8);
        FuzzCheck(std::ssize(records) <= stream.size() + 1, "a data log has no more records than bytes");
        break;
    }
    case 1:
        manager::DecodeEventLog(stream, Map());
        break;
    default:
        FuzzCheck(manager::ValidPackets(stream, parameter) <= parameter, "no more valid packets than packets");
        break;
    }
}

} // namespace telvo::fuzz
