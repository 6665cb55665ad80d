#include "mimic/script/component/screen_objects.h"

#include "mimic/script/host/fault.h"

#include <QPointer>

namespace telvo::mimic {

using script::Fault;
using script::FaultCode;
using script::ObjectPtr;
using script::Variant;

namespace {

void AddConstants(QHash<QString, Variant>& names, const TClass& type)
{
    for (const Property& property : type.Properties()) {
        for (const NamedNumber& named : property.names)
            names.insert(named.name, named.number);
        if (property.kind == PropertyKind::Object)
            AddConstants(names, property.referenceClass());
    }
}

/// A number, or the name of one.
std::int32_t NumberFor(const Property& property, const Variant& value)
{
    const auto named = value.Is<QString>() ? property.NumberOf(value.ToText()) : std::nullopt;
    return named ? *named : value.ToInt32();
}

/// To scripts, a set is a list of its members.
Variant MembersOf(const Property& property, std::int32_t bits)
{
    std::vector<Variant> members;
    for (const NamedNumber& member : property.names) {
        if (bits >> member.number & 1)
            members.emplace_back(member.number);
    }
    return Variant::ListOf(std::move(members));
}

std::int32_t BitsOf(const Property& property, const Variant& members)
{
    std::int32_t bits = 0;
    for (const Variant& member : members.ToArray().Items()) {
        const std::int32_t bit = NumberFor(property, member);
        if (!property.NameOf(bit))
            throw Fault::Of(FaultCode::BadArgument, property.name);
        bits |= 1 << bit;
    }
    return bits;
}

} // namespace

class TScreenObjects::TPublished : public script::TObject {
public:
    TPublished(TScreenObjects& objects, TComponent& component, TPersistent& object)
        : FObjects(objects), FComponent(&component), FObject(object), FClass(object.Class())
    {
    }

    bool Exists() const { return FComponent; }
    QString TypeName() const override { return FClass.Name(); }
    bool Has(const QString& member) const override { return FClass.FindProperty(member); }

    Variant Get(const QString& member, std::span<const Variant> arguments) override
    {
        const THold hold(Component());
        if (TComponent* owned = Has(member) ? nullptr : FComponent->FindComponent(member))
            return FObjects.ObjectFor(*owned, *owned);
        const Property& property = PropertyNamed(member);
        if (!arguments.empty())
            throw Fault::Of(FaultCode::ArgumentCount, member);
        return std::visit([&](const auto& value) { return ToScript(property, value); }, property.read(FObject));
    }

    void Set(const QString& member, const Variant& value) override
    {
        const THold hold(Component());
        const Property& property = PropertyNamed(member);
        property.Set(FObject, FromScript(property, value));
    }

private:
    TComponent& Component() const
    {
        if (!FComponent)
            throw Fault(FaultCode::ObjectRequired, "The component no longer exists");
        return *FComponent;
    }

    const Property& PropertyNamed(const QString& member) const
    {
        if (!Has(member))
            throw Fault::Of(FaultCode::NoSuchMember, member);
        return *FClass.FindProperty(member);
    }

    template <typename T>
    Variant ToScript(const Property& property, const T& value) const
    {
        if constexpr (std::is_same_v<T, TComponent*>)
            return value ? FObjects.ObjectFor(*value, *value) : nullptr;
        else if constexpr (std::is_same_v<T, TPersistent*>)
            return FObjects.ObjectFor(Component(), *value);
        else if constexpr (std::is_same_v<T, QByteArray>)
            throw Fault::Of(FaultCode::TypeMismatch, property.name);
        else if constexpr (std::is_same_v<T, std::int32_t>)
            return property.kind == PropertyKind::Set ? MembersOf(property, value) : value;
        else
            return value;
    }

    static Value FromScript(const Property& property, const Variant& value)
    {
        switch (property.kind) {
        case PropertyKind::Boolean:
            return value.ToBool();
        case PropertyKind::Float:
            return value.ToDouble();
        case PropertyKind::String:
            return value.ToText();
        case PropertyKind::Set:
            return BitsOf(property, value);
        case PropertyKind::Reference:
            return value == ObjectPtr() ? nullptr : dynamic_cast<TComponent*>(&Unwrapped(value));
        case PropertyKind::Object:
            return &Unwrapped(value);
        default:
            return NumberFor(property, value);
        }
    }

    static TPersistent& Unwrapped(const Variant& value)
    {
        const auto* published = dynamic_cast<const TPublished*>(value.ToObject().get());
        if (!published || !published->Exists())
            throw Fault::Of(FaultCode::ObjectRequired);
        return published->FObject;
    }

    TScreenObjects& FObjects;
    QPointer<TComponent> FComponent;
    TPersistent& FObject;
    const TClass& FClass;
};

QHash<QString, Variant> TScreenObjects::NamesOf(TComponent& screen)
{
    QHash<QString, Variant> names;
    for (const TClass* type : RegisteredClasses())
        AddConstants(names, *type);
    if (!screen.Name().isEmpty())
        names.insert(screen.Name(), ObjectFor(screen, screen));
    for (TComponent* component : screen.Components())
        names.insert(component->Name(), ObjectFor(*component, *component));
    return names;
}

ObjectPtr TScreenObjects::ObjectFor(TComponent& component, TPersistent& object)
{
    std::shared_ptr<TPublished>& known = FObjects[&object];
    if (!known || !known->Exists())
        known = std::make_shared<TPublished>(*this, component, object);
    return known;
}

} // namespace telvo::mimic
