#include "manager/link/registers/register.h"

#include "manager/link/registers/unit_entry.h"
#include "platform/core/bytes.h"
#include "platform/core/clock.h"
#include "platform/core/date_text.h"
#include "platform/core/number_text.h"
#include "platform/core/text.h"

#include <QStringList>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <utility>

namespace telvo::manager {

namespace {

constexpr int FloatDigits = 7;

bool IsIntegerLength(int length)
{
    return length == 1 || length == 2 || length == 4;
}

Bytes BigEndianBytes(std::int32_t number)
{
    Bytes bytes;
    AppendBigEndian<std::int32_t>(bytes, number);
    return bytes;
}

} // namespace

TRegClass::TRegClass(const RegisterSpec& spec, TTelvoMap& map, std::span<std::uint8_t> storage)
    : FSpec(spec), FMap(map), FBytes(storage.data()), FReadOnce(!spec.seeded), FHoldWrites(spec.inConfiguration)
{
}

QString TRegClass::TypeName() const
{
    static const QStringList names{"Boolean", "Integer", "String", "Float", "Special"};
    return names.value(static_cast<int>(RegType()), "Unknown");
}

QString TRegClass::AddressText() const
{
    return FormatText("Hex: %.2X %.2X, Modbus (6 Digit) Dec: %d", HighByte(Address()), LowByte(Address()),
                      Address() + 1);
}

std::int32_t TRegClass::AsInteger() const
{
    if (!IsIntegerLength(Length()))
        return 0;
    const std::scoped_lock lock(FMutex);
    std::uint32_t number = 0;
    for (const std::uint8_t byte : Value())
        number = number << 8 | byte;
    return static_cast<std::int32_t>(number);
}

float TRegClass::AsFloat() const
{
    return RegType() == RegisterType::Float ? std::bit_cast<float>(AsInteger()) : 0;
}

QString TRegClass::AsString() const
{
    switch (RegType()) {
    case RegisterType::Boolean:
        return AsBoolean() ? "1" : "0";
    case RegisterType::Integer:
        return QString::number(AsInteger());
    case RegisterType::String: {
        const Bytes value = GetBytes();
        return ReadTextField({reinterpret_cast<const char*>(value.data()), value.size()});
    }
    case RegisterType::Float: {
        const float number = AsFloat();
        return std::isfinite(number) ? FormatFixed(number, 2, FloatDigits) : "float error";
    }
    case RegisterType::Special:
        break;
    }
    return {};
}

QString TRegClass::SecondsText() const
{
    const double seconds = AsFloat();
    if (!(seconds >= 0 && seconds <= std::numeric_limits<std::uint32_t>::max()))
        return "Error";
    const auto whole = static_cast<std::uint32_t>(seconds);
    const auto hundredths = static_cast<int>((seconds - whole) * 100);
    return FormatText("%u:%2.2u:%2.2u.%2.2u", whole / 3600, whole / 60 % 60, whole % 60, hundredths);
}

QString TRegClass::LastReadText(const QString& picture) const
{
    const DateTime time = LastRead();
    return time.IsZero() ? "Never" : FormatDateTime(picture, time);
}

void TRegClass::ClearValue()
{
    const std::scoped_lock lock(FMutex);
    std::ranges::fill(Value(), 0);
    FHeard = FRefused = FKnown = FGivenUp = FIgnored = false;
}

void TRegClass::ForgetAnswers()
{
    const std::scoped_lock lock(FMutex);
    FHeard = FRefused = FGivenUp = FIgnored = false;
}

void TRegClass::SetInteger(std::int32_t number)
{
    const Bytes bytes = BigEndianBytes(number);
    SetBytes(ByteSpan(bytes).last(IsIntegerLength(Length()) ? Length() : 0));
}

void TRegClass::SetInt32(std::int32_t bits)
{
    if (Length() < int{sizeof bits})
        throw Exception(QString("'%1' is too short for a 32-bit value").arg(Name()));
    SetBytes(BigEndianBytes(bits));
}

void TRegClass::SetFloat(float number)
{
    SetInt32(std::bit_cast<std::int32_t>(number));
}

void TRegClass::SetString(const QString& text)
{
    const QByteArray encoded = ToWindows1252(text);
    Bytes bytes(encoded.begin(), encoded.end());
    bytes.resize(Length());
    SetBytes(bytes);
}

void TRegClass::SetBoolean(bool on)
{
    Change(Length() - 1, Bytes{on});
}

void TRegClass::SetBytes(ByteSpan bytes)
{
    Change(0, bytes.first(std::min<std::size_t>(bytes.size(), Length())));
}

void TRegClass::Change(int offset, ByteSpan bytes)
{
    const std::scoped_lock lock(FMutex);
    std::ranges::copy(bytes, Pending().begin() + offset);
    SendWrite();
}

void TRegClass::QueueWrite()
{
    const std::scoped_lock lock(FMutex);
    SendWrite();
}

void TRegClass::StartHolding()
{
    const std::scoped_lock lock(FMutex);
    FHoldWrites = true;
}

void TRegClass::ReleaseWrite()
{
    const std::scoped_lock lock(FMutex);
    FHoldWrites = false;
    if (FWritePending)
        SendWrite();
}

void TRegClass::ResendWrite()
{
    const std::scoped_lock lock(FMutex);
    if (FWritePending)
        SendWrite();
}

void TRegClass::StopHolding()
{
    const std::scoped_lock lock(FMutex);
    FHoldWrites = false;
}

void TRegClass::DiscardWrite()
{
    const std::scoped_lock lock(FMutex);
    FWritePending = false;
}

void TRegClass::SendWrite()
{
    const bool wasPending = std::exchange(FWritePending, true);
    TRequestQueue* const queue = FMap.Owner().Queue();
    if (FHoldWrites || !queue)
        return;
    FOutstanding = true;
    FMap.NotifyWriteQueued(Index());
    if (queue->QueueWrite(Target(), Pending(), wasPending))
        FReadQueued = false;
}

void TRegClass::Read(ReadKind kind)
{
    const std::scoped_lock lock(FMutex);
    SendRead(kind);
}

void TRegClass::Seed()
{
    const std::scoped_lock lock(FMutex);
    if (FReadOnce)
        return;
    if (!std::exchange(FCountedInSeed, true))
        ++FMap.FSeedCount;
    SendRead(ReadKind::Background);
}

void TRegClass::SendRead(ReadKind kind)
{
    TRequestQueue* const queue = FMap.Owner().Queue();
    if (QueuedFlag(kind) || !queue)
        return;
    QueuedFlag(kind) = true;
    FOutstanding = true;
    FMap.NotifyReadQueued(Index());
    if (queue->QueueRead(Target(), kind))
        FBackgroundReadQueued = false;
}

bool& TRegClass::QueuedFlag(ReadKind kind)
{
    return kind == ReadKind::Background ? FBackgroundReadQueued : FReadQueued;
}

RegisterTarget TRegClass::Target() const
{
    TUnitEntry& owner = FMap.Owner();
    return {owner.shared_from_this(), Index(), Address(), Length(), static_cast<std::uint8_t>(owner.SlaveAddress())};
}

void TRegClass::SetPollCount(int count)
{
    const std::scoped_lock lock(FMutex);
    FPollCount = count;
}

void TRegClass::ReadAnswered(ByteSpan data, ReadKind kind)
{
    if (std::ssize(data) < Length())
        return ReadRefused(kind);
    {
        const std::scoped_lock lock(FMutex);
        Store(data);
        QueuedFlag(kind) = false;
    }
    FMap.NotifyRead(Index());
}

void TRegClass::ReadRefused(ReadKind kind)
{
    {
        const std::scoped_lock lock(FMutex);
        FOutstanding = true;
        FRefused = !FHeard;
        QueuedFlag(kind) = false;
        ++FMap.FAnswers;
        MarkRead();
    }
    FMap.NotifyRead(Index());
}

void TRegClass::ReadDropped(ReadKind kind)
{
    const std::scoped_lock lock(FMutex);
    QueuedFlag(kind) = false;
    if (FCountedInSeed && !FBackgroundReadQueued && !FReadQueued)
        FMap.FSeedGivenUp = true;
}

void TRegClass::ReadSent()
{
    const std::scoped_lock lock(FMutex);
    if (!FGivenUp)
        FAnswersMark = FMap.FAnswers;
}

void TRegClass::ReadGivenUp(ReadKind kind)
{
    {
        const std::scoped_lock lock(FMutex);
        const std::uint64_t answers = FMap.FAnswers;
        FIgnored = FIgnored || answers > FAnswersMark;
        FGivenUp = true;
        FAnswersMark = answers;
    }
    ReadDropped(kind);
}

void TRegClass::WriteAcknowledged(ByteSpan sent)
{
    if (std::ssize(sent) < Length())
        return;
    {
        const std::scoped_lock lock(FMutex);
        Store(sent);
        FReadQueued = false;
    }
    FMap.NotifyWriteDone(Index());
}

void TRegClass::Store(ByteSpan data)
{
    std::ranges::copy(data.first(Length()), Value().begin());
    FOutstanding = false;
    FHeard = FKnown = true;
    FRefused = false;
    FGivenUp = false;
    FIgnored = false;
    ++FMap.FAnswers;
    if (std::ranges::equal(Value(), Pending()))
        FWritePending = false;
    FLastRead = Clock::WallTime();
    MarkRead();
}

void TRegClass::MarkRead()
{
    FReadOnce = true;
    if (std::exchange(FCountedInSeed, false))
        --FMap.FSeedCount;
}

Bytes TRegClass::PackState() const
{
    const std::scoped_lock lock(FMutex);
    Bytes record(Value().begin(), Value().end());
    record.insert(record.end(), Pending().begin(), Pending().end());
    record.push_back(FWritePending);
    return record;
}

bool TRegClass::UnpackState(ByteSpan record)
{
    if (std::ssize(record) != StateSize())
        return false;
    const std::scoped_lock lock(FMutex);
    std::ranges::copy(record.first(Length()), Value().begin());
    std::ranges::copy(record.subspan(Length(), Length()), Pending().begin());
    FKnown = true;
    FWritePending = record.back() == 1;
    if (FWritePending)
        SendWrite();
    return true;
}

Bytes TRegClass::ConfigBytes() const
{
    const std::scoped_lock lock(FMutex);
    const std::span<const std::uint8_t> bytes = FWritePending ? Pending() : Value();
    return {bytes.begin(), bytes.end()};
}

bool TRegClass::ImportBytes(ByteSpan bytes)
{
    const std::scoped_lock lock(FMutex);
    if (std::ssize(bytes) != Length() || std::ranges::equal(bytes, Value()))
        return false;
    std::ranges::copy(bytes, Pending().begin());
    FWritePending = true;
    SendWrite();
    return true;
}

} // namespace telvo::manager
