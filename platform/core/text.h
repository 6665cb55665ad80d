#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <span>

// Registers, shared records and files hold text in Windows-1252: one byte for each character.

namespace telvo {

/// Every byte has a character, so `ToWindows1252` gives the same bytes back.
QString FromWindows1252(QByteArrayView bytes);

/// A character that the code page lacks becomes one `?`.
QByteArray ToWindows1252(const QString& text);

/// The longest start of `text` that takes at most `size` bytes in Windows-1252.
QString CutToBytes(const QString& text, qsizetype size);

/// The text of a fixed-size field: up to its first NUL, or all of it.
QString ReadTextField(std::span<const char> field);

/// Fills a fixed-size field with `text` and NULs. The text is cut so that at least one NUL ends it.
void WriteTextField(std::span<char> field, const QString& text);

/// A text as one line shows it, such as a name or subject in a mail's header: each line break (CR LF counts as one,
/// and so do VT, FF, NEL and the Unicode line and paragraph separators) and each other control character is a space.
QString AsOneLine(QString text);

/// Whether two texts are equal but for letter case.
inline bool SameText(const QString& left, const QString& right)
{
    return left.compare(right, Qt::CaseInsensitive) == 0;
}

} // namespace telvo
