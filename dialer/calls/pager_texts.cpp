#include "dialer/calls/pager_texts.h"

#include "kits/siren/alarm_texts.h"

#include <QRegularExpression>

#include <numeric>

namespace telvo::dialer {
namespace {

constexpr char Stx = 2;
constexpr char Etx = 3;
constexpr char Us = 31;
constexpr qsizetype BlockTextLength = 74;

QString DigitsOf(QString text)
{
    return text.remove(QRegularExpression("[^0-9]"));
}

/// The line carries seven bits. A letter loses its accent, and what has no likeness becomes "?".
QByteArray PrintableAscii(const QString& text)
{
    QByteArray ascii;
    for (const QChar character : text.normalized(QString::NormalizationForm_KD)) {
        if (character == '\r')
            ascii += ' ';
        else if (character >= ' ' && !character.isMark())
            ascii += character <= '~' ? character.toLatin1() : '?';
    }
    return ascii;
}

QByteArray TapChecksum(const QByteArray& block)
{
    const int sum = std::accumulate(block.begin(), block.end(), 0);
    QByteArray checksum;
    for (const int shift : {8, 4, 0})
        checksum += static_cast<char>('0' + (sum >> shift & 0xF));
    return checksum;
}

} // namespace

QString TapDialNumber(const QString& number)
{
    return DigitsOf(number.toUpper().section('A', 0, 0));
}

QString TapPagerId(const QString& number)
{
    const QString upper = number.toUpper();
    return upper.mid(upper.indexOf('A') + 1);
}

QByteArrayList TapBlocks(const QString& pagerId, const QStringList& lines)
{
    const QByteArray text = PrintableAscii(pagerId) + '\r' + PrintableAscii(lines.join("\r\n"));
    QByteArrayList blocks;
    for (qsizetype at = 0; at < text.size(); at += BlockTextLength) {
        QByteArray block = Stx + text.mid(at, BlockTextLength);
        if (at + BlockTextLength < text.size())
            block += Us;
        else
            block.append('\r').append(Etx);
        blocks += block + TapChecksum(block) + '\r';
    }
    return blocks;
}

QString BuildNumericPage(const TQueEntry& entry)
{
    const QString number = entry.alarm.Current().number.toUpper().remove(QRegularExpression("[^0-9A-Z#*,]"));
    const QString alarmNumber = QString::number(entry.alarm.alarmUafNum);
    const QString id = '*' + GetLsbDigitsStr(entry.id, IdDigits);
    if (number.isEmpty())
        return {};
    if (number == DigitsOf(number))
        return number + '@' + DigitsOf(entry.alarm.unitPN) + '*' + alarmNumber + id + '#';
    return QString(number).replace('P', ',').replace('W', '@').replace('I', alarmNumber).replace('D', id);
}

} // namespace telvo::dialer
