#include "platform/ui/message_boxes.h"

#include "platform/ui/desktop.h"
#include "platform/ui/modal.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>

namespace telvo {
namespace {

QMessageBox::StandardButton SafestOf(QMessageBox::StandardButtons buttons)
{
    for (const auto button : {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Abort}) {
        if (buttons.testFlag(button))
            return button;
    }
    return QMessageBox::Ok;
}

std::optional<QString> AskLine(QWidget* parent, const QString& title, const QString& prompt, const QString& text,
                               QLineEdit::EchoMode echo)
{
    TModal<QInputDialog> dialog(DialogParent(parent));
    dialog->setWindowTitle(title);
    dialog->setLabelText(prompt);
    dialog->setTextEchoMode(echo);
    dialog->setTextValue(text);
    dialog->findChild<QLabel*>()->setTextFormat(Qt::PlainText);
    return dialog.Run() ? std::optional(dialog->textValue()) : std::nullopt;
}

} // namespace

QString MessageBoxTitle(QMessageBox::Icon icon)
{
    switch (icon) {
    case QMessageBox::Information:
        return "Information";
    case QMessageBox::Warning:
        return "Warning";
    case QMessageBox::Critical:
        return "Error";
    case QMessageBox::Question:
        return "Confirm";
    default:
        return QApplication::applicationName();
    }
}

QMessageBox::StandardButton ShowMessageBox(QWidget* parent, const MessageBox& box)
{
    const QString title = box.title.isEmpty() ? MessageBoxTitle(box.icon) : box.title;
    TModal<QMessageBox> dialog(box.icon, title, box.text, box.buttons, DialogParent(parent));
    dialog->setTextFormat(Qt::PlainText);
    dialog->setDefaultButton(box.defaultButton);
    dialog->setEscapeButton(SafestOf(box.buttons));
    if (const QWidget* owner = dialog->parentWidget())
        OpenOverTheOperatorsWindowAs(*dialog->window(), *owner);
    dialog.Run();
    if (!dialog.Exists() || !dialog->clickedButton())
        return SafestOf(box.buttons);
    return dialog->standardButton(dialog->clickedButton());
}

void ShowMessage(QWidget* parent, const QString& text, const QString& title)
{
    ShowMessageBox(parent, {.text = text, .title = title});
}

void ShowInformation(QWidget* parent, const QString& text, const QString& title)
{
    ShowMessageBox(parent, {.text = text, .icon = QMessageBox::Information, .title = title});
}

void ShowWarning(QWidget* parent, const QString& text, const QString& title)
{
    ShowMessageBox(parent, {.text = text, .icon = QMessageBox::Warning, .title = title});
}

void ShowError(QWidget* parent, const QString& text, const QString& title)
{
    ShowMessageBox(parent, {.text = text, .icon = QMessageBox::Critical, .title = title});
}

bool Confirm(QWidget* parent, const QString& text, const QString& title)
{
    const auto buttons = QMessageBox::Yes | QMessageBox::No;
    return ShowMessageBox(parent, {text, QMessageBox::Question, buttons, QMessageBox::Yes, title}) == QMessageBox::Yes;
}

QMessageBox::StandardButton AskYesNoCancel(QWidget* parent, const QString& text, const QString& title)
{
    const auto buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    return ShowMessageBox(parent, {text, QMessageBox::Warning, buttons, QMessageBox::Yes, title});
}

std::optional<QString> AskText(QWidget* parent, const QString& title, const QString& prompt, const QString& text)
{
    return AskLine(parent, title, prompt, text, QLineEdit::Normal);
}

std::optional<QString> AskPassword(QWidget* parent, const QString& title, const QString& prompt)
{
    return AskLine(parent, title, prompt, {}, QLineEdit::Password);
}

} // namespace telvo
