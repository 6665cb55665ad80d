#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace telvo {

struct IniEntry {
    QString key;
    QString value; ///< everything after the "=", blanks included

    bool operator==(const IniEntry&) const = default;
};

/// INI text in memory; `ini_file.h` reads it from a file and merges changes back.
///
/// Names ignore case, and of two equal ones the first counts. Values are raw: quotes, backslashes,
/// commas and semicolons mean nothing. Lines that are not written to are kept byte for byte and in order.
class TIniDocument {
public:
    TIniDocument() = default;
    /// Any bytes will do: a line that is neither a section nor a key is kept and ignored.
    explicit TIniDocument(const QByteArray& text);

    QByteArray ToBytes() const;

    QStringList Sections() const;
    /// A section's keys and values in their order, repeated keys included.
    std::vector<IniEntry> Entries(const QString& section) const;
    bool HasSection(const QString& section) const;
    bool HasKey(const QString& section, const QString& key) const;

    /// The value with any blanks around it, as a password needs.
    std::optional<QString> ReadRaw(const QString& section, const QString& key) const;

    // Each of these gives `fallback` for a key that is missing or holds no value of the type.

    /// The value without the blanks around it. An empty value is a value.
    QString ReadString(const QString& section, const QString& key, const QString& fallback = {}) const;
    /// Decimal, or hexadecimal after "0x" or "$".
    int ReadInt(const QString& section, const QString& key, int fallback) const;
    /// A value outside `lowest`..`highest` gives `fallback` too.
    int ReadInt(const QString& section, const QString& key, int fallback, int lowest, int highest) const;
    /// A number, of which 0 is false, or "true" or "false".
    bool ReadBool(const QString& section, const QString& key, bool fallback) const;
    double ReadDouble(const QString& section, const QString& key, double fallback) const;

    /// Changes a key in its place, or adds it at the end of its section. Line breaks become blanks.
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInt(const QString& section, const QString& key, int value);
    /// Writes 1 or 0.
    void WriteBool(const QString& section, const QString& key, bool value);
    void WriteDouble(const QString& section, const QString& key, double value);

    void EraseKey(const QString& section, const QString& key);
    void EraseSection(const QString& section);

private:
    struct Line {
        QByteArray bytes;
        IniEntry entry; ///< has no key on a blank line or a comment
    };
    struct Section {
        QString name;
        QByteArrayList heading; ///< the comments directly above it, then its own line
        std::vector<Line> lines;
    };

    void AddLine(const QByteArray& bytes);
    void BeginSection(const QString& name, const QByteArray& bytes);
    std::vector<Line>& LastLines();
    const Section* Find(const QString& name) const;
    Section& FindOrAdd(const QString& name);

    QByteArray FByteOrderMark;
    std::vector<Line> FPreamble;
    std::vector<Section> FSections;
    QByteArray FEndMark;
    QByteArray FLineEnd = "\r\n";
};

} // namespace telvo
