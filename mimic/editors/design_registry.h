#pragma once

#include "mimic/model/component.h"

#include <QIcon>

class QWidget;

// What a component class tells the design tools about itself, beyond its table of properties.

namespace telvo::mimic {

/// One property of one selected component.
struct EditedProperty {
    TComponent& component;
    /// The component itself, or the part of it that has the property.
    TPersistent& object;
    const Property& property;

    Value Read() const { return property.read(object); }
    void Write(const Value& value) const { property.Set(object, value); }
    /// The sub-object that the property stands for.
    template <typename T>
    T& Part() const
    {
        return static_cast<T&>(*std::get<TPersistent*>(Read()));
    }
};

/// Is made to each selected component in turn, and throws an `Exception` for a value that does not fit.
using PropertyChange = std::function<void(const EditedProperty&)>;

/// How the inspector shows and edits a property. What is left empty is done as for any property of its kind.
struct PropertyEditor {
    std::function<QString(const EditedProperty&)> text;
    /// The entries of a drop-down list.
    std::function<QStringList(const EditedProperty&)> choices;
    /// Takes a text that was typed or picked, and throws an `Exception` for one that does not fit.
    std::function<void(const EditedProperty&, const QString&)> accept;
    /// Gives the row a button. It is run for the first selected component, under a `THold`; it returns the change
    /// to make, or nothing after Cancel.
    std::function<PropertyChange(const EditedProperty&, QWidget* parent)> dialog;
    /// The text cannot be typed over.
    bool readOnlyText = false;
    /// The property is listed only while one component is selected.
    bool singleSelection = false;
};

/// `key` is, in the order in which they are sought: "Class.Property" ("TScript.FileName"), the name given to
/// `Property::EditedAs`, or the class of a sub-object or reference ("TUAF").
void RegisterPropertyEditor(const QString& key, PropertyEditor editor);
/// Null when the property has none of its own.
const PropertyEditor* FindPropertyEditor(const TClass& type, const Property& property);

/// A command that the designer's pop-up menu offers while one component of a class, or a control directly inside
/// one, is selected.
struct ComponentVerb {
    QString caption;
    std::function<void(TComponent&)> run;
};

void RegisterComponentVerb(const TClass& type, ComponentVerb verb);
std::vector<ComponentVerb> ComponentVerbsOf(const TClass& type);

/// `shapes` as for `DrawIcon`. A control without an icon is shown in the palette as a small picture of itself.
void RegisterComponentIcon(const QString& className, const QByteArray& shapes);
/// A null icon when the class has none.
QIcon ComponentIconOf(const TClass& type);

} // namespace telvo::mimic
