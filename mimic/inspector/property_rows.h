#pragma once

#include "mimic/editors/design_registry.h"

#include <QPointer>

// What the inspector shows of a selection, and how it changes it, without any window.

namespace telvo::mimic {

/// Components may go at any time; those that have are passed over.
using Selection = std::vector<QPointer<TComponent>>;

struct PropertyRow {
    /// The property, such as "Font.Style".
    QString path;
    /// The path, and for a member of a set its name behind it.
    QString key;
    /// The key of the row that this one is beneath; empty at the top.
    QString parentKey;
    QString caption;
    QString help;
    /// Empty where the components differ.
    QString text;
    QStringList choices;
    PropertyEditor editor;
};

/// The listed properties that all the components share, by caption, each followed by its sub-properties.
std::vector<PropertyRow> RowsOf(const Selection& selection);

/// Gives a typed or picked value to every component. One that does not fit is answered with "Invalid entry".
/// Both return whether anything was changed, and may pump messages.
bool AcceptText(const Selection& selection, const PropertyRow& row, const QString& text);
bool RunEditorDialog(const Selection& selection, const PropertyRow& row, QWidget* parent);

} // namespace telvo::mimic
