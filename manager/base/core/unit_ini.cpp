#include "manager/base/core/unit_ini.h"

#include "manager/base/core/status_log.h"
#include "platform/core/file_names.h"
#include "platform/core/ini_file.h"
#include "platform/core/text.h"

namespace telvo::manager {

namespace {

QString UnitIniPath(const QString& unitDir)
{
    return JoinPath(unitDir, "7000.ini");
}

TIniDocument ReadUnitIni(const QString& unitDir)
{
    return IsUnitDir(unitDir) ? ReadIni(UnitIniPath(unitDir)) : TIniDocument();
}

void UpdateUnitIni(const QString& unitDir, const QString& section, const std::function<void(TIniDocument&)>& change)
{
    if (IsUnitDir(unitDir) && !section.isEmpty())
        LogFailure(UpdateIni(UnitIniPath(unitDir), change));
}

} // namespace

bool IsUnitDir(const QString& unitDir)
{
    return !unitDir.isEmpty() && unitDir != UnknownUnitDir;
}

int ReadUnitIniInteger(const QString& unitDir, const QString& section, const QString& key, int fallback)
{
    return ReadUnitIni(unitDir).ReadInt(section, key, fallback);
}

void WriteUnitIniInteger(const QString& unitDir, const QString& section, const QString& key, int value)
{
    if (!key.isEmpty())
        UpdateUnitIni(unitDir, section, [&](TIniDocument& ini) { ini.WriteInt(section, key, value); });
}

bool ReadUnitIniBool(const QString& unitDir, const QString& section, const QString& key, bool fallback)
{
    return ReadUnitIni(unitDir).ReadBool(section, key, fallback);
}

void WriteUnitIniBool(const QString& unitDir, const QString& section, const QString& key, bool value)
{
    WriteUnitIniInteger(unitDir, section, key, value ? 1 : 0);
}

void SaveFormPosition(const QString& unitDir, const QString& section, QPoint position)
{
    UpdateUnitIni(unitDir, section, [&](TIniDocument& ini) {
        ini.WriteInt(section, "Top", position.y());
        ini.WriteInt(section, "Left", position.x());
    });
}

QPoint LoadFormPosition(const QString& unitDir, const QString& section, QPoint current, QSize screen)
{
    if (!IsUnitDir(unitDir) || section.isEmpty())
        return current;
    const TIniDocument ini = ReadUnitIni(unitDir);
    const auto read = [&](const char* key, int fallback, int limit) {
        const int value = ini.ReadInt(section, key, fallback);
        return value < 0 || value > limit ? 0 : value;
    };
    return {read("Left", current.x(), screen.width()), read("Top", current.y(), screen.height())};
}

QStringList ReadCVariableNames(const QString& unitDir)
{
    if (!IsUnitDir(unitDir))
        return {};
    QStringList names = FromWindows1252(ReadFile(JoinPath(unitDir, "cvar.dat")).ValueOr({})).remove('\r').split('\n');
    if (names.last().isEmpty())
        names.removeLast();
    return names;
}

} // namespace telvo::manager
