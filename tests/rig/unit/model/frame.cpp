#include "tests/rig/unit/model/frame.h"

#include "tests/rig/unit/model/big_endian.h"

#include <QList>

namespace telvo::rig {
namespace {

constexpr int CrcSize = 2;
constexpr int ExceptionFlag = 0x80;

/// Bit by bit, on purpose: the product works from a table.
unsigned Crc(QByteArrayView bytes)
{
    unsigned crc = 0xFFFF;
    for (const char byte : bytes) {
        crc ^= static_cast<std::uint8_t>(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 1 ? crc >> 1 ^ 0xA001 : crc >> 1;
    }
    return crc;
}

/// The length of the request that `bytes` begin with, as far as they tell; 0 when they begin with none.
int RequestLength(QByteArrayView bytes)
{
    const int function = ByteAt(bytes, 1);
    // Those about coils and inputs are only recognised in order to be refused.
    if (function >= 1 && function <= WriteRegister)
        return 8;
    if (function == 15 || function == WriteRegisters)
        return 9 + ByteAt(bytes, 6);
    if (function == ReadFileRecord || function == WriteFileRecord)
        return 5 + ByteAt(bytes, 2);
    return function == ReportSlaveId ? 4 : 0;
}

bool BeginsWithRequest(QByteArrayView bytes)
{
    const int length = RequestLength(bytes);
    return length > 0 && length <= bytes.size() && Crc(bytes.first(length)) == 0;
}

bool IsFileFunction(int function)
{
    return function == ReadFileRecord || function == WriteFileRecord;
}

} // namespace

bool Frame::IsIntact() const
{
    return BeginsWithRequest(request);
}

bool Frame::WasRefused() const
{
    return ByteAt(reply, 1) & ExceptionFlag;
}

int Frame::Slave() const
{
    return ByteAt(request, 0);
}

int Frame::Function() const
{
    return ByteAt(request, 1);
}

int Frame::Address() const
{
    const int function = Function();
    const bool hasOne = function == ReadRegisters || function == WriteRegister || function == WriteRegisters;
    return hasOne ? WordAt(request, 2) : Any;
}

int Frame::File() const
{
    return IsFileFunction(Function()) ? WordAt(request, 4) : Any;
}

int Frame::Record() const
{
    return IsFileFunction(Function()) ? WordAt(request, 6) : Any;
}

int Frame::Size() const
{
    if (Function() == WriteRegister)
        return 2;
    if (IsFileFunction(Function()))
        return 2 * WordAt(request, 8);
    return Address() == Any ? 0 : 2 * WordAt(request, 4);
}

QByteArray Frame::Data() const
{
    const QByteArray body = request.left(request.size() - CrcSize);
    switch (Function()) {
    case WriteRegister:
        return body.mid(4);
    case WriteRegisters:
        return body.mid(7);
    case WriteFileRecord:
        return body.mid(10);
    default:
        return {};
    }
}

QByteArray Frame::Text() const
{
    return QByteArrayList{QByteArray::number(time.count()), QByteArray::number(burst), request.toHex(), reply.toHex()}
        .join(':');
}

Frame Frame::FromText(const QByteArray& text)
{
    const QByteArrayList fields = text.split(':');
    return {.request = QByteArray::fromHex(fields.value(2)),
            .reply = QByteArray::fromHex(fields.value(3)),
            .time = std::chrono::milliseconds(fields.value(0).toLongLong()),
            .burst = fields.value(1).toInt()};
}

bool FrameFilter::Matches(const Frame& frame) const
{
    const auto fits = [](int wanted, int seen) { return wanted == Any || wanted == seen; };
    return fits(slave, frame.Slave()) && fits(function, frame.Function()) && fits(address, frame.Address()) &&
           fits(file, frame.File()) && fits(record, frame.Record());
}

QByteArray WithCrc(const QByteArray& body)
{
    const unsigned crc = Crc(body);
    return body + AsBytes({crc, crc >> 8});
}

std::optional<QByteArray> TakeRequest(QByteArray& input)
{
    for (qsizetype start = 0; start < input.size(); ++start) {
        if (BeginsWithRequest(QByteArrayView(input).sliced(start))) {
            const QByteArray taken = input.left(start > 0 ? start : RequestLength(input));
            input.remove(0, taken.size());
            return taken;
        }
    }
    return std::nullopt;
}

QByteArray ExceptionReply(const Frame& request, int code)
{
    return AsBytes({request.Slave(), request.Function() | ExceptionFlag, code});
}

} // namespace telvo::rig
