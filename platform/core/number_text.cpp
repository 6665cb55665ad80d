#include "platform/core/number_text.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

namespace telvo {
namespace {

constexpr int DefaultDecimals = 2;
constexpr int MostDecimals = 999;
/// The general form writes 0.00001 out, and anything smaller with an exponent.
constexpr int MostLeadingZeros = 4;

/// A finite number as 0.`digits` times ten to the power of `point`. Zero has no digits.
class Decimal {
public:
    // Starts from the shortest digits that identify the value, so that 1.005 rounds as it was typed.
    explicit Decimal(double value) : FNegative(value < 0)
    {
        if (value == 0)
            return;
        std::array<char, 32> buffer{};
        char* const end =
            std::to_chars(buffer.begin(), buffer.end(), std::abs(value), std::chars_format::scientific).ptr;
        char* const exponent = std::find(buffer.data(), end, 'e');
        FDigits.assign(buffer.data(), exponent);
        std::erase(FDigits, '.');
        FPoint = std::atoi(exponent + 1) + 1;
    }

    int Point() const { return FPoint; }
    int DecimalsNeeded() const { return std::max(0, Size() - FPoint); }
    void Shift(int places) { FPoint += places; }

    void KeepDigits(int count)
    {
        if (count >= Size())
            return;
        const bool up = count >= 0 && FDigits[count] >= '5';
        FDigits.resize(std::max(count, 0));
        FDigits.erase(FDigits.find_last_not_of(up ? '9' : '0') + 1);
        if (up && FDigits.empty()) {
            FDigits = "1";
            ++FPoint;
        } else if (up) {
            ++FDigits.back();
        } else if (FDigits.empty()) {
            FPoint = 0;
        }
    }

    QString Text(int leastWholeDigits, int decimals, bool thousands = false) const
    {
        QString text = FNegative && !FDigits.empty() ? "-" : "";
        for (int left = std::max(FPoint, leastWholeDigits); left > 0; --left) {
            text += DigitAt(FPoint - left);
            if (thousands && left > 1 && left % 3 == 1)
                text += ',';
        }
        if (decimals > 0)
            text += '.';
        for (int place = 0; place < decimals; ++place)
            text += DigitAt(FPoint + place);
        return text;
    }

private:
    int Size() const { return static_cast<int>(FDigits.size()); }
    char DigitAt(int index) const { return index >= 0 && index < Size() ? FDigits[index] : '0'; }

    bool FNegative;
    std::string FDigits;
    int FPoint = 0;
};

QString NotFiniteText(double value)
{
    return std::isnan(value) ? "NAN" : value < 0 ? "-INF" : "INF";
}

QString FixedText(double value, int decimals, int significant, bool thousands)
{
    if (!std::isfinite(value))
        return NotFiniteText(value);
    // The count may come from a script or a file.
    decimals = std::clamp(decimals, -MostDecimals, MostDecimals);
    Decimal number(value);
    number.KeepDigits(std::min(significant, number.Point() + decimals));
    return number.Point() > significant ? FormatGeneral(value, significant) : number.Text(1, decimals, thousands);
}

QString IntegerField(char letter, std::int64_t value, int bytes, int leastDigits)
{
    const bool isUnsigned = letter == 'u' || letter == 'x' || letter == 'X';
    auto magnitude = static_cast<std::uint64_t>(value);
    if (value < 0 && !isUnsigned)
        magnitude = -magnitude;
    else if (value < 0 && bytes < static_cast<int>(sizeof value))
        magnitude &= (std::uint64_t{1} << (8 * bytes)) - 1;
    const QString digits =
        QString::number(magnitude, letter == 'x' || letter == 'X' ? 16 : 10).rightJustified(leastDigits, '0');
    if (letter == 'X')
        return digits.toUpper();
    return value < 0 && !isUnsigned ? '-' + digits : digits;
}

QString FloatField(char letter, double value, std::optional<int> precision)
{
    if (letter == 'f' || letter == 'n')
        return FixedText(value, precision.value_or(DefaultDecimals), AllDigits, letter == 'n');
    return FormatGeneral(value, precision.value_or(GeneralDigits));
}

QString Field(char letter, const FormatArgument& argument, std::optional<int> precision)
{
    if (const auto* text = std::get_if<QString>(&argument.value))
        return letter == 's' && precision ? text->left(*precision) : *text;
    if (const auto* number = std::get_if<double>(&argument.value))
        return FloatField(letter, *number, precision);
    const auto integer = std::get<std::int64_t>(argument.value);
    if (letter == 'f' || letter == 'n' || letter == 'g')
        return FloatField(letter, static_cast<double>(integer), precision);
    return IntegerField(letter, integer, argument.bytes, precision.value_or(0));
}

QString Padded(QString text, int width, QStringView flags)
{
    if (flags.contains('-'))
        return text.leftJustified(width);
    if (flags.contains('0') && text.size() < width)
        return text.insert(text.startsWith('-') ? 1 : 0, QString(width - text.size(), '0'));
    return text.rightJustified(width);
}

/// Removes a leading sign, and tells whether it was a minus.
bool TakeSign(std::string_view& text)
{
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+'))
        text.remove_prefix(1);
    return negative;
}

template <typename T>
std::optional<T> ParseWhole(std::string_view text, auto form)
{
    T value{};
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, form);
    return error == std::errc() && stop == end ? std::optional(value) : std::nullopt;
}

template <typename T>
std::optional<T> ParseSigned(QStringView typed)
{
    using Unsigned = std::make_unsigned_t<T>;
    const std::string latin = typed.trimmed().toLatin1().toStdString();
    std::string_view text = latin;
    const bool negative = TakeSign(text);
    const bool hexadecimal = text.starts_with('$');
    const auto magnitude = hexadecimal ? ParseWhole<Unsigned>(text.substr(1), 16) : ParseWhole<Unsigned>(text, 10);
    const Unsigned largest = Unsigned{std::numeric_limits<T>::max()} + (negative ? 1 : 0);
    if (!magnitude || (*magnitude > largest && (negative || !hexadecimal)))
        return std::nullopt;
    return static_cast<T>(negative ? -*magnitude : *magnitude);
}

template <typename T>
T RoundWithin(double value)
{
    using Limits = std::numeric_limits<T>;
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(Limits::max()))
        return Limits::max();
    if (value <= static_cast<double>(Limits::min()))
        return Limits::min();
    return static_cast<T>(std::nearbyint(value));
}

} // namespace

