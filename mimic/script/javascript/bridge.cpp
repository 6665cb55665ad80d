#include "mimic/script/javascript/bridge.h"

namespace telvo::script {

namespace {

/// Defines `ShowMessage`, and gives the maker of proxies.
constexpr auto Prelude = R"((function (bridge, global) {
    global.ShowMessage = text => bridge.ShowMessage(String(text));
    return number => new Proxy({}, {
        has: (target, key) => typeof key === 'string' && bridge.Has(number, key),
        get: (target, key) => typeof key !== 'string' || key in target ? target[key] : bridge.Get(number, key),
        set: (target, key, value) => { bridge.Set(number, String(key), value); return true; }
    });
}))";

} // namespace

TBridge::TBridge(QJSEngine& engine, Environment environment) : FEngine(engine), FEnvironment(std::move(environment))
{
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    QJSValue global = engine.globalObject();
    FMakeProxy = engine.evaluate(Prelude).call({engine.newQObject(this), global});
    for (auto entry = FEnvironment.names.cbegin(); entry != FEnvironment.names.cend(); ++entry) {
        if (!global.hasProperty(entry.key()))
            global.setProperty(entry.key(), ToScript(entry.value()));
    }
}

bool TBridge::Has(int object, const QString& member) const
{
    return FShown[object].object->Has(member);
}

QJSValue TBridge::Get(int object, const QString& member)
{
    QJSValue result;
    Guarded([&] { result = ToScript(FShown[object].object->Get(member, {})); });
    return result;
}

void TBridge::Set(int object, const QString& member, const QJSValue& value)
{
    Guarded([&] {
        const Variant converted = FromScript(value);
        FShown[object].object->Set(member, converted);
    });
}

void TBridge::ShowMessage(const QString& text)
{
    Guarded([&] { FEnvironment.prompt({text}); });
}

void TBridge::Guarded(const std::function<void()>& work)
{
    try {
        work();
    } catch (const std::exception& exception) {
        FEngine.throwError(MessageOf(exception));
    }
}

QJSValue TBridge::ToScript(const Variant& value)
{
    if (const auto* object = value.As<ObjectPtr>())
        return *object ? ProxyOf(*object) : QJSValue::NullValue;
    if (value.Is<ArrayPtr>()) {
        QJSValue array = FEngine.newArray();
        quint32 index = 0;
        for (const Variant& item : value.ToArray().Items())
            array.setProperty(index++, ToScript(item));
        return array;
    }
    if (value.Is<Empty>() || value.Is<Null>())
        return value.Is<Null>() ? QJSValue::NullValue : QJSValue::UndefinedValue;
    if (value.Is<bool>())
        return value.ToBool();
    return value.Is<QString>() ? QJSValue(value.ToText()) : QJSValue(value.ToDouble());
}

QJSValue TBridge::ProxyOf(const ObjectPtr& object)
{
    if (!FNumbers.contains(object.get())) {
        const int number = int(FShown.size());
        FShown.push_back({object, FMakeProxy.call({number})});
        FNumbers.insert(object.get(), number);
    }
    return FShown[FNumbers[object.get()]].proxy;
}

Variant TBridge::FromScript(const QJSValue& value) const
{
    if (!value.isArray())
        return ScalarFromScript(value);
    std::vector<Variant> items(CheckedSize(value.property("length").toUInt()));
    for (quint32 index = 0; index < items.size(); ++index)
        items[index] = ScalarFromScript(value.property(index));
    return Variant::ListOf(std::move(items));
}

Variant TBridge::ScalarFromScript(const QJSValue& value) const
{
    if (value.isUndefined())
        return {};
    if (value.isNull())
        return ObjectPtr();
    if (value.isBool())
        return value.toBool();
    if (value.isNumber())
        return value.toNumber();
    if (value.isObject()) {
        for (const Shown& shown : FShown) {
            if (shown.proxy.strictlyEquals(value))
                return shown.object;
        }
    }
    return value.toString();
}

} // namespace telvo::script
