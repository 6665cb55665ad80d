#include "mimic/file/filer.h"

#include "mimic/file/stream_codec.h"
#include "platform/core/files.h"

namespace telvo::mimic {

namespace {

/// Nothing for a value that is never written: an empty text, picture or reference.
std::optional<StoredValue> ToStored(const Property& property, const Value& value)
{
    if (const auto* flag = std::get_if<bool>(&value))
        return StoredValue{*flag};
    if (const auto* number = std::get_if<double>(&value))
        return StoredValue{*number};
    if (const auto* text = std::get_if<QString>(&value); text && !text->isEmpty())
        return StoredValue{*text};
    if (const auto* bytes = std::get_if<QByteArray>(&value); bytes && !bytes->isEmpty())
        return StoredValue{*bytes};
    if (const auto* target = std::get_if<TComponent*>(&value); target && *target)
        return StoredValue{Identifier{(*target)->Name()}};
    const auto* number = std::get_if<std::int32_t>(&value);
    if (!number)
        return std::nullopt;
    if (property.kind == PropertyKind::Set) {
        StoredSet set;
        for (const NamedNumber& member : property.names) {
            if (*number >> member.number & 1)
                set.members += member.name;
        }
        return StoredValue{set};
    }
    const std::optional<QString> name = property.NameOf(*number);
    return name ? StoredValue{Identifier{*name}} : StoredValue{*number};
}

/// Leaves it to `Property::Set` to refuse a value of another kind.
Value FromStored(const Property& property, const StoredValue& stored)
{
    const auto numberOf = [&](const QString& name) {
        const std::optional<std::int32_t> number = property.NumberOf(name);
        if (!number)
            throw Exception("Invalid property value " + name);
        return *number;
    };
    if (const auto* number = stored.As<std::int32_t>())
        return property.kind == PropertyKind::Float ? Value(double(*number)) : Value(*number);
    if (const auto* identifier = stored.As<Identifier>(); identifier && property.kind != PropertyKind::Set)
        return numberOf(identifier->name);
    if (const auto* set = stored.As<StoredSet>(); set && property.kind == PropertyKind::Set) {
        std::int32_t bits = 0;
        for (const QString& member : set->members)
            bits |= 1 << numberOf(member);
        return bits;
    }
    return std::visit(
        []<typename T>(const T& data) -> Value {
            if constexpr (std::is_same_v<T, std::monostate>)
                return static_cast<TComponent*>(nullptr);
            else if constexpr (std::is_constructible_v<Value, T>)
                return data;
            else
                throw Exception("Invalid property value");
        },
        stored.data);
}

/// `fresh` is a new object of the same class, or null. Reading begins from such a one, so where it would have a text
/// that this object has emptied, the empty text is written.
void DescribeProperties(const TPersistent& object, const TPersistent* fresh, const QString& prefix,
                        std::vector<StoredProperty>& properties)
{
    for (const Property& property : object.Class().Properties()) {
        if (property.stored && !property.stored(object))
            continue;
        if (property.kind == PropertyKind::Object) {
            const TPersistent* freshPart = fresh ? std::get<TPersistent*>(property.read(*fresh)) : nullptr;
            if (const TPersistent* part = std::get<TPersistent*>(property.read(object)))
                DescribeProperties(*part, freshPart, prefix + property.name + '.', properties);
        } else if (property.write) {
            const Value value = property.read(object);
            std::optional<StoredValue> stored =
                value == property.defaultValue ? std::nullopt : ToStored(property, value);
            if (!stored && value == Value(QString()) && fresh && property.read(*fresh) != value)
                stored = StoredValue{QString()};
            if (stored)
                properties.push_back({prefix + property.name, std::move(*stored)});
        }
    }
}

/// A new component of the class, or null for a class that cannot be made.
std::unique_ptr<TComponent> FreshOf(const TClass& type)
{
    try {
        return type.Create();
    } catch (const Exception&) {
        return nullptr;
    }
}

/// Turns trees into components of one screen.
class TComponentReader {
public:
    enum class TakenNames { Refuse, Replace };

    TComponentReader(TComponent& screen, TakenNames takenNames) : FScreen(screen), FTakenNames(takenNames) {}

