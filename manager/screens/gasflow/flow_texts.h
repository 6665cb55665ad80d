#pragma once

#include <QString>

namespace telvo::manager {

/// A volume or energy total: above a million it is counted in thousands, and its unit takes an "M" in front.
QString FlowTotalText(double value, const QString& unit);

/// The low byte of a meter run's command word replaced, its high byte kept.
constexpr int CommandWord(int current, int lowByte)
{
    return (current & 0xFF00) | (lowByte & 0xFF);
}

} // namespace telvo::manager
