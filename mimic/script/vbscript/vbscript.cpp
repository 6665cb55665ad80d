#include "mimic/script/vbscript/vbscript.h"

#include "platform/core/text.h"

#include <cmath>

namespace telvo::script {

namespace {

/// `Err`: a view of the run's last error.
class TErr : public TObject {
public:
    explicit TErr(Runtime& runtime) : FRuntime(runtime) {}

    QString TypeName() const override { return "ErrObject"; }

    bool Has(const QString& member) const override
    {
        return QStringList{"Number", "Description", "Source", "Clear", "Raise"}.contains(member, Qt::CaseInsensitive);
    }

    Variant Get(const QString& member, std::span<const Variant> arguments) override
    {
        if (!Has(member))
            throw Fault::Of(FaultCode::NoSuchMember, member);
        if (SameText(member, "Raise"))
            Raise({{arguments.begin(), arguments.end()}, FRuntime});
        if (SameText(member, "Clear")) {
            FRuntime.lastError.reset();
            FRuntime.lastErrorSource.clear();
            return {};
        }
        if (SameText(member, "Number"))
            return int(Last().code);
        return SameText(member, "Source") ? FRuntime.lastErrorSource : MessageOf(Last());
    }

    void Set(const QString& member, const Variant& value) override
    {
        if (SameText(member, "Number"))
            FRuntime.lastError = Fault(FaultCode(value.ToInt32()), MessageOf(Last()));
        else if (SameText(member, "Description"))
            FRuntime.lastError = Fault(Last().code, value.ToText());
        else if (SameText(member, "Source"))
            FRuntime.lastErrorSource = value.ToText();
        else
            throw Fault::Of(FaultCode::NotAssignable, member);
    }

    std::optional<Variant> DefaultValue() const override { return int(Last().code); }

private:
    Fault Last() const { return FRuntime.lastError.value_or(Fault(FaultCode(0), {})); }

    [[noreturn]] void Raise(const Arguments& a)
    {
        const auto code = FaultCode(a.Whole(0));
        if (code == FaultCode(0))
            throw Fault::Of(FaultCode::BadArgument);
        FRuntime.lastErrorSource = a.Text(1);
        throw a.Has(2) ? Fault(code, a.Text(2)) : Fault::Of(code);
    }

