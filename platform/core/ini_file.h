#pragma once

#include "platform/core/files.h"
#include "platform/core/ini_document.h"
#include "platform/core/result.h"

#include <QString>

#include <functional>
#include <vector>

namespace telvo {

/// "telvo.ini" in the program folder, which the programs of the suite share.
QString SettingsPath();

/// What an INI file holds now. A missing file is an empty one; an unreadable one is a failure.
Result<TIniDocument> LoadIni(const QString& path);

/// `LoadIni` for settings, where an unreadable file gives the defaults too.
TIniDocument ReadIni(const QString& path);

/// Applies a batch of changes to what the file holds now, and saves it whole or not at all:
///
///     UpdateIni(SettingsPath(), [&](TIniDocument& ini) { ini.WriteInt("Options", "Debug", level); });
///
/// Writers in all threads and processes take turns, so none loses another's changes. `change` runs
/// under that lock: it must not wait, pump messages or call `UpdateIni`.
Result<> UpdateIni(const QString& path, const std::function<void(TIniDocument&)>& change,
                   FileMode mode = FileMode::Keep);

struct TIniChange {
    QString path;
    std::function<void(TIniDocument&)> change;
    FileMode mode = FileMode::Keep;
};

/// `UpdateIni` for several files that are one setting between them, with the plain files of `others` besides:
/// every file changes, or none does.
Result<> UpdateIniFiles(const std::vector<TIniChange>& changes, TSaveGroup others = {});

} // namespace telvo
