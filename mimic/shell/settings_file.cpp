#include "mimic/shell/settings_file.h"

#include "platform/core/folders.h"
#include "platform/core/ini_file.h"

namespace telvo::mimic {

namespace {

constexpr auto Section = "Mimicrun";
constexpr int LongestTimeSlice = 3000;
constexpr std::pair<const char*, bool Settings::*> Flags[] = {
    {"LogStatus", &Settings::logStatus},
    {"DisplayStatus", &Settings::displayStatus},
    {"Designing", &Settings::designing},
    {"AdvancedProps", &Settings::advancedProps},
};

} // namespace

Settings ReadSettings(const TIniDocument& ini)
{
    Settings settings;
    for (const auto& [key, flag] : Flags)
        settings.*flag = ini.ReadBool(Section, key, settings.*flag);
    settings.dataDir = ini.ReadString(Section, "DataDir", ProgramFolder() + '/');
    settings.timeSlice = std::chrono::milliseconds(
        ini.ReadInt(Section, "TelvoTimeSlice", int(settings.timeSlice.count()), 0, LongestTimeSlice));
    return settings;
}

Result<> WriteSettings(const Settings& settings)
{
    return UpdateIni(SettingsPath(), [&](TIniDocument& ini) {
        for (const auto& [key, flag] : Flags)
            ini.WriteBool(Section, key, settings.*flag);
        ini.WriteString(Section, "DataDir", settings.dataDir);
    });
}

} // namespace telvo::mimic
