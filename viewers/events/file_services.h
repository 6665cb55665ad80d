#pragma once

// Table files by wildcard pattern. Each service stops at the first file that fails, and logs and returns its count.

#include "viewers/core/job.h"

namespace telvo::journview {

using viewers::TJob;

/// Copies under the same names, replacing. The tables may be in use.
int CopyFiles(const QString& pattern, const QString& targetFolder, TJob& job);
/// With the suffix "_5", "Events.db" becomes "Events_5.db".
int RenameFiles(const QString& pattern, const QString& suffix, TJob& job);
int DeleteFiles(const QString& pattern, TJob& job);
/// Gives a shared folder some ten seconds to list that many files, none of them empty.
bool WaitForFiles(const QString& pattern, int expected, TJob& job);

} // namespace telvo::journview
