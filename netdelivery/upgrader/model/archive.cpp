#include "netdelivery/upgrader/model/archive.h"

#include "netdelivery/upgrader/model/paths.h"
#include "platform/core/bytes.h"
#include "platform/core/file_names.h"
#include "platform/core/files.h"
#include "platform/core/text.h"

#include <QScopeGuard>

#include <optional>
#include <zlib.h>

namespace telvo::upgrader {
namespace {

constexpr qint64 ChunkSize = 64 * 1024;
/// Bounds the memory that a compressed directory can claim.
constexpr qint64 MostEntries = 100'000;
constexpr auto Corrupted = "The archive file appears to be corrupted";

namespace trailer {
constexpr qint64 Crc = 0, Count = 4, DirectoryOffset = 16, Compressed = 20, Length = 36;
}
namespace entry {
constexpr qint64 Name = 0, Path = 256, Size = 512, Offset = 520, Crc = 524, Stored = 528, Length = 532;
}

using Sink = std::function<void(QByteArrayView chunk)>;

uLong Crc32(uLong crc, QByteArrayView bytes)
{
    return ::crc32_z(crc, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size());
}

bool ReadRaw(QFile& file, qint64 size, const Sink& sink)
{
    while (size > 0) {
        const QByteArray chunk = file.read(std::min(size, ChunkSize));
        if (chunk.isEmpty())
            return false;
        sink(chunk);
        size -= chunk.size();
    }
    return true;
}

bool Inflate(QFile& file, qint64 size, const Sink& sink)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return false;
    const auto end = qScopeGuard([&] { inflateEnd(&stream); });

    QByteArray input;
    QByteArray output(ChunkSize, Qt::Uninitialized);
    while (size > 0) {
        if (stream.avail_in == 0) {
            input = file.read(ChunkSize);
            stream.next_in = reinterpret_cast<Bytef*>(input.data());
            stream.avail_in = static_cast<uInt>(input.size());
        }
        const qint64 wanted = std::min(size, ChunkSize);
        stream.next_out = reinterpret_cast<Bytef*>(output.data());
        stream.avail_out = static_cast<uInt>(wanted);
        const int status = inflate(&stream, Z_NO_FLUSH);
        const qint64 produced = wanted - stream.avail_out;
        size -= produced;
        if (status != Z_OK && (status != Z_STREAM_END || size > 0))
            return false;
        sink({output.constData(), produced});
    }
    return true;
}

/// Hands exactly `size` bytes to `sink`, or returns false.
bool ReadData(QFile& file, qint64 offset, qint64 size, bool compressed, const Sink& sink)
{
    return file.seek(offset) && (compressed ? Inflate(file, size, sink) : ReadRaw(file, size, sink));
}

ArchiveEntry DecodeEntry(QByteArrayView bytes)
{
    const auto text = [&](qint64 at) { return FromWindows1252(bytes.sliced(at + 1, static_cast<uchar>(bytes[at]))); };
    return {.name = text(entry::Name),
            .path = text(entry::Path),
            .size = ReadLittleEndian<std::uint32_t>(bytes, entry::Size),
            .offset = ReadLittleEndian<std::uint32_t>(bytes, entry::Offset),
            .crc = ReadLittleEndian<std::uint32_t>(bytes, entry::Crc),
            .stored = bytes[entry::Stored] != 0};
}

/// Archives carry no modes, so a new program is known by its name or its first bytes.
FileMode ModeFor(const QString& target, const QString& name, QByteArrayView start)
{
    const bool isProgram = SameText(ExtensionOf(name), ".exe") || start.startsWith("\177ELF") || start.startsWith("#!");
    return isProgram && !FileExists(target) ? FileMode::Executable : FileMode::Keep;
}

} // namespace

