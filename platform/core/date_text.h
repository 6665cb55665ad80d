#pragma once

#include "platform/core/date_time.h"

#include <QString>
#include <QStringView>

#include <chrono>
#include <optional>

// Dates and times as text: in English, month first, whatever the locale.

namespace telvo {

/// Writes `time` by a picture such as "mm/dd/yyyy hh:nn:ss", whose letters may be of either case.
///
/// `yy` `yyyy` year; `m` `mm` `mmm` `mmmm` month; `d` `dd` day; `ddd` `dddd` weekday; `h` `hh` hour;
/// `n` `nn` minute, as are `m` `mm` next after an hour; `s` `ss` second; `z` `zzz` millisecond.
/// `AM/PM` or `A/P` writes the half of the day as it is spelled there, and makes hours run from 1 to 12.
/// Text in single or double quotes, and any other character, stands for itself.
QString FormatDateTime(QStringView picture, DateTime time);

QString ShortDateText(DateTime time); ///< "3/5/2024"
QString LongDateText(DateTime time);  ///< "Tuesday, March 5, 2024"
QString ShortTimeText(DateTime time); ///< "1:05 PM"
QString LongTimeText(DateTime time);  ///< "1:05:09 PM"
QString DateTimeText(DateTime time);  ///< "3/5/2024 1:05:09 PM"
/// As `DateTimeText`, but the date alone at midnight.
QString GeneralDateTimeText(DateTime time);

// The parsers take what people type, and what masked edits leave: blanks may stand around any number.

/// "3/5/2024"; "3/5/24", in the century that is nearest to today; or "3/5", in this year.
std::optional<DateTime> ParseDate(QStringView text);

/// The time since midnight of "13:05", "1:05:09.250 pm", "01:05:09PM", "1p" and the like.
std::optional<std::chrono::milliseconds> ParseTime(QStringView text);

/// A date, perhaps followed by a time.
std::optional<DateTime> ParseDateTime(QStringView text);

} // namespace telvo
