#include "mimic/script/vbscript/vbscript.h"
#include "platform/core/number_text.h"

namespace telvo::script {

namespace {

constexpr int MostDecimals = 30;

Qt::CaseSensitivity Comparison(const Arguments& a, std::size_t index)
{
    return a.Within(index, 0, 1) == 0 ? Qt::CaseSensitive : Qt::CaseInsensitive;
}

Variant Mid(Arguments& a)
{
    return a.Text(0).mid(a.Within(1, 1, INT_MAX) - 1, a.Within(2, 0, INT_MAX, INT_MAX));
}

Variant InStr(Arguments& a)
{
    if (a.values.size() == 2)
        return a.Text(0).indexOf(a.Text(1)) + 1;
    return a.Text(1).indexOf(a.Text(2), a.Within(0, 1, INT_MAX) - 1, Comparison(a, 3)) + 1;
}

Variant InStrRev(Arguments& a)
{
    return a.Text(0).left(a.Within(2, -1, INT_MAX, -1)).lastIndexOf(a.Text(1), Comparison(a, 3)) + 1;
}

/// At most `limit` pieces, or any number for -1.
QStringList Pieces(const QString& text, const QString& separator, Integer limit, Qt::CaseSensitivity comparison)
{
    QStringList pieces;
    qsizetype start = 0;
    while (!separator.isEmpty() && pieces.size() + 1 != limit) {
        const qsizetype end = text.indexOf(separator, start, comparison);
        if (end < 0)
            break;
        pieces << text.mid(start, end - start);
        start = end + separator.size();
    }
    return pieces << text.mid(start);
}

QString Joined(const QStringList& pieces, const QString& separator)
{
    Integer size = 0;
    for (const QString& piece : pieces)
        size = CheckedSize(size + piece.size() + separator.size());
    return pieces.join(separator);
}

Variant Replace(Arguments& a)
{
    const Integer count = a.Within(4, -1, INT_MAX, -1);
    const QString text = a.Text(0).mid(a.Within(3, 1, INT_MAX, 1) - 1);
    return Joined(Pieces(text, a.Text(1), count < 0 ? count : count + 1, Comparison(a, 5)), a.Text(2));
}

Variant Split(Arguments& a)
{
    const int limit = a.Within(2, -1, INT_MAX, -1);
    if (a.Text(0).isEmpty() || limit == 0)
        return Variant::ListOf({});
    const QStringList pieces = Pieces(a.Text(0), a.Has(1) ? a.Text(1) : " ", limit, Comparison(a, 3));
    return Variant::ListOf({pieces.begin(), pieces.end()});
}

Variant Join(Arguments& a)
{
    QStringList pieces;
    for (const Variant& item : a[0].ToArray().Items())
        pieces << item.ToText();
    return Joined(pieces, a.Has(1) ? a.Text(1) : " ");
}

Variant Filter(Arguments& a)
{
    const bool wanted = !a.Has(2) || a[2].ToBool();
    std::vector<Variant> kept;
    std::ranges::copy_if(a[0].ToArray().Items(), std::back_inserter(kept), [&](const Variant& item) {
        return item.ToText().contains(a.Text(1), Comparison(a, 3)) == wanted;
    });
    return Variant::ListOf(std::move(kept));
}

Variant Repeated(Arguments& a)
{
    const QString character = a[1].Is<QString>() ? a.Text(1).left(1) : QChar(a.Within(1, 0, UINT8_MAX));
    return character.repeated(CheckedSize(a.Whole(0)));
}

Variant Reversed(Arguments& a)
{
    QString text = a.Text(0);
    std::ranges::reverse(text);
    return text;
}

Variant WideCode(Arguments& a)
{
    if (a.Text(0).isEmpty())
        throw Fault::Of(FaultCode::BadArgument);
    return a.Text(0)[0].unicode();
}

/// By the arguments after the first: decimals, a leading zero, brackets for a minus, and thousands.
QString Formatted(double number, const Arguments& a, const QString& unit)
{
    constexpr int UseDefault = -2;
    const auto option = [&](std::size_t index, bool usual) {
        return a.Whole(index, UseDefault) == UseDefault ? usual : a[index].ToBool();
    };
    const int asked = a.Within(1, -1, MostDecimals, -1);
    const int decimals = asked < 0 ? 2 : asked;
    QString text = (option(4, true) ? FormatThousands(number, decimals) : FormatFixed(number, decimals)) + unit;
    const bool isNegative = text.startsWith('-');
    text.remove('-');
    if (!option(2, true) && text.startsWith("0."))
        text.remove(0, 1);
    if (!isNegative)
        return text;
    return option(3, false) ? '(' + text + ')' : '-' + text;
}

} // namespace

const Library& vbscript::TextLibrary()
{
    using A = Arguments;
    using V = Variant;
    constexpr auto PassesNull = Builtin::PassesNull;
    static const Library library = {
        {"Len", 1, 1, [](A& a) -> V { return a.Text(0).size(); }, PassesNull},
        {"Left", 2, 2, [](A& a) -> V { return a.Text(0).left(a.Within(1, 0, INT_MAX)); }, PassesNull},
        {"Right", 2, 2, [](A& a) -> V { return a.Text(0).right(a.Within(1, 0, INT_MAX)); }, PassesNull},
        {"Mid", 2, 3, Mid, PassesNull},
        {"InStr", 2, 4, InStr, PassesNull},
        {"InStrRev", 2, 4, InStrRev, PassesNull},
        {"UCase", 1, 1, UpperCase, PassesNull},
        {"LCase", 1, 1, LowerCase, PassesNull},
        {"LTrim", 1, 1, TrimLeft, PassesNull},
        {"RTrim", 1, 1, TrimRight, PassesNull},
        {"Replace", 3, 6, Replace},
        {"Split", 1, 4, Split},
        {"Join", 1, 2, Join},
        {"Filter", 2, 4, Filter},
        {"Space", 1, 1, [](A& a) -> V { return QString(CheckedSize(a.Whole(0)), ' '); }},
        {"String", 2, 2, Repeated, PassesNull},
        {"StrReverse", 1, 1, Reversed},
        {"StrComp", 2, 3, [](A& a) -> V { return std::clamp(a.Text(0).compare(a.Text(1), Comparison(a, 2)), -1, 1); },
         PassesNull},
        {"Asc", 1, 1, CharacterCode},
        {"AscW", 1, 1, WideCode},
        {"ChrW", 1, 1, [](A& a) -> V { return QString(QChar(a.Within(0, 0, UINT16_MAX))); }},
        {"Hex", 1, 1, [](A& a) -> V { return FormatHex(std::uint32_t(a.Whole(0))); }, PassesNull},
        {"Oct", 1, 1, [](A& a) -> V { return QString::number(std::uint32_t(a.Whole(0)), 8); }, PassesNull},
        {"FormatNumber", 1, 5, [](A& a) -> V { return Formatted(a.Real(0), a, ""); }},
        {"FormatPercent", 1, 5, [](A& a) -> V { return Formatted(a.Real(0) * 100, a, "%"); }},
    };
    return library;
}

} // namespace telvo::script
