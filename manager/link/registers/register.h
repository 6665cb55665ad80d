#pragma once

#include "manager/link/registers/register_layout.h"
#include "manager/link/registers/request_queue.h"
#include "platform/core/date_time.h"
#include "platform/core/small_lock.h"

#include <QString>

#include <cstdint>
#include <mutex>
#include <span>

namespace telvo::manager {

class TTelvoMap;

/// One register of one unit: the value last heard from the unit, the value waiting to be written, and the state
/// of its requests. Every method is safe from any thread, and none waits for the line.
class TRegClass {
public:
    /// `storage` holds the value and then the pending value, and belongs to the map.
    TRegClass(const RegisterSpec& spec, TTelvoMap& map, std::span<std::uint8_t> storage);

    int Index() const { return FSpec.index; }
    const QString& Name() const { return FSpec.name; }
    RegisterType RegType() const { return FSpec.type; }
    QString TypeName() const;
    int Length() const { return FSpec.length; }
    std::uint16_t Address() const { return FSpec.address; }
    /// "Hex: 01 00, Modbus (6 Digit) Dec: 257"
    QString AddressText() const;
    bool InConfiguration() const { return FSpec.inConfiguration; }

    // The value last read or acknowledged. A pending write does not show here.

    Bytes GetBytes() const { return Copied(Value()); }
    /// Unsigned for one and two bytes, signed for four; 0 for any other length.
    std::int32_t AsInteger() const;
    bool AsBoolean() const { return AsInteger() != 0; }
    /// 0 unless the type is `Float`.
    float AsFloat() const;
    /// By type: the text, "12", "12.50", "1" or "0"; empty for `Special`.
    QString AsString() const;
    /// A `Float` of seconds as "1:02:05.50"; "Error" for what is no duration.
    QString SecondsText() const;
    /// Zero when never.
    DateTime LastRead() const { return Locked(FLastRead); }
    /// By a picture of `FormatDateTime`, or "Never".
    QString LastReadText(const QString& picture) const;

    /// Forgets the value, which reads as zero bytes again.
    void ClearValue();
    /// Keeps the value, but not that the unit has given it: a new session has yet to hear it from the unit.
    void ForgetAnswers();

    // Each of these changes the pending value and queues its write.

    /// Cut to the register's one, two or four bytes.
    void SetInteger(std::int32_t number);
    /// All 32 bits, such as the pattern of a `float`. Throws an `Exception` for a shorter register.
    void SetInt32(std::int32_t bits);
    void SetFloat(float number);
    /// Cut to the register's length, or filled with zero bytes.
    void SetString(const QString& text);
    /// Changes the last byte only.
    void SetBoolean(bool on);
    /// Changes as many leading bytes as are given and fit.
    void SetBytes(ByteSpan bytes);

    /// Marks the write pending, and sends it unless writes are held or the unit is not connected.
    void QueueWrite();
    /// Writes stay pending and unsent from now on.
    void StartHolding();
    /// Stops holding writes, and sends a pending one.
    void ReleaseWrite();
    /// Sends a pending write once more, unless writes are held.
    void ResendWrite();
    /// Stops holding writes; a pending one stays unsent.
    void StopHolding();
    /// The write is no longer pending. One that the port has already is not called back.
    void DiscardWrite();

    // These do nothing while the unit is not connected, or a read of the kind is queued already. Urgent and normal
    // reads count as one kind.

    void QueueRead() { Read(ReadKind::Normal); }
    void QueueUrgentRead() { Read(ReadKind::Urgent); }
    void QueueBackgroundRead() { Read(ReadKind::Background); }
    /// Unless the register has been read: a background read, which the map's seed count waits for.
    void Seed();

