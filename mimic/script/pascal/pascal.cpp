#include "mimic/script/pascal/pascal.h"

#include "platform/core/date_text.h"
#include "platform/core/number_text.h"

#include <QRegularExpression>

#include <cmath>
#include <numbers>

namespace telvo::script {

namespace {

using A = Arguments;
using V = Variant;

template <typename T>
T Converted(const std::optional<T>& value, const A& a, const char* kind)
{
    if (!value)
        throw Fault(FaultCode::TypeMismatch, FormatText("'%s' is not a valid %s", a.Text(0), kind));
    return *value;
}

QString FormatField(const QString& field, const Variant& value)
{
    if (field.endsWith('s'))
        return FormatText(field, value.ToText());
    if (QString("dux").contains(field.back()))
        return FormatText(QString(field).replace('x', 'X'), value.ToInteger());
    return FormatText(field, value.ToDouble());
}

Variant Format(A& a)
{
    static const QRegularExpression Field(R"(%(%|-?\d{0,3}(\.\d{1,2})?[duxsfgn])?)",
                                          QRegularExpression::CaseInsensitiveOption);
    const QString pattern = a.Text(0);
    const std::vector<Variant>& values = a[1].ToArray().Items();
    auto next = values.begin();
    QString text;
    qsizetype done = 0;
    for (const QRegularExpressionMatch& field : Field.globalMatch(pattern)) {
        const bool isPercent = field.captured() == "%%";
        if (field.captured(1).isEmpty() || (!isPercent && next == values.end()))
            throw Fault(FaultCode::BadArgument, "The format '" + pattern + "' does not fit its arguments");
        text += pattern.mid(done, field.capturedStart() - done);
        text += isPercent ? "%" : FormatField(field.captured().toLower(), *next++);
        CheckedSize(text.size());
        done = field.capturedEnd();
    }
    return text + pattern.mid(done);
}

Variant Ordinal(A& a)
{
    if (a[0].Is<QString>())
        return CharacterCode(a);
    return a[0].Is<bool>() ? int(a[0].ToBool()) : a[0].ToInteger();
}

/// Of an array's first dimension, or of a text.
TArray::Dimension Extent(const A& a)
{
    return a[0].Is<ArrayPtr>() ? a[0].ToArray().Dimensions().at(0) : TArray::Dimension{1, a.Text(0).size()};
}

/// For a procedure that changes one of its arguments.
Variant Store(A& a, std::size_t index, Variant value)
{
    a.values[index] = std::move(value);
    return {};
}

Variant SetLength(A& a)
{
    const qsizetype length = CheckedSize(a.Whole(1));
    if (a[0].Is<QString>())
        return Store(a, 0, a.Text(0).leftJustified(length, ' ', true));
    if (a[0].Is<Empty>())
        a.values[0] = V::ListOf({});
    a.values[0].ToWritableArray().Resize({{0, length}});
    return {};
}

Variant Insert(A& a)
{
    QString text = a.Text(1);
    CheckedSize(text.size() + a.Text(0).size());
    return Store(a, 1, text.insert(std::clamp<Integer>(a.Whole(2) - 1, 0, text.size()), a.Text(0)));
}

Variant Delete(A& a)
{
    return Store(a, 0, a.Whole(1) < 1 ? a.Text(0) : a.Text(0).remove(a.Whole(1) - 1, std::max<Integer>(a.Whole(2), 0)));
}

Variant Copy(A& a)
{
    return a.Text(0).mid(std::max<Integer>(a.Whole(1) - 1, 0), std::max<Integer>(a.Whole(2, INT_MAX), 0));
}

template <int CalendarFields::*... Fields>
Variant Decode(A& a)
{
    const CalendarFields fields = a.Time(0).Fields();
    a.values = {a[0], fields.*Fields...};
    return {};
}

template <int CalendarFields::*... Fields>
Variant Encode(A& a)
{
    CalendarFields fields;
    std::size_t index = 0;
    ((fields.*Fields = int(a.Whole(index++))), ...);
    if (const auto time = DateTime::FromFields(fields))
        return *time;
    throw Fault::Of(FaultCode::BadArgument);
}

Variant Random(A& a)
{
    const double fraction = RandomFraction(a.runtime);
    return a.Has(0) ? WholeNumber(std::floor(fraction * double(a.Whole(0)))) : fraction;
}

template <Operator Direction>
Variant Step(A& a)
{
    return Store(a, 0, Operate(Direction, a[0].ToNumber(), a.Has(1) ? a[1] : 1));
}

template <Operator Better>
Variant Best(A& a)
{
    return Holds(Operate(Better, a[0], a[1])) ? a[0] : a[1];
}

Variant ShowMessage(A& a)
{
    a.runtime.environment.prompt({a.Text(0)});
    return {};
}

const Library& TextLibrary()
{
    constexpr int WidestHex = 64;
    static const Library library = {
        {"IntToStr", 1, 1, [](A& a) -> V { return QString::number(a[0].ToInteger()); }},
        {"IntToHex", 2, 2, [](A& a) -> V { return FormatHex(std::uint32_t(a.Whole(0)), a.Within(1, 0, WidestHex)); }},
        {"FloatToStr", 1, 1, [](A& a) -> V { return FormatGeneral(a.Real(0)); }},
        {"FormatFloat", 2, 2, [](A& a) -> V { return FormatPicture(a.Text(0), a.Real(1)); }},
        {"BoolToStr", 1, 2, [](A& a) -> V { return V(a[0].ToBool()).ToText(); }},
        {"VarToStr", 1, 1, [](A& a) -> V { return a[0].Is<Null>() ? QString() : a.Text(0); }},
        {"StrToInt", 1, 1, [](A& a) -> V { return Converted(ParseInteger64(a.Text(0)), a, "integer value"); }},
        {"StrToIntDef", 2, 2, [](A& a) -> V { return ParseInteger64(a.Text(0)).value_or(a[1].ToInteger()); }},
        {"StrToFloat", 1, 1, [](A& a) -> V { return Converted(ParseFloat(a.Text(0)), a, "floating point value"); }},
        {"StrToFloatDef", 2, 2, [](A& a) -> V { return ParseFloat(a.Text(0)).value_or(a.Real(1)); }},
        {"Format", 2, 2, Format},
        {"Ord", 1, 1, Ordinal},
        {"Length", 1, 1, [](A& a) -> V { return Extent(a).count; }},
        {"Low", 1, 1, [](A& a) -> V { return Extent(a).first; }},
        {"High", 1, 1, [](A& a) -> V { return Extent(a).Last(); }},
        {"SetLength", 2, 2, SetLength, Builtin::ChangesFirst},
        {"Copy", 2, 3, Copy},
        {"Pos", 2, 2, [](A& a) -> V { return a.Text(0).isEmpty() ? 0 : a.Text(1).indexOf(a.Text(0)) + 1; }},
        {"Insert", 3, 3, Insert, Builtin::ChangesSecond},
        {"Delete", 3, 3, Delete, Builtin::ChangesFirst},
        {"UpperCase", 1, 1, UpperCase},
        {"UpCase", 1, 1, UpperCase},
        {"LowerCase", 1, 1, LowerCase},
        {"TrimLeft", 1, 1, TrimLeft},
        {"TrimRight", 1, 1, TrimRight},
        {"CompareStr", 2, 2, [](A& a) -> V { return a.Text(0).compare(a.Text(1)); }},
        {"CompareText", 2, 2, [](A& a) -> V { return a.Text(0).compare(a.Text(1), Qt::CaseInsensitive); }},
        {"SameText", 2, 2, [](A& a) -> V { return a.Text(0).compare(a.Text(1), Qt::CaseInsensitive) == 0; }},
        {"StringOfChar", 2, 2, [](A& a) -> V { return a.Text(0).left(1).repeated(CheckedSize(a.Whole(1))); }},
        {"ShowMessage", 1, 1, ShowMessage},
    };
    return library;
}

const Library& NumberLibrary()
{
    static const Library library = {
        {"Trunc", 1, 1, [](A& a) { return WholeNumber(std::trunc(a.Real(0))); }},
        {"Floor", 1, 1, [](A& a) { return WholeNumber(std::floor(a.Real(0))); }},
        {"Ceil", 1, 1, [](A& a) { return WholeNumber(std::ceil(a.Real(0))); }},
        {"Int", 1, 1, [](A& a) -> V { return std::trunc(a.Real(0)); }},
        {"Frac", 1, 1, [](A& a) -> V { return a.Real(0) - std::trunc(a.Real(0)); }},
        {"Sqr", 1, 1, [](A& a) { return Operate(Operator::Multiply, a[0], a[0]); }},
        {"Sqrt", 1, 1, SquareRoot},
        {"Ln", 1, 1, Logarithm},
        {"ArcTan", 1, 1, ArcTangent},
        {"Power", 2, 2, [](A& a) { return Operate(Operator::Power, a[0], a[1]); }},
        {"Min", 2, 2, Best<Operator::Less>},
        {"Max", 2, 2, Best<Operator::Greater>},
        {"Odd", 1, 1, [](A& a) -> V { return a[0].ToInteger() % 2 != 0; }},
        {"Succ", 1, 1, [](A& a) { return Operate(Operator::Add, a[0], 1); }},
        {"Pred", 1, 1, [](A& a) { return Operate(Operator::Subtract, a[0], 1); }},
        {"Inc", 1, 2, Step<Operator::Add>, Builtin::ChangesFirst},
        {"Dec", 1, 2, Step<Operator::Subtract>, Builtin::ChangesFirst},
        {"Random", 0, 1, Random},
        {"Assigned", 1, 1, [](A& a) -> V { return a[0].Is<ObjectPtr>() && *a[0].As<ObjectPtr>(); }},
        {"VarIsEmpty", 1, 1, HasType<Empty>},
        {"VarIsNull", 1, 1, HasType<Null>},
    };
    return library;
}

const Library& DateLibrary()
{
    using F = CalendarFields;
    static const Library library = {
        {"DateToStr", 1, 1, [](A& a) -> V { return ShortDateText(a.Time(0)); }},
        {"TimeToStr", 1, 1, [](A& a) -> V { return LongTimeText(a.Time(0)); }},
        {"DateTimeToStr", 1, 1, [](A& a) -> V { return GeneralDateTimeText(a.Time(0)); }},
        {"FormatDateTime", 2, 2, [](A& a) -> V { return FormatDateTime(a.Text(0), a.Time(1)); }},
        {"StrToDate", 1, 1, [](A& a) -> V { return Converted(ParseDate(a.Text(0)), a, "date"); }},
        {"StrToTime", 1, 1, [](A& a) -> V { return DateTime() + Converted(ParseTime(a.Text(0)), a, "time"); }},
        {"StrToDateTime", 1, 1, [](A& a) -> V { return Converted(ParseDateTime(a.Text(0)), a, "date and time"); }},
        {"EncodeDate", 3, 3, Encode<&F::year, &F::month, &F::day>},
        {"EncodeTime", 4, 4, Encode<&F::hour, &F::minute, &F::second, &F::millisecond>},
        {"DecodeDate", 4, 4, Decode<&F::year, &F::month, &F::day>, Builtin::ChangesAllButFirst},
        {"DecodeTime", 5, 5, Decode<&F::hour, &F::minute, &F::second, &F::millisecond>, Builtin::ChangesAllButFirst},
        {"DayOfWeek", 1, 1, [](A& a) -> V { return a.Time(0).Weekday().c_encoding() + 1; }},
    };
    return library;
}

} // namespace

std::unique_ptr<TEngine> CreatePascalEngine()
{
    static const Dialect dialect = {
        .parse = pascal::Parse,
        .libraries = {&CommonLibrary(), &TextLibrary(), &NumberLibrary(), &DateLibrary()},
        .constants = {{"True", true},
                      {"False", false},
                      {"Null", Null()},
                      {"Unassigned", {}},
                      {"Pi", std::numbers::pi},
                      {"MaxInt", INT32_MAX}},
        .withOpensScope = true,
        .indexesText = true,
    };
    return CreateInterpreter(dialect);
}

} // namespace telvo::script
