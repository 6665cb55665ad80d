#include "platform/core/ini_document.h"

#include "platform/core/number_text.h"
#include "platform/core/text.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

namespace telvo {
namespace {

constexpr QByteArrayView ByteOrderMark("\xEF\xBB\xBF");
constexpr char EndMark = '\x1A';

// A line is Windows-1252 where that can hold it. A path may need more, and its line is UTF-8.

QString DecodeLine(const QByteArray& bytes)
{
    return bytes.isValidUtf8() ? QString::fromUtf8(bytes) : FromWindows1252(bytes);
}

QByteArray EncodeLine(const QString& line)
{
    const QByteArray narrow = ToWindows1252(line);
    return DecodeLine(narrow) == line ? narrow : line.toUtf8();
}

QString OnOneLine(QString text)
{
    return text.replace("\r\n", " ").replace('\r', ' ').replace('\n', ' ');
}

QString SectionName(const QString& name)
{
    return OnOneLine(name).trimmed();
}

/// The name under which `key` is stored: one that cannot be read back as anything but a key.
QString KeyName(const QString& key)
{
    const QString name = OnOneLine(key).trimmed().replace('=', '_');
    return name.isEmpty() || name.startsWith('[') || name.startsWith(';') ? '_' + name : name;
}

/// The bracket that closes a section's name: a name may hold brackets, and so may a comment after it.
qsizetype HeadingEnd(const QString& line)
{
    static const QRegularExpression beforeComment(R"(\]\s+;)");
    const qsizetype end = line.indexOf(beforeComment);
    return end >= 0 ? end : line.lastIndexOf(']');
}

auto HasKeyNamed(const QString& key)
{
    return [name = KeyName(key)](const auto& line) { return SameText(line.entry.key, name); };
}

auto IsNamed(const QString& section)
{
    return [name = SectionName(section)](const auto& candidate) { return SameText(candidate.name, name); };
}

std::optional<int> ToInt(const QString& text)
{
    return ParseInteger(text.startsWith("0x", Qt::CaseInsensitive) ? '$' + text.mid(2) : text);
}

} // namespace

TIniDocument::TIniDocument(const QByteArray& text)
{
    QByteArray body = text;
    if (body.startsWith(ByteOrderMark)) {
        FByteOrderMark = ByteOrderMark.toByteArray();
        body.remove(0, FByteOrderMark.size());
    }
    if (body.endsWith(EndMark)) {
        FEndMark = body.right(1);
        body.chop(1);
    }
    if (body.contains('\n') && !body.contains("\r\n"))
        FLineEnd = "\n";

    QByteArrayList lines = body.split('\n');
    if (lines.last().isEmpty())
        lines.removeLast();
    for (const QByteArray& line : lines)
        AddLine(line.endsWith('\r') ? line.chopped(1) : line);
}

void TIniDocument::AddLine(const QByteArray& bytes)
{
    const QString line = DecodeLine(bytes);
    const QString trimmed = line.trimmed();
    if (const qsizetype close = trimmed.startsWith('[') ? HeadingEnd(trimmed) : -1; close > 0)
        return BeginSection(trimmed.mid(1, close - 1).trimmed(), bytes);

    IniEntry entry;
    if (const qsizetype equals = line.indexOf('='); equals > 0 && !trimmed.startsWith(';'))
        entry = {line.left(equals).trimmed(), line.mid(equals + 1)};
    LastLines().push_back({bytes, entry});
}

void TIniDocument::BeginSection(const QString& name, const QByteArray& bytes)
{
    QByteArrayList heading{bytes};
    for (auto& above = LastLines(); !above.empty() && above.back().bytes.startsWith(';'); above.pop_back())
        heading.prepend(above.back().bytes);
    FSections.push_back({name, heading, {}});
}

std::vector<TIniDocument::Line>& TIniDocument::LastLines()
{
    return FSections.empty() ? FPreamble : FSections.back().lines;
}

QByteArray TIniDocument::ToBytes() const
{
    QByteArray text = FByteOrderMark;
    for (const Line& line : FPreamble)
        text += line.bytes + FLineEnd;
    for (const Section& section : FSections) {
        text += section.heading.join(FLineEnd) + FLineEnd;
        for (const Line& line : section.lines)
            text += line.bytes + FLineEnd;
    }
    return text + FEndMark;
}

const TIniDocument::Section* TIniDocument::Find(const QString& name) const
{
    const auto found = std::ranges::find_if(FSections, IsNamed(name));
    return found == FSections.end() ? nullptr : &*found;
}

TIniDocument::Section& TIniDocument::FindOrAdd(const QString& name)
{
    if (const auto found = std::ranges::find_if(FSections, IsNamed(name)); found != FSections.end())
        return *found;
    if (auto& above = LastLines(); !above.empty() && !above.back().bytes.isEmpty())
        above.emplace_back();
    BeginSection(SectionName(name), EncodeLine('[' + SectionName(name) + ']'));
    return FSections.back();
}

QStringList TIniDocument::Sections() const
{
    QStringList names;
    for (const Section& section : FSections) {
        if (!names.contains(section.name, Qt::CaseInsensitive))
            names << section.name;
    }
    return names;
}

std::vector<IniEntry> TIniDocument::Entries(const QString& section) const
{
    std::vector<IniEntry> entries;
    if (const Section* found = Find(section)) {
        for (const Line& line : found->lines) {
            if (!line.entry.key.isEmpty())
                entries.push_back(line.entry);
        }
    }
    return entries;
}

bool TIniDocument::HasSection(const QString& section) const
{
    return Find(section) != nullptr;
}

bool TIniDocument::HasKey(const QString& section, const QString& key) const
{
    return ReadRaw(section, key).has_value();
}

std::optional<QString> TIniDocument::ReadRaw(const QString& section, const QString& key) const
{
    const Section* found = Find(section);
    if (!found)
        return std::nullopt;
    const auto line = std::ranges::find_if(found->lines, HasKeyNamed(key));
    return line == found->lines.end() ? std::nullopt : std::optional(line->entry.value);
}

QString TIniDocument::ReadString(const QString& section, const QString& key, const QString& fallback) const
{
    const auto value = ReadRaw(section, key);
    return value ? value->trimmed() : fallback;
}

int TIniDocument::ReadInt(const QString& section, const QString& key, int fallback) const
{
    return ToInt(ReadString(section, key)).value_or(fallback);
}

int TIniDocument::ReadInt(const QString& section, const QString& key, int fallback, int lowest, int highest) const
{
    const int value = ReadInt(section, key, fallback);
    return value < lowest || value > highest ? fallback : value;
}

bool TIniDocument::ReadBool(const QString& section, const QString& key, bool fallback) const
{
    const QString text = ReadString(section, key).toLower();
    if (text == "true" || text == "false")
        return text == "true";
    return ToInt(text).value_or(fallback ? 1 : 0) != 0;
}

double TIniDocument::ReadDouble(const QString& section, const QString& key, double fallback) const
{
    return ParseFloat(ReadString(section, key)).value_or(fallback);
}

void TIniDocument::WriteString(const QString& section, const QString& key, const QString& value)
{
    std::vector<Line>& lines = FindOrAdd(section).lines;
    auto line = std::ranges::find_if(lines, HasKeyNamed(key));
    if (line == lines.end()) {
        const auto lastUsed =
            std::find_if(lines.rbegin(), lines.rend(), [](const Line& each) { return !each.bytes.isEmpty(); });
        line = lines.insert(lastUsed.base(), {{}, {KeyName(key), {}}});
    }
    line->entry.value = OnOneLine(value);
    line->bytes = EncodeLine(line->entry.key + '=' + line->entry.value);
}

void TIniDocument::WriteInt(const QString& section, const QString& key, int value)
{
    WriteString(section, key, QString::number(value));
}

void TIniDocument::WriteBool(const QString& section, const QString& key, bool value)
{
    WriteInt(section, key, value ? 1 : 0);
}

void TIniDocument::WriteDouble(const QString& section, const QString& key, double value)
{
    WriteString(section, key, QString::number(value, 'g', QLocale::FloatingPointShortest));
}

void TIniDocument::EraseKey(const QString& section, const QString& key)
{
    if (HasSection(section))
        std::erase_if(FindOrAdd(section).lines, HasKeyNamed(key));
}

void TIniDocument::EraseSection(const QString& section)
{
    std::erase_if(FSections, IsNamed(section));
}

} // namespace telvo