    /// Runs `read` with the loading flag up, and completes whatever it made. Returns the first failure.
    Result<> Run(const std::function<void()>& read)
    {
        const THold hold(FScreen);
        FScreen.SetLoading(true);
        Attempt(read);
        for (const Reference& reference : FReferences)
            Attempt([&] { Resolve(reference); });
        FScreen.SetLoading(false);
        for (TComponent* component : FRead)
            Attempt([&] { component->Loaded(); });
        return FStatus;
    }

    void Fill(TComponent& component, const StoredObject& object)
    {
        FRead.push_back(&component);
        FByStoredName.insert(object.name.toUpper(), &component);
        for (const StoredProperty& property : object.properties) {
            try {
                Apply(component, property);
            } catch (const Exception& exception) {
                throw Exception("Error reading " + object.name + '.' + property.name + ": " + MessageOf(exception));
            }
        }
        for (const StoredObject& child : object.children)
            Fill(Create(child, &component), child);
    }

    TComponent& Create(const StoredObject& object, TComponent* parent)
    {
        const TClass* type = FindClass(object.className);
        if (!type)
            throw Exception("Class " + object.className + " not found");
        const bool replace = FTakenNames == TakenNames::Replace && FScreen.FindComponent(object.name);
        return FScreen.Add(*type, parent, replace ? QString() : object.name);
    }

private:
    struct Reference {
        BoundProperty source;
        QString target;
    };

    void Attempt(const std::function<void()>& step)
    {
        try {
            step();
        } catch (const Exception& exception) {
            if (FStatus)
                FStatus = Error{MessageOf(exception)};
        }
    }

    void Apply(TComponent& component, const StoredProperty& stored)
    {
        const std::optional<BoundProperty> bound = FindProperty(component, stored.name);
        if (!bound) {
            if (!component.KeepsProperty(stored.name))
                throw Exception("Property does not exist");
            component.KeptProperties.push_back(stored);
            return;
        }
        const auto* identifier = stored.value.As<Identifier>();
        if (identifier && bound->property->kind == PropertyKind::Reference)
            FReferences.push_back({*bound, identifier->name});
        else
            bound->property->Set(*bound->object, FromStored(*bound->property, stored.value));
    }

    /// By the names in the file, because a component may have taken another since. A missing target is no failure.
    void Resolve(const Reference& reference)
    {
        TComponent* target = FByStoredName.value(reference.target.toUpper());
        reference.source.property->Set(*reference.source.object,
                                       target ? target : FScreen.FindComponent(reference.target));
    }

    TComponent& FScreen;
    TakenNames FTakenNames;
    std::vector<TComponent*> FRead;
    QHash<QString, TComponent*> FByStoredName;
    std::vector<Reference> FReferences;
    Result<> FStatus;
};

} // namespace

StoredObject Describe(const TComponent& component)
{
    StoredObject object{component.Class().Name(), component.Name()};
    DescribeProperties(component, FreshOf(component.Class()).get(), {}, object.properties);
    std::ranges::copy(component.KeptProperties, std::back_inserter(object.properties));
    for (const TComponent* child : component.ChildComponents())
        object.children.push_back(Describe(*child));
    for (const TComponent* owned : component.Components()) {
        if (!owned->ParentComponent())
            object.children.push_back(Describe(*owned));
    }
    return object;
}

Result<> Populate(TComponent& screen, const StoredObject& tree)
{
    TComponentReader reader(screen, TComponentReader::TakenNames::Refuse);
    return reader.Run([&] { reader.Fill(screen, tree); });
}

Inserted InsertComponents(TComponent& screen, TComponent* parent, const std::vector<StoredObject>& objects)
{
    Inserted inserted;
    TComponentReader reader(screen, TComponentReader::TakenNames::Replace);
    inserted.status = reader.Run([&] {
        for (const StoredObject& object : objects)
            reader.Fill(*inserted.components.emplace_back(&reader.Create(object, parent)), object);
    });
    return inserted;
}

Result<> ReadScreenFile(const QString& path, TComponent& screen)
{
    const Result<QByteArray> bytes = ReadFile(path);
    if (!bytes)
        return bytes.Failure();
    const DecodedStream decoded = DecodeStream(*bytes);
    const Result<> populated = Populate(screen, decoded.root);
    // Whatever was wrong in the tree came before the place where the bytes broke off.
    return populated ? decoded.status : populated;
}

Result<> WriteScreenFile(const QString& path, const TComponent& screen, const QString& screenName)
{
    return SaveFile(path, EncodeResource(Describe(screen), screenName));
}

} // namespace telvo::mimic
