#include "platform/ui/choosers.h"

#include "platform/core/file_names.h"
#include "platform/core/folders.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/modal.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QIntValidator>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QStringListModel>

#include <algorithm>

namespace telvo {
namespace {

QStringList NameFilters(const QString& filter)
{
    const QStringList fields = filter.split('|');
    QStringList filters;
    for (qsizetype index = 0; index + 1 < fields.size(); index += 2) {
        QString patterns = fields[index + 1];
        filters << QString("%1 (%2)").arg(fields[index], patterns.replace("*.*", "*").replace(';', ' '));
    }
    return filters;
}

QString StartFolder(const QString& folder, const QString& fileName)
{
    for (const QString& candidate : {folder, FolderOf(fileName)}) {
        if (!candidate.isEmpty() && FolderExists(ProgramFile(candidate)))
            return ProgramFile(candidate);
    }
    return ProgramFolder();
}

std::optional<QString> ChoosePath(QWidget* parent, const FileChoice& choice, QFileDialog::AcceptMode purpose,
                                  QFileDialog::FileMode mode)
{
    TModal<QFileDialog> dialog(DialogParent(parent), choice.title, StartFolder(choice.folder, choice.fileName));
    dialog->setAcceptMode(purpose);
    dialog->setFileMode(mode);
    dialog->setOption(QFileDialog::DontConfirmOverwrite, !choice.confirmOverwrite);
    if (mode == QFileDialog::Directory) {
        dialog->setOption(QFileDialog::ShowDirsOnly);
    } else {
        dialog->setOption(QFileDialog::HideNameFilterDetails);
        dialog->setNameFilters(NameFilters(choice.filter));
        dialog->setDefaultSuffix(choice.defaultExtension.section('.', -1));
        dialog->selectFile(FileNameOf(choice.fileName));
    }
    return dialog.Run() ? std::optional(dialog->selectedFiles().value(0)) : std::nullopt;
}

} // namespace

std::optional<QString> ChooseFileToOpen(QWidget* parent, const FileChoice& choice)
{
    const auto mode = choice.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile;
    FileChoice opening = choice;
    opening.confirmOverwrite = false;
    return ChoosePath(parent, opening, QFileDialog::AcceptOpen, mode);
}

std::optional<QString> ChooseFileToSave(QWidget* parent, const FileChoice& choice)
{
    const auto path = ChoosePath(parent, choice, QFileDialog::AcceptSave, QFileDialog::AnyFile);
    // The dialog asks only about an exact name, but saving also replaces one that differs in case.
    if (!path || !choice.confirmOverwrite || QFileInfo::exists(*path) || !FileExists(*path))
        return path;
    const QString question = FileNameOf(ResolvePath(*path)) + " already exists.\nDo you want to replace it?";
    return Confirm(nullptr, question, choice.title) ? path : std::nullopt;
}

std::optional<QString> ChooseFolder(QWidget* parent, const QString& title, const QString& folder)
{
    return ChoosePath(parent, {.title = title, .folder = folder, .confirmOverwrite = false}, QFileDialog::AcceptOpen,
                      QFileDialog::Directory);
}

std::optional<QColor> ChooseColour(QWidget* parent, const QColor& colour)
{
    TModal<QColorDialog> dialog(colour, DialogParent(parent));
    return dialog.Run() ? std::optional(dialog->selectedColor()) : std::nullopt;
}

namespace {

/// A font dialog that offers only the sizes of `sizes`, and refuses a typed size outside them with a message rather
/// than store another in its place.
class TSizedFontDialog : public QFontDialog {
public:
    TSizedFontDialog(QWidget* parent, FontSizes sizes) : QFontDialog(parent), FSizes(sizes)
    {
        // The lists of family, style and size, in that order.
        const QList<QListView*> lists = findChildren<QListView*>();
        auto* model = lists.size() == 3 ? qobject_cast<QStringListModel*>(lists[2]->model()) : nullptr;
        if (model) {
            lists[2]->setObjectName("sizeList");
            // The dialog fills its list anew for each family and style, with the sizes in ascending order. Only from
            // the end, since it goes on to select the current size by its position.
            connect(model, &QStringListModel::modelReset, model, [model, sizes] {
                int kept = model->rowCount();
                while (kept > 0 && model->index(kept - 1).data().toInt() > sizes.largest)
                    --kept;
                model->removeRows(kept, model->rowCount() - kept);
            });
        }
        for (QLineEdit* line : findChildren<QLineEdit*>()) {
            if (qobject_cast<const QIntValidator*>(line->validator())) {
                FSizeBox = line;
                line->setObjectName("sizeEdit");
            }
        }
    }

    void accept() override
    {
        if (FSizeBox) {
            bool isNumber = false;
            const int size = FSizeBox->text().trimmed().toInt(&isNumber);
            if (!isNumber || size < FSizes.smallest || size > FSizes.largest) {
                ShowError(this,
                          QString("The size must be between %1 and %2.").arg(FSizes.smallest).arg(FSizes.largest));
                FSizeBox->setFocus();
                FSizeBox->selectAll();
                return;
            }
        }
        QFontDialog::accept();
    }

private:
    FontSizes FSizes;
    QPointer<QLineEdit> FSizeBox;
};

} // namespace

std::optional<QFont> ChooseFont(QWidget* parent, const QFont& font, FontSizes sizes)
{
    QFont shown = font;
    if (shown.pointSize() > 0)
        shown.setPointSize(std::clamp(shown.pointSize(), sizes.smallest, sizes.largest));
    TModal<TSizedFontDialog> dialog(DialogParent(parent), sizes);
    dialog->setCurrentFont(shown);
    if (!dialog.Run())
        return std::nullopt;
    return dialog->selectedFont();
}

} // namespace telvo
