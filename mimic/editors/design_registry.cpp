#include "mimic/editors/design_registry.h"

#include "platform/ui/icons.h"

#include <map>

namespace telvo::mimic {

namespace {

std::map<QString, PropertyEditor> Editors;
std::vector<std::pair<const TClass*, ComponentVerb>> Verbs;
std::map<QString, QByteArray> IconShapes;

} // namespace

void RegisterPropertyEditor(const QString& key, PropertyEditor editor)
{
    Editors[key.toUpper()] = std::move(editor);
}

const PropertyEditor* FindPropertyEditor(const TClass& type, const Property& property)
{
    const QString partClass = property.referenceClass ? property.referenceClass().Name() : QString();
    for (const QString& key : {QString(type.Name() + '.' + property.name), property.editor, partClass}) {
        if (const auto found = Editors.find(key.toUpper()); found != Editors.end())
            return &found->second;
    }
    return nullptr;
}

void RegisterComponentVerb(const TClass& type, ComponentVerb verb)
{
    std::erase_if(Verbs,
                  [&](const auto& known) { return known.first == &type && known.second.caption == verb.caption; });
    Verbs.emplace_back(&type, std::move(verb));
}

std::vector<ComponentVerb> ComponentVerbsOf(const TClass& type)
{
    std::vector<ComponentVerb> verbs;
    for (const auto& [owner, verb] : Verbs) {
        if (type.InheritsFrom(*owner))
            verbs.push_back(verb);
    }
    return verbs;
}

void RegisterComponentIcon(const QString& className, const QByteArray& shapes)
{
    IconShapes[className.toUpper()] = shapes;
}

QIcon ComponentIconOf(const TClass& type)
{
    const auto found = IconShapes.find(type.Name().toUpper());
    return found == IconShapes.end() ? QIcon() : DrawIcon(found->second);
}

} // namespace telvo::mimic
