#pragma once

#include <QString>

namespace telvo::manager {

/// The file that the operator chooses, starting from `currentFile`; that one itself when cancelled.
QString PromptOpenFile(const QString& currentFile, const QString& title, const QString& filter = {},
                       const QString& defaultExtension = {});

/// The directory that the operator chooses, with a closing separator; the folder of `currentFile` when cancelled.
QString PromptDirectory(const QString& currentFile);

} // namespace telvo::manager