QString FormatFixed(double value, int decimals, int significant)
{
    return FixedText(value, decimals, significant, false);
}

QString FormatThousands(double value, int decimals)
{
    return FixedText(value, decimals, AllDigits, true);
}

QString FormatGeneral(double value, int significant)
{
    if (!std::isfinite(value))
        return NotFiniteText(value);
    Decimal number(value);
    number.KeepDigits(std::max(significant, 1));
    if (number.Point() <= significant && number.Point() >= -MostLeadingZeros)
        return number.Text(1, number.DecimalsNeeded());
    const int exponent = number.Point() - 1;
    number.Shift(-exponent);
    return number.Text(1, number.DecimalsNeeded()) + 'E' + QString::number(exponent);
}

QString FormatPicture(QStringView picture, double value)
{
    if (!std::isfinite(value))
        return NotFiniteText(value);
    const qsizetype point = picture.contains('.') ? picture.indexOf('.') : picture.size();
    const auto count = [](QStringView part, char place) { return static_cast<int>(part.count(QLatin1Char(place))); };
    const int leastDecimals = count(picture.mid(point), '0');
    Decimal number(value);
    number.KeepDigits(number.Point() + leastDecimals + count(picture.mid(point), '#'));
    return number.Text(count(picture.left(point), '0'), std::max(leastDecimals, number.DecimalsNeeded()),
                       picture.contains(','));
}

QString FormatHex(std::uint64_t value, int digits)
{
    return QString::number(value, 16).toUpper().rightJustified(digits, '0');
}

QString FormatArguments(const QString& pattern, std::initializer_list<FormatArgument> arguments)
{
    static const QRegularExpression fields(R"(%%|%([-0]*)(\d{0,3})(?:\.(\d{1,3}))?([duxXsfng]))");
    enum Capture { Flags = 1, Width, Precision, Letter };

    QString text;
    qsizetype copied = 0;
    const FormatArgument* next = arguments.begin();
    for (const QRegularExpressionMatch& field : fields.globalMatch(pattern)) {
        text += QStringView(pattern).mid(copied, field.capturedStart() - copied);
        copied = field.capturedEnd();
        if (field.capturedView(Letter).isEmpty()) {
            text += '%';
        } else if (next == arguments.end()) {
            text += field.capturedView();
        } else {
            const char letter = field.capturedView(Letter).front().toLatin1();
            text += Padded(Field(letter, *next++, ParseInteger(field.capturedView(Precision))),
                           field.capturedView(Width).toInt(), field.capturedView(Flags));
        }
    }
    return text += QStringView(pattern).mid(copied);
}

std::optional<std::int32_t> ParseInteger(QStringView text)
{
    return ParseSigned<std::int32_t>(text);
}

std::optional<std::int64_t> ParseInteger64(QStringView text)
{
    return ParseSigned<std::int64_t>(text);
}

std::optional<double> ParseFloat(QStringView text)
{
    const std::string latin = text.trimmed().toLatin1().toStdString();
    std::string_view digits = latin;
    const bool negative = TakeSign(digits);
    const auto magnitude = ParseWhole<double>(digits, std::chars_format::general);
    if (!magnitude || !std::isfinite(*magnitude) || digits.starts_with('-'))
        return std::nullopt;
    return negative ? -*magnitude : *magnitude;
}

std::int32_t RoundHalfEven(double value)
{
    return RoundWithin<std::int32_t>(value);
}

std::int64_t RoundHalfEven64(double value)
{
    return RoundWithin<std::int64_t>(value);
}

} // namespace telvo
