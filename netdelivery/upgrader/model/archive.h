#pragma once

#include <QFile>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace telvo::upgrader {

struct ArchiveEntry {
    QString name;
    QString path;
    std::uint32_t size = 0;
    std::uint32_t offset = 0;
    std::uint32_t crc = 0;
    bool stored = false;
};

/// Reads a ".zlb" archive (docs/upgrader.md) piece by piece. Every failure is an `Exception`.
class TUpgradeArchive {
public:
    /// Whether an entry goes into its own path beneath the folder.
    bool ExtractWithPath = false;
    /// Whether each entry's CRC is checked. The archive's always is.
    bool CheckCRC = false;
    /// May keep an existing file by returning false.
    std::function<bool(const QString& target)> OnReplaceFile;
    std::function<void(const QString& target)> OnFileExtracted;

    /// Verifies the archive and reads its directory. False for an empty path.
    bool Open(const QString& path);
    void Close();

    int Count() const;
    ArchiveEntry Entry(int index) const;

    /// Each file is replaced whole or not at all; those before a failed one stay. Nothing is written when any
    /// entry would leave `folder`.
    void ExtractAll(const QString& folder);

private:
    void Verify(const QByteArray& trailer);
    void ReadDirectory(const QByteArray& trailer);
    void Extract(int index, const QString& target);
    void RequireOpen() const;

    /// Held from the check to the extraction, so that both see the same file.
    QFile FFile;
    std::vector<ArchiveEntry> FEntries;
};

} // namespace telvo::upgrader
