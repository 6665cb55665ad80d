#pragma once

#include <QString>

#include <array>
#include <bitset>

namespace telvo::journview {

inline constexpr int EventCodeCount = 43;

/// By event code.
extern const std::array<const char*, EventCodeCount> EventNames;

using EventCodes = std::bitset<EventCodeCount>;

/// The setting's form is "|0||1||7|". An empty text stands for the codes 0 to 37.
EventCodes ParseSelection(const QString& text);
QString SelectionText(const EventCodes& codes);

/// The codes whose name, in capitals, holds `word`; all for "*".
EventCodes CodesNamed(const QString& word);

} // namespace telvo::journview
