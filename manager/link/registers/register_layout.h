#pragma once

#include <QString>

#include <cstdint>
#include <span>

namespace telvo::manager {

enum class RegisterType : std::uint8_t {
    Boolean,
    Integer,
    String, ///< Windows-1252, filled with zero bytes.
    Float,
    Special, ///< A structure that its users know.
};

/// What is the same about a register in every unit.
struct RegisterSpec {
    int index = 0;
    std::uint16_t address = 0; ///< Counts bytes of the unit's memory, not Modbus words.
    RegisterType type = RegisterType::Integer;
    int length = 0;               ///< In bytes, 1..240.
    bool seeded = false;          ///< Read in the background when the unit connects.
    bool inConfiguration = false; ///< Part of a configuration file; its writes are held until released.
    QString name;
};

/// All `reg::Count` registers, by index.
std::span<const RegisterSpec> RegisterLayout();

} // namespace telvo::manager
