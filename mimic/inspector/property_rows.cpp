#include "mimic/inspector/property_rows.h"

#include "mimic/controls/graphics.h"
#include "mimic/inspector/kind_editors.h"
#include "mimic/inspector/property_rules.h"
#include "mimic/model/host.h"
#include "platform/core/result.h"

namespace telvo::mimic {

namespace {

using EditedProperties = std::vector<EditedProperty>;

std::optional<EditedProperty> Find(TComponent* component, const QString& path)
{
    const std::optional<BoundProperty> bound = component ? FindProperty(*component, path) : std::nullopt;
    if (!bound)
        return std::nullopt;
    return EditedProperty{*component, *bound->object, *bound->property};
}

bool IsListed(const EditedProperty& edited)
{
    // A font's Name and Color are not the component's, which the rules speak of.
    return edited.property.kind != PropertyKind::Binary &&
           (dynamic_cast<const TFont*>(&edited.object) || FilterProperty(edited.component, edited.property.name));
}

bool AreAlike(const Property& first, const Property& second)
{
    const auto nameOf = [](const NamedNumber& named) { return std::string_view(named.name); };
    return first.kind == second.kind && first.referenceClass == second.referenceClass &&
           std::ranges::equal(first.names, second.names, {}, nameOf, nameOf);
}

/// Empty unless every component lists the property.
EditedProperties Shared(const Selection& selection, const QString& path)
{
    EditedProperties all;
    for (TComponent* component : selection) {
        const std::optional<EditedProperty> edited = Find(component, path);
        if (!edited || !IsListed(*edited) || (!all.empty() && !AreAlike(all.front().property, edited->property)))
            return {};
        all.push_back(*edited);
    }
    return all;
}

PropertyRow WithValue(PropertyRow row, const EditedProperties& all)
{
    row.text = row.editor.text(all.front());
    if (!std::ranges::all_of(all, [&](const EditedProperty& each) { return row.editor.text(each) == row.text; }))
        row.text.clear();
    if (row.editor.choices)
        row.choices = row.editor.choices(all.front());
    return row;
}

void AddRows(std::vector<PropertyRow>& rows, const Selection& selection, const TClass& type, const QString& parentKey)
{
    QStringList names;
    for (const Property& property : type.Properties())
        names += property.name;
    std::ranges::stable_sort(names, {}, [](const QString& name) { return AliasOf(name).toUpper(); });

    for (const QString& name : names) {
        const QString path = parentKey.isEmpty() ? name : QString(parentKey + '.' + name);
        const EditedProperties all = Shared(selection, path);
        if (all.empty())
            continue;
        const Property& property = all.front().property;
        PropertyEditor editor = EditorOf(type, property);
        if (editor.singleSelection && all.size() > 1)
            continue;
        if (IsReadOnlyProperty(name))
            editor = {.text = editor.text};
        rows.push_back(WithValue({path, path, parentKey, AliasOf(name), HelpOf(name), {}, {}, editor}, all));

        if (property.kind == PropertyKind::Object)
            AddRows(rows, selection, property.referenceClass(), path);
        if (property.kind != PropertyKind::Set || !property.write)
            continue;
        for (const auto& [member, bit] : property.names)
            rows.push_back(WithValue({path, path + '.' + member, path, member, {}, {}, {}, SetMemberEditor(bit)}, all));
    }
}

bool Apply(const Selection& selection, const PropertyRow& row, const PropertyChange& change)
{
    bool changed = false;
    try {
        for (const QPointer<TComponent>& component : selection) {
            if (const std::optional<EditedProperty> edited = Find(component, row.path)) {
                const THold hold(*component);
                change(*edited);
                changed = true;
            }
        }
    } catch (const Exception&) {
        Host().Complain("Invalid entry");
    }
    return changed;
}

} // namespace

std::vector<PropertyRow> RowsOf(const Selection& selection)
{
    Selection living = selection;
    std::erase(living, nullptr);
    std::vector<PropertyRow> rows;
    if (!living.empty())
        AddRows(rows, living, living.front()->Class(), {});
    return rows;
}

bool AcceptText(const Selection& selection, const PropertyRow& row, const QString& text)
{
    Selection takers = selection;
    // Some setters do more than store, such as the one that unbinds a dynamic property.
    std::erase_if(takers, [&](TComponent* component) {
        const std::optional<EditedProperty> edited = Find(component, row.path);
        return !edited || row.editor.text(*edited) == text || IsValueRefused(*component, row.path, text);
    });
    return row.editor.accept &&
           Apply(takers, row, [&](const EditedProperty& edited) { row.editor.accept(edited, text); });
}

bool RunEditorDialog(const Selection& selection, const PropertyRow& row, QWidget* parent)
{
    const std::optional<EditedProperty> first = selection.empty() ? std::nullopt : Find(selection.front(), row.path);
    if (!first)
        return false;
    const THold hold(first->component);
    const PropertyChange change = row.editor.dialog(*first, parent);
    return change && Apply(selection, row, change);
}

} // namespace telvo::mimic
