#pragma once

#include <QMessageBox>
#include <QString>

#include <optional>

/// Modal boxes. Events are served while one is open, so whatever the caller holds may be gone afterwards.
/// The parent may be null, and texts are never taken for HTML.
namespace telvo {

struct MessageBox {
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    /// When empty, the word for the icon ("Warning", "Confirm"), or the program's title if there is no icon.
    QString title;
};

/// The title of a box that was given none.
QString MessageBoxTitle(QMessageBox::Icon icon);

/// Returns the button pressed. A box that is closed in any other way gives Cancel, else No, else Abort, else OK.
QMessageBox::StandardButton ShowMessageBox(QWidget* parent, const MessageBox& box);

void ShowMessage(QWidget* parent, const QString& text, const QString& title = {});
void ShowInformation(QWidget* parent, const QString& text, const QString& title = {});
void ShowWarning(QWidget* parent, const QString& text, const QString& title = {});
void ShowError(QWidget* parent, const QString& text, const QString& title = {});

/// Asks with Yes and No.
bool Confirm(QWidget* parent, const QString& text, const QString& title = {});
/// Warns with Yes, No and Cancel, as before changes are dropped.
QMessageBox::StandardButton AskYesNoCancel(QWidget* parent, const QString& text, const QString& title = {});

/// Asks for one line; nothing when cancelled.
std::optional<QString> AskText(QWidget* parent, const QString& title, const QString& prompt, const QString& text = {});
std::optional<QString> AskPassword(QWidget* parent, const QString& title, const QString& prompt);

} // namespace telvo