    Runtime& FRuntime;
};

struct VbType {
    const char* name;
    int code;
};

VbType TypeOf(const Variant& value)
{
    const auto* whole = value.As<Integer>();
    const std::pair<bool, VbType> types[] = {
        {value.Is<Empty>(), {"Empty", 0}},
        {value.Is<Null>(), {"Null", 1}},
        {whole && std::in_range<std::int16_t>(*whole), {"Integer", 2}},
        {whole && std::in_range<std::int32_t>(*whole), {"Long", 3}},
        {value.Is<Date>(), {"Date", 7}},
        {value.Is<QString>(), {"String", 8}},
        {value.Is<ObjectPtr>(), {"Nothing", 9}},
        {value.Is<bool>(), {"Boolean", 11}},
        {value.Is<ArrayPtr>(), {"Variant()", 8204}},
        {true, {"Double", 5}},
    };
    return std::ranges::find(types, true, &std::pair<bool, VbType>::first)->second;
}

Variant TypeName(Arguments& a)
{
    const auto* object = a[0].As<ObjectPtr>();
    return object && *object ? (*object)->TypeName() : TypeOf(a[0]).name;
}

template <typename T>
Variant Narrowed(Arguments& a)
{
    if (!std::in_range<T>(a[0].ToInteger()))
        throw Fault::Of(FaultCode::Overflow);
    return a[0].ToInteger();
}

const TArray::Dimension& DimensionOf(Arguments& a)
{
    const auto& dimensions = a[0].ToArray().Dimensions();
    const Integer number = a.Whole(1, 1);
    if (number < 1 || number > std::ssize(dimensions))
        throw Fault::Of(FaultCode::BadSubscript);
    return dimensions[number - 1];
}

Variant Erase(Arguments& a)
{
    a.values[0] = std::make_shared<TArray>(a[0].ToArray().Dimensions(), Variant());
    return {};
}

const Library& ValueLibrary()
{
    using A = Arguments;
    using V = Variant;
    constexpr auto PassesNull = Builtin::PassesNull;
    static const Library library = {
        {"CBool", 1, 1, [](A& a) -> V { return a[0].ToBool(); }},
        {"CByte", 1, 1, Narrowed<std::uint8_t>},
        {"CInt", 1, 1, Narrowed<std::int16_t>},
        {"CLng", 1, 1, Narrowed<std::int32_t>},
        {"CSng", 1, 1, [](A& a) -> V { return a.Real(0); }},
        {"CDbl", 1, 1, [](A& a) -> V { return a.Real(0); }},
        {"CCur", 1, 1, [](A& a) -> V { return Finite(std::nearbyint(a.Real(0) * 1e4) / 1e4); }},
        {"CStr", 1, 1, [](A& a) -> V { return a.Text(0); }},
        {"CDate", 1, 1, [](A& a) -> V { return a.Time(0); }},
        {"IsArray", 1, 1, HasType<ArrayPtr>},
        {"IsEmpty", 1, 1, HasType<Empty>},
        {"IsNull", 1, 1, HasType<Null>},
        {"IsObject", 1, 1, HasType<ObjectPtr>},
        {"IsNumeric", 1, 1, [](A& a) -> V { return !a[0].Is<Date>() && a[0].TryNumber(); }},
        {"IsDate", 1, 1, [](A& a) -> V { return (a[0].Is<Date>() || a[0].Is<QString>()) && a[0].TryDateTime(); }},
        {"TypeName", 1, 1, TypeName},
        {"VarType", 1, 1, [](A& a) -> V { return TypeOf(a[0]).code; }},
        {"Int", 1, 1, [](A& a) { return WholeNumber(std::floor(a.Real(0))); }, PassesNull},
        {"Fix", 1, 1, [](A& a) { return WholeNumber(std::trunc(a.Real(0))); }, PassesNull},
        {"Sgn", 1, 1, [](A& a) -> V { return (a.Real(0) > 0) - (a.Real(0) < 0); }},
        {"Sqr", 1, 1, SquareRoot},
        {"Log", 1, 1, Logarithm},
        {"Atn", 1, 1, ArcTangent},
        {"Rnd", 0, 1, [](A& a) -> V { return RandomFraction(a.runtime); }},
        {"Array", 0, SIZE_MAX, [](A& a) { return V::ListOf(a.values); }},
        {"LBound", 1, 2, [](A& a) -> V { return DimensionOf(a).first; }},
        {"UBound", 1, 2, [](A& a) -> V { return DimensionOf(a).Last(); }},
        {"Erase", 1, 1, Erase, Builtin::ChangesFirst},
        {"Err", 0, 0, [](A& a) -> V { return ObjectPtr(std::make_shared<TErr>(a.runtime)); }},
        {"MsgBox", 1, 3,
         [](A& a) -> V {
             return a.runtime.environment.prompt({a.Text(0), int(a.Whole(1)), a.Text(2)});
         }},
    };
    return library;
}

QHash<QString, Variant> Constants()
{
    QHash<QString, Variant> constants = {{"vbCr", "\r"},
                                         {"vbLf", "\n"},
                                         {"vbCrLf", "\r\n"},
                                         {"vbNewLine", "\r\n"},
                                         {"vbTab", "\t"},
                                         {"vbNullString", ""},
                                         {"vbObjectError", INT32_MIN + 0x40000}};
    struct Series {
        int first;
        int step;
        const char* names;
    };
    static constexpr Series Numbers[] = {
        {0, 1, "OKOnly OKCancel AbortRetryIgnore YesNoCancel YesNo RetryCancel"},
        {16, 16, "Critical Question Exclamation Information"},
        {0, 256, "DefaultButton1 DefaultButton2 DefaultButton3"},
        {1, 1, "OK Cancel Abort Retry Ignore Yes No"},
        {0, 1, "BinaryCompare TextCompare"},
        {-2, 1, "UseDefault True False"},
        {1, 1, "Sunday Monday Tuesday Wednesday Thursday Friday Saturday"},
        {0, 1, "GeneralDate LongDate ShortDate LongTime ShortTime"},
        {0, 1, "Empty Null Integer Long Single Double Currency Date String Object Error Boolean Variant"},
        {8192, 0, "Array"},
        {0x000000, 0xFF, "Black Red"},
        {0x00FF00, 0xFF, "Green Yellow"},
        {0xFF0000, 0xFF, "Blue Magenta"},
        {0xFFFF00, 0xFF, "Cyan White"},
    };
    for (auto [number, step, names] : Numbers) {
        for (const QString& name : QString(names).split(' '))
            constants.insert("vb" + name, std::exchange(number, number + step));
    }
    return constants;
}

} // namespace

std::unique_ptr<TEngine> CreateVbScriptEngine()
{
    static const Dialect dialect = {
        .parse = vbscript::Parse,
        .libraries = {&CommonLibrary(), &ValueLibrary(), &vbscript::TextLibrary(), &vbscript::DateLibrary()},
        .constants = Constants(),
    };
    return CreateInterpreter(dialect);
}

} // namespace telvo::script