bool TUpgradeArchive::Open(const QString& path)
{
    Close();
    if (path.isEmpty())
        return false;
    if (!FileExists(path))
        throw Exception("Archive file not found");
    FFile.setFileName(ResolvePath(path, EntryKind::File));
    if (!FFile.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw Exception(QString("Unable to open file (%1)").arg(path));

    auto closer = qScopeGuard([this] { Close(); });
    if (FFile.size() < trailer::Length || !FFile.seek(FFile.size() - trailer::Length))
        throw Exception(Corrupted);
    const QByteArray trailer = FFile.read(trailer::Length);
    Verify(trailer);
    ReadDirectory(trailer);
    closer.dismiss();
    return true;
}

void TUpgradeArchive::Close()
{
    FFile.close();
    FEntries.clear();
}

int TUpgradeArchive::Count() const
{
    RequireOpen();
    return static_cast<int>(FEntries.size());
}

ArchiveEntry TUpgradeArchive::Entry(int index) const
{
    if (index < 0 || index >= Count())
        throw Exception("Index out of bounds");
    return FEntries[index];
}

void TUpgradeArchive::ExtractAll(const QString& folder)
{
    RequireOpen();
    const auto pathOf = [this](const ArchiveEntry& entry) { return ExtractWithPath ? entry.path : QString(); };
    for (const ArchiveEntry& entry : FEntries) {
        if (!IsSafeFileName(entry.name) || !IsSafeFolder(pathOf(entry)))
            throw Exception("The archive names a file outside its folder: " + JoinPath(pathOf(entry), entry.name));
    }
    for (int index = 0; index < Count(); ++index) {
        const QString targetFolder = JoinPath(folder, pathOf(FEntries[index]));
        if (!MakeFolder(targetFolder))
            throw Exception("Unable to create destination path");
        const QString target = InstalledPath(JoinPath(targetFolder, FEntries[index].name));
        if (OnReplaceFile && FileExists(target) && !OnReplaceFile(target))
            continue;
        Extract(index, target);
        if (OnFileExtracted)
            OnFileExtracted(target);
    }
}

void TUpgradeArchive::Verify(const QByteArray& trailer)
{
    uLong crc = 0;
    const auto add = [&](QByteArrayView chunk) { crc = Crc32(crc, chunk); };
    if (trailer.size() != trailer::Length || !ReadData(FFile, 0, FFile.size() - trailer::Length, false, add) ||
        crc != ReadLittleEndian<std::uint32_t>(trailer, trailer::Crc))
        throw Exception(Corrupted);
}

void TUpgradeArchive::ReadDirectory(const QByteArray& trailer)
{
    QByteArray pending;
    const auto decode = [&](QByteArrayView chunk) {
        for (pending.append(chunk); pending.size() >= entry::Length; pending.remove(0, entry::Length))
            FEntries.push_back(DecodeEntry(pending));
    };
    const qint64 count = ReadLittleEndian<std::uint32_t>(trailer, trailer::Count);
    const qint64 offset = ReadLittleEndian<std::uint32_t>(trailer, trailer::DirectoryOffset);
    if (count > MostEntries || !ReadData(FFile, offset, count * entry::Length, trailer[trailer::Compressed], decode))
        throw Exception("Unable to read archive file list");
}

void TUpgradeArchive::Extract(int index, const QString& target)
{
    const ArchiveEntry& entry = FEntries[index];
    std::optional<TFileSaver> saver;
    uLong crc = 0;
    const auto save = [&](QByteArrayView chunk) {
        if (!saver)
            saver.emplace(target, ModeFor(target, entry.name, chunk));
        saver->Write(chunk);
        saver->Status().OrThrow();
        if (CheckCRC)
            crc = Crc32(crc, chunk);
    };
    if (!ReadData(FFile, entry.offset, entry.size, !entry.stored, save) || (CheckCRC && crc != entry.crc))
        throw Exception(QString("File (%1) is corrupt").arg(index));
    (saver ? saver->Commit() : SaveFile(target, {})).OrThrow();
}

void TUpgradeArchive::RequireOpen() const
{
    if (!FFile.isOpen())
        throw Exception("No archive is currently open");
}

} // namespace telvo::upgrader
