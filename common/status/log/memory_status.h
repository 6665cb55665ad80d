#pragma once

#include <QByteArray>

#include <optional>

namespace telvo {

/// The machine's physical memory.
struct MemoryStatus {
    qint64 totalKilobytes = 0;
    qint64 availableKilobytes = 0;

    /// The share in use, 0 to 100.
    int LoadPercent() const;
};

/// Reads the figures from the text of /proc/meminfo; nothing when one is missing or they make no sense.
std::optional<MemoryStatus> ParseMemoryStatus(const QByteArray& meminfo);

/// The figures of this moment, when the system tells them.
std::optional<MemoryStatus> ReadMemoryStatus();

} // namespace telvo
