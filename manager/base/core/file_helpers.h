#pragma once

#include "platform/core/date_time.h"

#include <QString>

#include <cstdint>

namespace telvo::manager {

/// Without a closing separator of either kind.
QString StripTrailingBackslash(const QString& path);

/// The text before the last dot of the whole name, even one in a folder's name. `WithExtension` minds folders.
QString StripExtension(const QString& fileName);

/// When a file was last written, in local time; zero when it does not exist.
DateTime FileDateTimeOf(const QString& fileName);
/// The same in 32 bits, to two seconds: years since 1980, month, day, hour, minute, seconds halved.
std::int32_t FileDateOf(const QString& fileName);

/// Removes a directory with all it holds, warning of each entry that stays. Links are removed, not followed.
/// False when the directory itself stays. For the main thread.
bool DeleteDirTree(const QString& directory);

} // namespace telvo::manager
