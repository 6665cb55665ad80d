#include "common/schemas/database_location.h"

#include "platform/core/file_names.h"
#include "platform/core/folders.h"
#include "platform/core/ini_file.h"

namespace telvo {
namespace {

QString ReadPath(const TIniDocument& settings, const QString& key, const QString& fallback)
{
    const QString path = settings.ReadString("Database", key);
    if (path.isEmpty())
        return fallback;
    return path.startsWith('/') || path.startsWith('\\') ? path : JoinPath(ProgramFolder(), path);
}

} // namespace

DatabaseLocation ReadDatabaseLocation(const TIniDocument& settings)
{
    QString folder = ReadPath(settings, "Location", JoinPath(ProgramFolder(), "DB"));
    if (!folder.endsWith('/') && !folder.endsWith('\\'))
        folder += '/';
    return {folder, ReadPath(settings, "UnitDB", TablePath(folder, "units"))};
}

DatabaseLocation ReadDatabaseLocation()
{
    return ReadDatabaseLocation(ReadIni(SettingsPath()));
}

QString TablePath(const QString& folder, const QString& name)
{
    return JoinPath(folder, name + ".db");
}

} // namespace telvo
