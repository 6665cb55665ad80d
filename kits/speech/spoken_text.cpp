#include "kits/speech/spoken_text.h"

#include <QMap>
#include <QRegularExpression>
#include <QStringList>

namespace telvo {
namespace {

/// Longer numbers are read digit by digit.
constexpr qsizetype MaxCardinalDigits = 12;

const QMap<QString, QString> Vocabulary = {{"hellothisis", "hello, this is"},
                                           {"inalarm", "in alarm"},
                                           {"acknowledgementcode", "acknowledgement code"},
                                           {"occured", "occurred"},
                                           {"fahren", "fahrenheit"},
                                           {"id", "eye dee"},
                                           {"%", "percent"}};

QString Cardinal(qint64 number)
{
    static const QStringList Small = QString("zero one two three four five six seven eight nine ten eleven twelve "
                                             "thirteen fourteen fifteen sixteen seventeen eighteen nineteen")
                                         .split(' ');
    static const QStringList Tens = QString("twenty thirty forty fifty sixty seventy eighty ninety").split(' ');
    static constexpr std::pair<qint64, const char*> Scales[] = {
        {1'000'000'000, " billion"}, {1'000'000, " million"}, {1000, " thousand"}, {100, " hundred"}};

    const auto rest = [&](qint64 unit) { return number % unit == 0 ? QString() : ' ' + Cardinal(number % unit); };
    for (const auto& [unit, name] : Scales) {
        if (number >= unit)
            return Cardinal(number / unit) + name + rest(unit);
    }
    return number < Small.size() ? Small[number] : Tens[number / 10 - 2] + rest(10);
}

QString SpokenNumber(const QRegularExpressionMatch& number)
{
    QStringList words;
    if (number.hasCaptured("sign"))
        words += number.captured("sign") == "-" ? "minus" : "plus";
    if (const QString whole = number.captured("whole").remove(','); !whole.isEmpty())
        words += whole.size() > MaxCardinalDigits ? SpokenDigits(whole) : Cardinal(whole.toLongLong());
    if (number.hasCaptured("decimals"))
        words += "point " + SpokenDigits(number.captured("decimals"));
    return words.join(' ');
}

} // namespace

QString SpokenText(const QString& text)
{
    static const QRegularExpression Token(R"((?<word>[a-z][a-z']*|%)|(?:(?<!\w)(?<sign>[-+]))?(?=\.?\d))"
                                          R"((?<whole>\d+(?:,\d{3}(?!\d))*)?(?:\.(?<decimals>\d+))?)");
    // The voice knows no accents.
    const QString plain =
        text.toLower().normalized(QString::NormalizationForm_D).remove(QRegularExpression(R"(\p{M})"));
    QStringList words;
    for (const QRegularExpressionMatch& token : Token.globalMatch(plain)) {
        const QString word = token.captured("word");
        words += word.isEmpty() ? SpokenNumber(token) : Vocabulary.value(word, word);
    }
    return words.join(' ');
}

QString SpokenDigits(const QString& text)
{
    QStringList names;
    for (const QChar character : text) {
        if (character.isDigit())
            names += Cardinal(character.digitValue());
    }
    return names.join(' ');
}

} // namespace telvo
