#include "manager/link/port/frames.h"

#include "platform/core/bytes.h"

#include <algorithm>
#include <array>

namespace telvo::manager::modbus {
namespace {

constexpr qsizetype CrcSize = 2;
/// Slave, function, and the byte count or exception code.
constexpr qsizetype HeaderSize = 3;
constexpr qsizetype WriteReplySize = 8;
/// Reference type, file number, record number and record length.
constexpr qsizetype FileAddressSize = 7;
constexpr std::uint8_t FileReferenceType = 6;
constexpr std::uint8_t ExceptionFlag = 0x80;
constexpr int AnySlave = 0;
constexpr int NewUnitSlave = 255;

constexpr auto CrcTable = [] {
    constexpr std::uint16_t Polynomial = 0xA001;
    std::array<std::uint16_t, 256> table{};
    for (std::size_t index = 0; index < table.size(); ++index) {
        auto crc = static_cast<std::uint16_t>(index);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ ((crc & 1) != 0 ? Polynomial : 0);
        table[index] = crc;
    }
    return table;
}();

std::uint8_t ByteAt(QByteArrayView frame, qsizetype offset)
{
    return ReadBigEndian<std::uint8_t>(frame, offset);
}

std::uint16_t WordAt(QByteArrayView frame, qsizetype offset)
{
    return ReadBigEndian<std::uint16_t>(frame, offset);
}

qsizetype WordsFor(qsizetype size)
{
    return (size + 1) / 2;
}

class TFrameBuilder {
public:
    TFrameBuilder(int slave, Function function) { Byte(slave).Byte(static_cast<int>(function)); }

