#include "mimic/script/interpreter/dialect.h"
#include "platform/core/clock.h"
#include "platform/core/text.h"

#include <cmath>

namespace telvo::script {

namespace {

Variant Character(Arguments& a)
{
    return FromWindows1252(QByteArray(1, char(a.Within(0, 0, UINT8_MAX))));
}

Variant Rounded(Arguments& a)
{
    if (!a.Has(1))
        return WholeNumber(std::nearbyint(a.Real(0)));
    constexpr int MostDecimals = 22;
    const double scale = std::pow(10, a.Within(1, 0, MostDecimals));
    return Finite(std::nearbyint(a.Real(0) * scale) / scale);
}

Variant Randomize(Arguments& a)
{
    a.runtime.random.seed(a.Has(0) ? std::hash<double>()(a.Real(0)) : std::random_device()());
    return {};
}

Variant Rgb(Arguments& a)
{
    const auto part = [&](std::size_t index) { return std::min(a.Within(index, 0, INT_MAX), UINT8_MAX); };
    return part(0) | part(1) << 8 | part(2) << 16;
}

} // namespace

const Variant& Arguments::operator[](std::size_t index) const
{
    static const Variant omitted;
    return index < values.size() ? values[index] : omitted;
}

int Arguments::Within(std::size_t index, int lowest, int highest, int fallback) const
{
    const Integer number = Whole(index, fallback);
    if (number < lowest || number > highest)
        throw Fault::Of(FaultCode::BadArgument);
    return int(number);
}

Variant UpperCase(Arguments& a)
{
    return a.Text(0).toUpper();
}

Variant LowerCase(Arguments& a)
{
    return a.Text(0).toLower();
}

Variant TrimLeft(Arguments& a)
{
    const QString text = a.Text(0);
    return text.mid(std::ranges::find_if_not(text, [](QChar c) { return c.isSpace(); }) - text.begin());
}

Variant TrimRight(Arguments& a)
{
    QString text = a.Text(0);
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

Variant SquareRoot(Arguments& a)
{
    return Finite(std::sqrt(a.Real(0)));
}

Variant Logarithm(Arguments& a)
{
    if (a.Real(0) <= 0)
        throw Fault::Of(FaultCode::BadArgument);
    return std::log(a.Real(0));
}

Variant ArcTangent(Arguments& a)
{
    return std::atan(a.Real(0));
}

Variant CharacterCode(Arguments& a)
{
    if (a.Text(0).isEmpty())
        throw Fault::Of(FaultCode::BadArgument);
    return std::uint8_t(ToWindows1252(a.Text(0).left(1))[0]);
}

double RandomFraction(Runtime& runtime)
{
    return double(runtime.random()) / (double(std::mt19937::max()) + 1);
}

Variant WholeNumber(double whole)
{
    constexpr double LargestExact = 0x1p53;
    return std::abs(whole) <= LargestExact ? Variant(Integer(whole)) : Variant(whole);
}

const Library& CommonLibrary()
{
    using A = Arguments;
    using V = Variant;
    constexpr auto PassesNull = Builtin::PassesNull;
    static const Library library = {
        {"Abs", 1, 1, [](A& a) { return Operate(a.Real(0) < 0 ? Operator::Negate : Operator::Plus, a[0]); },
         PassesNull},
        {"Sin", 1, 1, [](A& a) -> V { return std::sin(a.Real(0)); }},
        {"Cos", 1, 1, [](A& a) -> V { return std::cos(a.Real(0)); }},
        {"Tan", 1, 1, [](A& a) -> V { return std::tan(a.Real(0)); }},
        {"Exp", 1, 1, [](A& a) -> V { return Finite(std::exp(a.Real(0))); }},
        {"Round", 1, 2, Rounded, PassesNull},
        {"Randomize", 0, 1, Randomize},
        {"Chr", 1, 1, Character},
        {"Trim", 1, 1, [](A& a) -> V { return a.Text(0).trimmed(); }, PassesNull},
        {"Now", 0, 0, [](A&) -> V { return Clock::WallTime(); }},
        {"Date", 0, 0, [](A&) -> V { return Clock::WallTime().Date(); }},
        {"Time", 0, 0, [](A&) -> V { return DateTime() + Clock::WallTime().TimeOfDay(); }},
        {"RGB", 3, 3, Rgb},
    };
    return library;
}

} // namespace telvo::script
