#pragma once

#include <QChar>
#include <QString>

#include <compare>
#include <cstdint>
#include <optional>

namespace telvo {

/// The kinds of data point. The values are the category numbers that units store.
enum class UafSource : std::uint8_t {
    Unassigned, ///< A point of an expansion module that is neither input nor output yet.
    Input,
    Output,
    Timer,
    Counter,
    Bit,
    LadderVariable,
    CVariable,
    GasFlow,
    Alarm,
    Diagnostic,
};

/// One of "IOTNBVCGAD"; "-" for `Unassigned` and for a category that does not exist.
QChar UafLetter(UafSource source);

/// The source of a letter in either case, or of "-".
std::optional<UafSource> UafSourceOf(QChar letter);

/// What choosers call a source: "Inputs", "Gas Flow". Empty for `Unassigned`.
QString UafSourceName(UafSource source);

/// The second number that stands for a whole timer or counter.
inline constexpr int WholeElement = 255;

/// The address of a data point within its unit.
struct UafAddress {
    UafSource source = UafSource::Unassigned;
    int first = 0;
    int second = 0;

    /// The canonical form, "I,0,3": what names are compared by.
    QString Text() const;

    auto operator<=>(const UafAddress&) const = default;
};

} // namespace telvo
