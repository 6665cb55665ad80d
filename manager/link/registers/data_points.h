#pragma once

#include "common/uaf/uaf_address.h"
#include "manager/link/registers/register_names.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace telvo::manager {

inline constexpr int DataPointCount = 6580;

// The I/O points: those of the main board, then those of each expansion module.
inline constexpr int BoardInputs = 16;
inline constexpr int BoardOutputs = 8;
inline constexpr int BoardPoints = BoardInputs + BoardOutputs;
inline constexpr int PointsPerModule = 8;

/// One data point of a unit, and the registers behind it.
struct TUAF {
    /// Describes the point when it has no description register, or that is empty.
    QString DefaultName;
    int BaseRegister = reg::None; ///< The first register of the point's record.
    int ValueRegister = reg::None;
    int DescriptionRegister = reg::None;
    /// "I,0,3"; "T,5" for a whole timer or counter.
    QString UafText;
    std::int32_t UafCode = 0;
    UafSource Category = UafSource::Unassigned;
    int Number1 = 0;
    int Number2 = 0;

    QChar Letter() const { return UafLetter(Category); }
    /// Sets the category, both numbers, the text and the code.
    void SetAddress(const UafAddress& address);
};

/// A record with the address of a code, and no name or registers.
TUAF UafCodeToUaf(std::int32_t code);

/// The table of a unit whose modules are not known yet. Other programs name points by their index in it.
std::vector<TUAF> BuildUafTable();

/// What a point (0..7) is on an expansion module of this type.
UafSource ModulePointSource(int moduleType, int point);

} // namespace telvo::manager
