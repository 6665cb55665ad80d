#include "platform/core/version_info.h"

#include "platform/core/file_names.h"

#include <QFile>

#include <array>
#include <cstring>
#include <elf.h>
#include <link.h>
#include <optional>

namespace telvo {
namespace {

using FileHeader = ElfW(Ehdr);
using SectionHeader = ElfW(Shdr);

/// Holds the version, a line feed, the description and a NUL: see cmake/version.cpp.in.
constexpr auto SectionName = std::to_array(".telvo.version");
constexpr quint64 LargestSection = quint64(64) * 1024;

/// Empty unless the file has all those bytes.
QByteArray BytesAt(QFile& file, quint64 offset, quint64 size)
{
    const quint64 fileSize = file.size();
    if (size > LargestSection || offset > fileSize || size > fileSize - offset || !file.seek(qint64(offset)))
        return {};
    return file.read(qint64(size));
}

template <typename Record>
std::optional<Record> RecordAt(QFile& file, quint64 offset)
{
    const QByteArray bytes = BytesAt(file, offset, sizeof(Record));
    if (bytes.size() != sizeof(Record))
        return std::nullopt;
    Record record{};
    std::memcpy(&record, bytes.constData(), sizeof(Record));
    return record;
}

QByteArray VersionSection(QFile& file)
{
    const auto header = RecordAt<FileHeader>(file, 0);
    if (!header || std::memcmp(header->e_ident, ELFMAG, SELFMAG) != 0 || header->e_shentsize != sizeof(SectionHeader))
        return {};
    const auto sectionAt = [&](quint64 index) {
        return RecordAt<SectionHeader>(file, header->e_shoff + index * sizeof(SectionHeader));
    };
    const auto names = sectionAt(header->e_shstrndx);
    if (!names)
        return {};

    const QByteArray wanted(SectionName.data(), SectionName.size());
    for (quint64 index = 0; index < header->e_shnum; ++index) {
        const auto section = sectionAt(index);
        if (section && BytesAt(file, names->sh_offset + section->sh_name, wanted.size()) == wanted)
            return BytesAt(file, section->sh_offset, section->sh_size);
    }
    return {};
}

std::optional<Version> ParseVersion(const QString& text)
{
    const QStringList parts = text.split('.');
    std::array<std::uint16_t, 4> numbers{};
    bool valid = parts.size() <= std::ssize(numbers);
    for (qsizetype index = 0; valid && index < parts.size(); ++index)
        numbers[index] = parts[index].toUShort(&valid);
    return valid ? std::optional(Version{numbers[0], numbers[1], numbers[2], numbers[3]}) : std::nullopt;
}

} // namespace

QString Version::Text() const
{
    return ReleaseText() + '.' + QString::number(build);
}

QString Version::ReleaseText() const
{
    return QString("%1.%2.%3").arg(major).arg(minor).arg(release);
}

Result<VersionInfo> ReadVersionInfo(const QString& path)
{
    const auto found = FindProgram(path);
    if (!found)
        return Error{QString("Cannot find %1").arg(path)};
    QFile file(*found);
    if (!file.open(QIODevice::ReadOnly))
        return Error{QString("Cannot read %1: %2").arg(*found, file.errorString())};

    const QString text = QString::fromUtf8(VersionSection(file).constData());
    const auto version = ParseVersion(text.section('\n', 0, 0));
    if (!version)
        return Error{QString("%1 has no version information").arg(*found)};
    return VersionInfo{*version, text.section('\n', 1)};
}

Result<VersionInfo> OwnVersion()
{
    return ReadVersionInfo("/proc/self/exe");
}

} // namespace telvo
