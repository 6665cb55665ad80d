#include "mimic/model/persistent.h"

#include "mimic/model/component.h"
#include "platform/core/result.h"
#include "platform/core/text.h"

namespace telvo::mimic {

namespace {

std::vector<const TClass*>& Registry()
{
    static std::vector<const TClass*> classes;
    return classes;
}

BoundProperty RequireProperty(const TPersistent& object, const QString& path)
{
    const std::optional<BoundProperty> bound = FindProperty(object, path);
    if (!bound)
        throw Exception("Property " + path + " does not exist");
    return *bound;
}

} // namespace

TClass::TClass(QString name, const TClass* parent, Factory factory, std::vector<Property> properties)
    : FName(std::move(name)), FParent(parent), FFactory(factory)
{
    if (parent) {
        FProperties = parent->FProperties;
        FPositions = parent->FPositions;
    }
    for (Property& property : properties) {
        const QString key = property.name.toUpper();
        if (!FPositions.contains(key)) {
            FPositions.insert(key, FProperties.size());
            FProperties.emplace_back();
        }
        FProperties[FPositions.value(key)] = std::move(property);
    }
}

bool TClass::InheritsFrom(const TClass& ancestor) const
{
    return this == &ancestor || (FParent && FParent->InheritsFrom(ancestor));
}

const Property* TClass::FindProperty(const QString& name) const
{
    const auto found = FPositions.constFind(name.toUpper());
    return found == FPositions.cend() ? nullptr : &FProperties[*found];
}

std::unique_ptr<TComponent> TClass::Create() const
{
    if (!FFactory)
        throw Exception("Class " + FName + " cannot be created");
    return FFactory();
}

void RegisterClass(const TClass& type)
{
    if (!FindClass(type.Name()))
        Registry().push_back(&type);
}

const TClass* FindClass(const QString& name)
{
    const auto found =
        std::ranges::find_if(Registry(), [&](const TClass* type) { return SameText(type->Name(), name); });
    return found == Registry().end() ? nullptr : *found;
}

const std::vector<const TClass*>& RegisteredClasses()
{
    return Registry();
}

Value TPersistent::Get(const QString& path) const
{
    const BoundProperty bound = RequireProperty(*this, path);
    return bound.property->read(*bound.object);
}

void TPersistent::Set(const QString& path, const Value& value)
{
    const BoundProperty bound = RequireProperty(*this, path);
    bound.property->Set(*bound.object, value);
}

void TPersistent::Changed()
{
    if (OnChange)
        OnChange();
}

std::optional<BoundProperty> FindProperty(const TPersistent& object, const QString& path)
{
    const qsizetype dot = path.indexOf('.');
    const Property* property = object.Class().FindProperty(dot < 0 ? path : path.left(dot));
    if (!property)
        return std::nullopt;
    if (dot < 0)
        return BoundProperty{const_cast<TPersistent*>(&object), property};
    const TPersistent* part =
        property->kind == PropertyKind::Object ? std::get<TPersistent*>(property->read(object)) : nullptr;
    return part ? FindProperty(*part, path.mid(dot + 1)) : std::nullopt;
}

} // namespace telvo::mimic
