#include "manager/base/core/file_helpers.h"

#include "manager/base/core/message_box.h"
#include "platform/core/file_names.h"

#include <QDir>
#include <QFileInfo>

namespace telvo::manager {

namespace {

void Warn(const QString& text)
{
    TimedMessageBox(text, NoTimeout, BoxButton::Ok, BoxType::Warning);
}

bool IsRealFolder(const QString& path)
{
    const QFileInfo entry(path);
    return entry.isDir() && !entry.isSymLink();
}

/// Takes `path` as the file system spells it: resolving a listed name again could find another entry.
bool RemoveFolder(const QString& path)
{
    const auto everything = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    const QStringList names = IsRealFolder(path) ? QDir(path).entryList(everything) : QStringList();
    for (const QString& name : names) {
        const QString entry = path + '/' + name;
        if (IsRealFolder(entry)) {
            if (!RemoveFolder(entry))
                Warn("Error removing dirctory: " + entry);
        } else if (!QFile::remove(entry)) {
            Warn("Error deleting file: " + entry);
        }
    }
    if (!path.isEmpty() && QDir().rmdir(path))
        return true;
    Warn("Error removing dirctory: " + path);
    return false;
}

} // namespace

QString StripTrailingBackslash(const QString& path)
{
    return path.endsWith('\\') || path.endsWith('/') ? path.chopped(1) : path;
}

QString StripExtension(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf('.');
    return dot < 0 ? fileName : fileName.first(dot);
}

DateTime FileDateTimeOf(const QString& fileName)
{
    const QDateTime written = QFileInfo(ResolvePath(fileName)).lastModified();
    return written.isValid() ? DateTime::FromQt(written.date(), written.time()) : DateTime();
}

std::int32_t FileDateOf(const QString& fileName)
{
    constexpr int FirstYear = 1980;
    const CalendarFields time = FileDateTimeOf(fileName).Fields();
    if (time.year < FirstYear)
        return 0;
    return (time.year - FirstYear) << 25 | time.month << 21 | time.day << 16 | time.hour << 11 | time.minute << 5 |
           time.second / 2;
}

bool DeleteDirTree(const QString& directory)
{
    return RemoveFolder(ResolvePath(StripTrailingBackslash(directory), EntryKind::Folder));
}

} // namespace telvo::manager
