#pragma once

#include <QByteArray>

#include <cstdint>

/// Modbus RTU as the units speak it. A frame always includes its CRC.
namespace telvo::manager::modbus {

enum class Function : std::uint8_t {
    ReadRegisters = 3,
    WriteRegister = 6,
    WriteRegisters = 16,
    ReportSlaveId = 17,
    ReadFileRecord = 20,
    WriteFileRecord = 21
};

inline constexpr qsizetype MaxFrameSize = 256;
inline constexpr qsizetype MaxRecordSize = 244;

std::uint16_t Crc(QByteArrayView bytes);
/// `bytes` followed by their CRC, low byte first.
QByteArray WithCrc(QByteArray bytes);
bool HasGoodCrc(QByteArrayView frame);

// Requests. Sizes count bytes, and are rounded up to whole words.
QByteArray ReadRequest(int slave, int address, qsizetype size);
QByteArray WriteRequest(int slave, int address, QByteArrayView value);
QByteArray SlaveIdRequest(int slave);
QByteArray FileReadRequest(int slave, int file, int record, qsizetype size);
QByteArray FileWriteRequest(int slave, int file, int record, QByteArrayView data);

// Fields of a request, or of a reply with a good CRC.
int SlaveOf(QByteArrayView frame);
Function FunctionOf(QByteArrayView frame);
bool IsException(QByteArrayView reply);
/// The function that an exception reply refuses.
Function RefusedFunction(QByteArrayView exception);
int FileOf(QByteArrayView fileRequest);
int RecordOf(QByteArrayView fileRequest);

/// The size of the reply that begins with `received`, as far as that tells yet. Never above `MaxFrameSize`.
qsizetype ExpectedReplySize(QByteArrayView received);

/// Whether any slave may answer `request`: one to 0 or 255.
bool AnyoneAnswers(QByteArrayView request);
/// Whether the slave that `request` addresses can have sent `reply`.
bool IsFromAddressee(QByteArrayView reply, QByteArrayView request);
/// Whether `reply`, which has a good CRC, can be the answer to `request`.
bool Matches(QByteArrayView reply, QByteArrayView request);

/// The words that a register holds after `request` got its matching `reply`: those read, or those written.
QByteArrayView RegisterData(QByteArrayView reply, QByteArrayView request);
/// The data of a matching reply to a file read.
QByteArrayView RecordData(QByteArrayView reply);

/// What a unit says of itself. All fields are `NotAsked` until the answer is in.
struct SlaveId {
    static constexpr int NotAsked = -1;
    /// In `slave`, when no good reply came.
    static constexpr int Failed = -2;

    int slave = NotAsked;
    int family = NotAsked;
    int model = NotAsked;

    bool operator==(const SlaveId&) const = default;
};

/// Takes any bytes.
SlaveId ParseSlaveId(QByteArrayView reply);

} // namespace telvo::manager::modbus
