#include "tests/rig/processor/firmware.h"

#include <unicorn/unicorn.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>

namespace telvo::rig {
namespace {

enum EntryPoint : std::uint32_t {
    DoubleToLong = 0x14340,
    FloatToWord = 0x14350,
    WordToFloat = 0x14360,
    Add = 0x14370,
    Compare = 0x14380,
    Divide = 0x14390,
    Multiply = 0x143A0,
    Subtract = 0x143B0,
    Power = 0x143C0,
    FloatToDouble = 0x143D0,
    DoubleToFloat = 0x143E0,
    WordToDouble = 0x143F0,
};

constexpr std::uint32_t EntryPoints[] = {DoubleToLong, FloatToWord,   WordToFloat,   Add,
                                         Compare,      Divide,        Multiply,      Subtract,
                                         Power,        FloatToDouble, DoubleToFloat, WordToDouble};

constexpr std::uint32_t Junk = 0xDEADBEEF;

template <typename T>
using BytesOf = std::array<std::uint8_t, sizeof(T)>;

/// Turns the host's byte order into the processor's, and back.
template <std::size_t N>
std::array<std::uint8_t, N> Reordered(std::array<std::uint8_t, N> bytes)
{
    if constexpr (std::endian::native == std::endian::little)
        std::ranges::reverse(bytes);
    return bytes;
}

/// One call, whose arguments lie on the stack above the return address.
class TCall {
public:
    explicit TCall(uc_engine* engine) : FEngine(engine)
    {
        uc_reg_read(engine, UC_M68K_REG_A7, &FNextArgument);
        FNextArgument += sizeof(std::uint32_t);
    }

    template <typename T>
    T Take()
    {
        BytesOf<T> bytes{};
        FSound &= uc_mem_read(FEngine, FNextArgument, bytes.data(), bytes.size()) == UC_ERR_OK;
        FNextArgument += sizeof(T);
        return std::bit_cast<T>(Reordered(bytes));
    }

    void Store(std::uint32_t address, double value)
    {
        const auto bytes = Reordered(std::bit_cast<BytesOf<double>>(value));
        FSound &= uc_mem_write(FEngine, address, bytes.data(), bytes.size()) == UC_ERR_OK;
    }

    bool Sound() const { return FSound; }

private:
    uc_engine* FEngine;
    std::uint32_t FNextArgument = 0;
    bool FSound = true;
};

std::uint32_t FloatResult(float value)
{
    return std::bit_cast<std::uint32_t>(value);
}

/// Cuts off the fraction.
std::uint32_t LongResult(double value)
{
    using Limits = std::numeric_limits<std::int32_t>;
    return std::isnan(value) ? 0 : static_cast<std::int32_t>(std::clamp<double>(value, Limits::min(), Limits::max()));
}

std::uint32_t NarrowResult(std::uint32_t value, std::uint32_t mask)
{
    return (Junk & ~mask) | (value & mask);
}

std::uint32_t OnTwoFloats(TCall& call, EntryPoint routine)
{
    const auto first = call.Take<float>();
    const auto second = call.Take<float>();
    switch (routine) {
    case Add:
        return FloatResult(first + second);
    case Subtract:
        return FloatResult(first - second);
    case Multiply:
        return FloatResult(first * second);
    case Divide:
        return FloatResult(first / second);
    default:
        return NarrowResult((first > second) - (first < second), 0xFF);
    }
}

/// These routines store their result at the address in their first argument.
void MakeDouble(TCall& call, EntryPoint routine)
{
    const auto address = call.Take<std::uint32_t>();
    if (routine == Power) {
        const auto base = call.Take<double>();
        call.Store(address, std::pow(base, call.Take<double>()));
    } else {
        call.Store(address, routine == FloatToDouble ? call.Take<float>() : call.Take<std::int16_t>());
    }
}

std::uint32_t Run(TCall& call, EntryPoint routine)
{
    switch (routine) {
    case DoubleToLong:
        return LongResult(call.Take<double>());
    case DoubleToFloat:
        return FloatResult(static_cast<float>(call.Take<double>()));
    case FloatToWord:
        return NarrowResult(LongResult(call.Take<float>()), 0xFFFF);
    case WordToFloat:
        return FloatResult(call.Take<std::int16_t>());
    case Power:
    case FloatToDouble:
    case WordToDouble:
        MakeDouble(call, routine);
        return Junk;
    default:
        return OnTwoFloats(call, routine);
    }
}

} // namespace

std::span<const std::uint32_t> FirmwareEntryPoints()
{
    return EntryPoints;
}

bool RunFirmwareRoutine(uc_struct* engine, std::uint32_t entryPoint)
{
    TCall call(engine);
    const std::uint32_t result = Run(call, static_cast<EntryPoint>(entryPoint));
    uc_reg_write(engine, UC_M68K_REG_D0, &result);
    uc_reg_write(engine, UC_M68K_REG_D1, &Junk);
    uc_reg_write(engine, UC_M68K_REG_A0, &Junk);
    return call.Sound();
}

} // namespace telvo::rig
