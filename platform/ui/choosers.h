#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

class QWidget;

/// Modal dialogs for choosing a file, folder, colour or font. Each gives nothing when cancelled.
namespace telvo {

struct FileChoice {
    QString title;
    /// Descriptions and patterns in turn: "Pictures|*.bmp;*.png|All Files (*.*)|*.*". Letter case does not matter.
    QString filter = "All Files (*.*)|*.*";
    /// Added to a name that is typed without one; "txt", ".txt" and "*.txt" are the same.
    QString defaultExtension;
    /// Where to start; by default the folder of `fileName`, else the program folder.
    QString folder;
    QString fileName;
    /// For opening: whether a name that does not exist is refused.
    bool mustExist = true;
    /// For saving: whether to ask before an existing file is taken.
    bool confirmOverwrite = true;
};

std::optional<QString> ChooseFileToOpen(QWidget* parent, const FileChoice& choice);
std::optional<QString> ChooseFileToSave(QWidget* parent, const FileChoice& choice);
std::optional<QString> ChooseFolder(QWidget* parent, const QString& title, const QString& folder);
std::optional<QColor> ChooseColour(QWidget* parent, const QColor& colour);

struct FontSizes {
    int smallest = 1;
    int largest = 512;
};

/// Offers the sizes of `sizes`; one typed outside them is refused with a message, and the dialog stays open.
std::optional<QFont> ChooseFont(QWidget* parent, const QFont& font, FontSizes sizes = {});

} // namespace telvo
