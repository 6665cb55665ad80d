#include "platform/core/text.h"

#include <algorithm>
#include <array>

namespace telvo {
namespace {

// The code page differs from Latin-1 in these 32 bytes only. Its five gaps keep their own numbers.
constexpr char16_t FirstSpecialByte = 0x80;
constexpr std::array<char16_t, 32> SpecialCharacters = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool IsSpecialByte(char16_t code)
{
    return code >= FirstSpecialByte && code < FirstSpecialByte + SpecialCharacters.size();
}

char ByteOf(char16_t code)
{
    if (code <= 0xFF && !IsSpecialByte(code))
        return static_cast<char>(code);
    const auto* const found = std::ranges::find(SpecialCharacters, code);
    if (found == SpecialCharacters.end())
        return '?';
    return static_cast<char>(FirstSpecialByte + (found - SpecialCharacters.begin()));
}

qsizetype NextCharacter(const QString& text, qsizetype at)
{
    const bool pair = text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate();
    return at + (pair ? 2 : 1);
}

} // namespace

QString FromWindows1252(QByteArrayView bytes)
{
    QString text = QString::fromLatin1(bytes);
    for (QChar& character : text) {
        if (IsSpecialByte(character.unicode()))
            character = SpecialCharacters[character.unicode() - FirstSpecialByte];
    }
    return text;
}

QByteArray ToWindows1252(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype at = 0; at < text.size(); at = NextCharacter(text, at))
        bytes.append(ByteOf(text[at].unicode()));
    return bytes;
}

QString AsOneLine(QString text)
{
    text.replace("\r\n", " ");
    for (QChar& character : text) {
        const QChar::Category kind = character.category();
        if (kind == QChar::Other_Control || kind == QChar::Separator_Line || kind == QChar::Separator_Paragraph)
            character = ' ';
    }
    return text;
}

QString CutToBytes(const QString& text, qsizetype size)
{
    if (text.size() <= size)
        return text;
    qsizetype end = 0;
    for (qsizetype taken = 0; taken < size && end < text.size(); ++taken)
        end = NextCharacter(text, end);
    return text.left(end);
}

QString ReadTextField(std::span<const char> field)
{
    return FromWindows1252(QByteArrayView(field.data(), std::ranges::find(field, '\0') - field.begin()));
}

void WriteTextField(std::span<char> field, const QString& text)
{
    if (field.empty())
        return;
    const QByteArray bytes = ToWindows1252(text).left(std::ssize(field) - 1);
    std::fill(std::ranges::copy(bytes, field.begin()).out, field.end(), '\0');
}

} // namespace telvo
