#pragma once

// Makes named controls for a window's layouts, which take them over.

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>

class QDialog;
class QDialogButtonBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace telvo::manager {

template <typename Widget, typename... Arguments>
Widget* Named(const QString& name, Arguments&&... arguments)
{
    auto* widget = new Widget(std::forward<Arguments>(arguments)...);
    widget->setObjectName(name);
    return widget;
}

/// A label for text from outside, which is never taken for HTML.
QLabel* ValueLabel(const QString& name, const QString& text = {});
QSpinBox* SpinBox(const QString& name, int lowest, int highest, const QString& suffix = {});
QLineEdit* PasswordBox(const QString& name);
/// A box for a whole number that refuses whatever would take it past `lowest` .. `highest`, so that a value the
/// field cannot hold is never typed, let alone stored cut to its width. It may stay empty.
QLineEdit* NumberBox(const QString& name, std::int64_t lowest, std::int64_t highest);
/// A button that Return does not press unless it is made the default.
QPushButton* Button(const QString& name, const QString& caption, std::function<void()> onClick);
/// `btnOK` and `btnCancel`, which call the dialog's `accept` and `reject`.
QDialogButtonBox* OkCancelButtons(QDialog& dialog);

/// Gives a widget a background of its own.
void FillWith(QWidget& panel, const QColor& colour);
/// Of the main window and the unit windows: orange, or silver on a display with few colours.
QColor WindowColour(const QWidget& window);

/// Side by side, without margins.
QWidget* SideBySide(std::initializer_list<QWidget*> widgets);

/// A field and its caption. Without a caption the field takes the whole row.
struct FormRow {
    QString caption;
    QWidget* field;
};

QFormLayout* FormOf(std::initializer_list<FormRow> rows);
QGroupBox* FormGroup(const QString& title, std::initializer_list<FormRow> rows);

// For a field of a form, together with its caption.
void SetFieldEnabled(QWidget* field, bool enabled);
void SetFieldVisible(QWidget* field, bool visible);

} // namespace telvo::manager