    Bytes PendingBytes() const { return Copied(Pending()); }
    bool WritePending() const { return Locked(FWritePending); }
    bool ReadQueued() const { return Locked(FReadQueued); }
    bool BackgroundReadQueued() const { return Locked(FBackgroundReadQueued); }
    /// It has been read, or needs no first read.
    bool ReadOnce() const { return Locked(FReadOnce); }
    /// The unit has given its value in this session, since the answers were last forgotten.
    bool Heard() const { return Locked(FHeard); }
    /// The unit has refused its read in this session, and has given no value since: the value is an earlier one, or
    /// none.
    bool Refused() const { return Locked(FRefused); }
    /// It holds a value that a unit gave, in this session or an earlier one, or that a cache held.
    bool Known() const { return Locked(FKnown); }
    /// A read had all its tries without an answer, and none has come since.
    bool GivenUp() const { return Locked(FGivenUp); }
    /// Given up while the unit answered other requests: since the read was first sent, or since an earlier read of it
    /// was given up. A line that was down for a while gives up every read of that while, and none of them is ignored.
    bool Ignored() const { return Locked(FIgnored); }
    /// A request was queued, and no value has been stored since: also after one was refused or dropped.
    bool Outstanding() const { return Locked(FOutstanding); }
    bool HoldWrites() const { return Locked(FHoldWrites); }

    /// The polls that the session has added while it forces a point.
    int PollCount() const { return Locked(FPollCount); }
    void SetPollCount(int count);

    // What became of a request. The port calls these, holding no lock of its own.

    /// Stores the first `Length` bytes of a reply's data, and tells the read listeners. Too few count as refused.
    void ReadAnswered(ByteSpan data, ReadKind kind);
    /// After an exception reply: the read is over and the read listeners are told, but the value stays.
    void ReadRefused(ReadKind kind);
    /// The read was purged or has used up its retries.
    void ReadDropped(ReadKind kind);
    /// The read has gone to the unit for the first time.
    void ReadSent();
    /// The read has used up its retries.
    void ReadGivenUp(ReadKind kind);
    /// Stores the first `Length` bytes of what was sent, and tells the write listeners.
    void WriteAcknowledged(ByteSpan sent);

    // Files

    /// The size of the register's record in the cache.
    int StateSize() const { return 2 * Length() + 1; }
    /// That record: the value, the pending value, and 1 when the write is pending, else 0.
    Bytes PackState() const;
    /// Takes such a record, and queues its pending write. False for one of another size.
    bool UnpackState(ByteSpan record);
    /// The pending value when there is one, else the value.
    Bytes ConfigBytes() const;
    /// Queues a write of `Length` bytes when they differ from the value, and tells whether it did.
    bool ImportBytes(ByteSpan bytes);

private:
    template <typename T>
    T Locked(const T& field) const
    {
        const std::scoped_lock lock(FMutex);
        return field;
    }
    Bytes Copied(std::span<const std::uint8_t> bytes) const
    {
        const std::scoped_lock lock(FMutex);
        return {bytes.begin(), bytes.end()};
    }
    std::span<std::uint8_t> Value() const { return {FBytes, static_cast<std::size_t>(Length())}; }
    std::span<std::uint8_t> Pending() const { return {FBytes + Length(), static_cast<std::size_t>(Length())}; }
    void Read(ReadKind kind);
    void Change(int offset, ByteSpan bytes);

    // With the lock held.
    void SendRead(ReadKind kind);
    void SendWrite();
    void Store(ByteSpan data);
    void MarkRead();
    bool& QueuedFlag(ReadKind kind);
    RegisterTarget Target() const;

    const RegisterSpec& FSpec;
    TTelvoMap& FMap;

    // A unit has thousands of registers, so each lock is as small as can be.
    mutable TSmallLock FMutex;
    // The map keeps the bytes of all its registers in one block: a few bytes each, they would cost more apart.
    std::uint8_t* FBytes;
    DateTime FLastRead;
    int FPollCount = 0;
    bool FWritePending = false;
    bool FReadQueued = false;
    bool FBackgroundReadQueued = false;
    bool FOutstanding = false;
    bool FCountedInSeed = false;
    bool FReadOnce;
    bool FHeard = false;
    bool FRefused = false;
    bool FKnown = false;
    bool FGivenUp = false;
    bool FIgnored = false;
    /// The map's count of answers when the read was first sent, or when it was last given up.
    std::uint64_t FAnswersMark = 0;
    bool FHoldWrites;
};

} // namespace telvo::manager