    TFrameBuilder& Byte(qsizetype value)
    {
        FBytes.append(static_cast<char>(value));
        return *this;
    }
    TFrameBuilder& Word(qsizetype value) { return Byte(value >> 8).Byte(value); }
    /// Addresses count bytes, so an odd last byte travels in the high half of its word.
    TFrameBuilder& Words(QByteArrayView data)
    {
        FBytes.append(data);
        return data.size() % 2 == 0 ? *this : Byte(0);
    }
    TFrameBuilder& FileAddress(int file, int record, qsizetype size)
    {
        return Byte(FileReferenceType).Byte(0).Byte(file).Word(record).Word(WordsFor(size));
    }
    QByteArray Finish() { return WithCrc(std::move(FBytes)); }

private:
    QByteArray FBytes;
};

/// Needs the header. It can be more than a frame holds.
qsizetype AnnouncedSize(QByteArrayView reply)
{
    if (IsException(reply))
        return HeaderSize + CrcSize;
    const Function function = FunctionOf(reply);
    if (function == Function::WriteRegister || function == Function::WriteRegisters)
        return WriteReplySize;
    return HeaderSize + ByteAt(reply, 2) + CrcSize;
}

bool Echoes(QByteArrayView reply, QByteArrayView request, qsizetype first, qsizetype last)
{
    const qsizetype count = last - first + 1;
    return reply.size() >= last + 1 + CrcSize && reply.sliced(first, count) == request.sliced(first, count);
}

} // namespace

std::uint16_t Crc(QByteArrayView bytes)
{
    std::uint16_t crc = 0xFFFF;
    for (const char byte : bytes)
        crc = (crc >> 8) ^ CrcTable[LowByte(crc) ^ static_cast<std::uint8_t>(byte)];
    return crc;
}

QByteArray WithCrc(QByteArray bytes)
{
    AppendLittleEndian<std::uint16_t>(bytes, Crc(bytes));
    return bytes;
}

bool HasGoodCrc(QByteArrayView frame)
{
    return frame.size() > HeaderSize &&
           ReadLittleEndian<std::uint16_t>(frame, frame.size() - CrcSize) == Crc(frame.chopped(CrcSize));
}

QByteArray ReadRequest(int slave, int address, qsizetype size)
{
    return TFrameBuilder(slave, Function::ReadRegisters).Word(address).Word(WordsFor(size)).Finish();
}

QByteArray WriteRequest(int slave, int address, QByteArrayView value)
{
    const qsizetype words = WordsFor(value.size());
    if (words == 1)
        return TFrameBuilder(slave, Function::WriteRegister).Word(address).Words(value).Finish();
    return TFrameBuilder(slave, Function::WriteRegisters)
        .Word(address)
        .Word(words)
        .Byte(2 * words)
        .Words(value)
        .Finish();
}

QByteArray SlaveIdRequest(int slave)
{
    return TFrameBuilder(slave, Function::ReportSlaveId).Finish();
}

QByteArray FileReadRequest(int slave, int file, int record, qsizetype size)
{
    return TFrameBuilder(slave, Function::ReadFileRecord)
        .Byte(FileAddressSize)
        .FileAddress(file, record, size)
        .Finish();
}

QByteArray FileWriteRequest(int slave, int file, int record, QByteArrayView data)
{
    return TFrameBuilder(slave, Function::WriteFileRecord)
        .Byte(FileAddressSize + 2 * WordsFor(data.size()))
        .FileAddress(file, record, data.size())
        .Words(data)
        .Finish();
}

int SlaveOf(QByteArrayView frame)
{
    return ByteAt(frame, 0);
}

Function FunctionOf(QByteArrayView frame)
{
    return Function{ByteAt(frame, 1)};
}

bool IsException(QByteArrayView reply)
{
    return ByteAt(reply, 1) >= ExceptionFlag;
}

Function RefusedFunction(QByteArrayView exception)
{
    return Function{static_cast<std::uint8_t>(ByteAt(exception, 1) & ~ExceptionFlag)};
}

int FileOf(QByteArrayView fileRequest)
{
    return WordAt(fileRequest, 4);
}

int RecordOf(QByteArrayView fileRequest)
{
    return WordAt(fileRequest, 6);
}

qsizetype ExpectedReplySize(QByteArrayView received)
{
    return received.size() < HeaderSize ? MaxFrameSize : std::min(AnnouncedSize(received), MaxFrameSize);
}

bool AnyoneAnswers(QByteArrayView request)
{
    const int addressee = SlaveOf(request);
    return addressee == AnySlave || addressee == NewUnitSlave;
}

bool IsFromAddressee(QByteArrayView reply, QByteArrayView request)
{
    return AnyoneAnswers(request) || SlaveOf(request) == SlaveOf(reply);
}

bool Matches(QByteArrayView reply, QByteArrayView request)
{
    if (!IsFromAddressee(reply, request) || reply.size() != AnnouncedSize(reply))
        return false;
    if (IsException(reply))
        return true;
    if (FunctionOf(reply) != FunctionOf(request))
        return false;

    switch (FunctionOf(request)) {
    case Function::ReadRegisters:
        return ByteAt(reply, 2) == 2 * WordAt(request, 4);
    case Function::WriteRegister:
    case Function::WriteRegisters:
        return Echoes(reply, request, 2, 4);
    case Function::ReadFileRecord:
        // The record's length counts its reference type, and the frame's counts the record's length byte.
        return ByteAt(reply, 3) == 2 * WordAt(request, 8) + 1 && ByteAt(reply, 2) > ByteAt(reply, 3);
    case Function::WriteFileRecord:
        return Echoes(reply, request, 3, 9);
    case Function::ReportSlaveId:
        break;
    }
    return true;
}

QByteArrayView RegisterData(QByteArrayView reply, QByteArrayView request)
{
    if (FunctionOf(request) == Function::ReadRegisters)
        return reply.sliced(HeaderSize).chopped(CrcSize);
    return request.sliced(FunctionOf(request) == Function::WriteRegister ? 4 : 7).chopped(CrcSize);
}

QByteArrayView RecordData(QByteArrayView reply)
{
    return reply.sliced(5, ByteAt(reply, 3) - 1);
}

SlaveId ParseSlaveId(QByteArrayView reply)
{
    constexpr qsizetype FamilyOffset = 3;
    constexpr qsizetype ModelOffset = 5;
    if (reply.size() <= ModelOffset + CrcSize || !HasGoodCrc(reply) || FunctionOf(reply) != Function::ReportSlaveId)
        return {.slave = SlaveId::Failed};
    return {.slave = SlaveOf(reply), .family = ByteAt(reply, FamilyOffset), .model = ByteAt(reply, ModelOffset)};
}

} // namespace telvo::manager::modbus
