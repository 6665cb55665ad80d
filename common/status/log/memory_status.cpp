#include "common/status/log/memory_status.h"

#include <QFile>
#include <QList>

namespace telvo {

int MemoryStatus::LoadPercent() const
{
    return totalKilobytes > 0 ? int((totalKilobytes - availableKilobytes) * 100 / totalKilobytes) : 0;
}

std::optional<MemoryStatus> ParseMemoryStatus(const QByteArray& meminfo)
{
    const QList<QByteArray> words = meminfo.simplified().split(' ');
    const auto figure = [&](const char* name) -> qint64 {
        const qsizetype at = words.indexOf(name);
        bool isNumber = false;
        const qint64 kilobytes = at < 0 ? 0 : words.value(at + 1).toLongLong(&isNumber);
        return isNumber ? kilobytes : -1;
    };
    // MemFree leaves out the caches that the system gives up on demand, so it would always look scarce.
    const MemoryStatus status{figure("MemTotal:"), figure("MemAvailable:")};
    if (status.availableKilobytes < 0 || status.availableKilobytes > status.totalKilobytes)
        return std::nullopt;
    return status;
}

std::optional<MemoryStatus> ReadMemoryStatus()
{
    QFile file("/proc/meminfo");
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return ParseMemoryStatus(file.readAll());
}

} // namespace telvo
