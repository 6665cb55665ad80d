#pragma once

#include "ladder/assembler/machine_code.h"

#include <string>

namespace telvo::assembler {

/// A data point as the rung text names it.
struct Point {
    char source = 0;
    long long group = 0;
    long long element = 0;

    /// As the editor shows it: "I,0,3".
    std::string Text() const;
};

/// Offsets in the unit's data memory. Each function throws `AssemblyError` for a point outside the map,
/// whose address would be that of other data.
namespace UnitAddressMap {

struct Bit {
    Word byte;
    Word number;
};

/// The three words of a timer or a counter are its status, its preset and its accumulator.
struct Channel {
    Word status;
    Word accumulator;
};

/// The 16-bit or 32-bit value of a point of any source.
Word ValueOf(const Point& point);
/// A bit of a bit word, or of a timer's or a counter's status.
Bit BitOf(const Point& point);
Channel ChannelOf(const Point& point);
Word AlarmResetOf(const Point& point);
/// The lower of the two state bits of an alarm.
Bit AlarmStateOf(const Point& point);
/// The type word of the I/O module that an input belongs to.
Word ModuleTypeOf(const Point& point);

} // namespace UnitAddressMap

} // namespace telvo::assembler
