#pragma once

#include <QString>
#include <QStringView>

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <variant>

// Numbers as text, the same in every locale: "." before decimals and "," between thousands.
// A dropped 5 rounds away from zero, zero has no sign, and what is no number reads NAN, INF or -INF.

namespace telvo {

/// Enough significant digits to tell any two `double`s apart.
inline constexpr int AllDigits = 17;
/// As many as survive the way from text to `double` and back.
inline constexpr int GeneralDigits = 15;

/// `decimals` decimals, of which those beyond `significant` digits are zeros. A value whose whole part
/// needs more than `significant` digits is written as by `FormatGeneral`.
QString FormatFixed(double value, int decimals, int significant = AllDigits);

/// As `FormatFixed`, with thousands set apart: "1,234.50".
QString FormatThousands(double value, int decimals);

/// The shortest text with at most `significant` digits: "2.5", "100", "1E15", "1.5E-7".
QString FormatGeneral(double value, int significant = GeneralDigits);

/// By a picture such as "#,##0.00##": `0` is a digit, `#` a digit unless it is a needless zero, and a
/// `,` sets thousands apart.
QString FormatPicture(QStringView picture, double value);

/// Upper-case hexadecimal, filled with zeros to `digits`.
QString FormatHex(std::uint64_t value, int digits = 1);

/// One argument of `FormatText`: an integer, a floating-point number or a text.
struct FormatArgument {
    FormatArgument(std::integral auto number) : value(static_cast<std::int64_t>(number)), bytes(sizeof number) {}
    FormatArgument(std::floating_point auto number) : value(static_cast<double>(number)) {}
    FormatArgument(const QString& text) : value(text) {}
    FormatArgument(const char* text) : value(QString::fromUtf8(text)) {}
    FormatArgument(QChar character) : value(QString(character)) {}
    FormatArgument(char character) : FormatArgument(QChar::fromLatin1(character)) {}

    std::variant<std::int64_t, double, QString> value;
    int bytes = sizeof(std::int64_t); ///< An integer's width, which decides how it reads as unsigned.
};

QString FormatArguments(const QString& pattern, std::initializer_list<FormatArgument> arguments);

/// Fills the fields `%[-][0][width][.precision]letter` of `pattern` in turn, much as `printf` does.
///
/// `d`, `u`, `x` and `X` are integers with at least `precision` digits, `s` is text, `g` the general
/// form, `f` fixed and `n` fixed with thousands. Mind that `f` and `n` have TWO decimals by default.
/// An argument of another kind than its field is written in its own way; a field without one stays.
template <typename... Arguments>
QString FormatText(const QString& pattern, const Arguments&... arguments)
{
    return FormatArguments(pattern, {FormatArgument(arguments)...});
}

/// An optional sign, then decimal digits, or hexadecimal ones after "$"; blanks may stand around it.
/// Nothing for any other text, or a number out of range. Hexadecimal may fill all bits: "$FFFFFFFF" is -1.
std::optional<std::int32_t> ParseInteger(QStringView text);
std::optional<std::int64_t> ParseInteger64(QStringView text);

/// A finite decimal number such as "-1.5", ".5", "3." or "2E20"; blanks may stand around it.
std::optional<double> ParseFloat(QStringView text);

/// The nearest integer, halves going to the even one. Held within the type's range; 0 for NaN.
std::int32_t RoundHalfEven(double value);
std::int64_t RoundHalfEven64(double value);

} // namespace telvo
