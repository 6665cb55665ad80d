#include "manager/base/windows/prompts.h"

#include "manager/base/windows/select_dir_dialog.h"
#include "platform/core/file_names.h"
#include "platform/ui/choosers.h"
#include "platform/ui/modal.h"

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
    TModal<TSelectDirDialog> dialog(DialogParent(nullptr));
    dialog->SetInitialPath(FolderOf(currentFile));
    if (!dialog->ExecuteDialog())
        return FolderOf(currentFile);
    return dialog->SelectedDirectory();
}

} // namespace telvo::manager
