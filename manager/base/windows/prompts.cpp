#include "manager/base/windows/prompts.h"

#include "platform/core/file_names.h"
#include "platform/ui/choosers.h"

namespace telvo::manager {

QString PromptOpenFile(const QString& currentFile, const QString& title, const QString& filter,
                       const QString& defaultExtension)
{
    FileChoice choice{
        .title = title, .defaultExtension = defaultExtension, .fileName = currentFile, .mustExist = false};
    if (!filter.isEmpty())
        choice.filter = filter;
    return ChooseFileToOpen(nullptr, choice).value_or(currentFile);
}

QString PromptDirectory(const QString& currentFile)
{
    const std::optional<QString> chosen = ChooseFolder(nullptr, "Select a directory:", FolderOf(currentFile));
    if (!chosen)
        return FolderOf(currentFile);
    return chosen->endsWith('/') ? *chosen : *chosen + '/';
}

} // namespace telvo::manager
