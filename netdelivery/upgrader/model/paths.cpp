#include "netdelivery/upgrader/model/paths.h"

#include "platform/core/file_names.h"

#include <QRegularExpression>

namespace telvo::upgrader {

bool IsSafeFolder(const QString& path)
{
    static const QRegularExpression escape(R"(^[\\/]|[:\x00-\x1F]|(^|[\\/])\.\.([\\/]|$))");
    return !path.contains(escape);
}

bool IsSafeFileName(const QString& name)
{
    const QString last = FileNameOf(name);
    return IsSafeFolder(name) && !last.isEmpty() && last != ".";
}

QString InstalledPath(const QString& path)
{
    QString resolved = ResolvePath(path, EntryKind::File);
    if (FileExists(resolved))
        return resolved;
    const QString extension = ExtensionOf(resolved).toLower();
    const QString stem = WithExtension(FileNameOf(resolved), {});
    if (extension == ".exe")
        return FolderOf(resolved) + stem;
    return extension == ".dll" ? FolderOf(resolved) + "lib" + stem + ".so" : resolved;
}

} // namespace telvo::upgrader
