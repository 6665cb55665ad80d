#include "ladder/editor/state/settings.h"

#include "platform/core/file_names.h"
#include "platform/core/folders.h"
#include "platform/core/ini_file.h"

#include <utility>

namespace telvo::ladder {
namespace {

constexpr auto Section = "Ladder";
constexpr int FarthestPixel = 32767;

constexpr std::pair<const char*, bool Settings::*> Switches[] = {
    {"LogStatus", &Settings::LogStatus},       {"DisplayStatus", &Settings::DisplayStatus},
    {"OffLineMode", &Settings::OffLineMode},   {"UploadSource", &Settings::UploadSource},
    {"DisplayUsage", &Settings::DisplayUsage},
};

struct NumberKey {
    const char* name;
    int Settings::*member;
    int lowest;
    int highest;
    bool written;
};

constexpr NumberKey Numbers[] = {
    {"DebugRunInstrDelay", &Settings::DebugRunInstrDelay, 0, 5000, false},
    {"DebugRunRungDelay", &Settings::DebugRunRungDelay, 0, 10000, false},
    {"InstructionWidth", &Settings::InstructionWidth, NarrowestInstruction, WidestInstruction, true},
    {"FontSize", &Settings::FontSize, SmallestFontSize, LargestFontSize, true},
};

WindowPlace ReadPlace(const TIniDocument& ini, const QString& window, QSize size)
{
    const auto read = [&](const char* key, int fallback, int lowest) {
        return ini.ReadInt(Section, window + key, fallback, lowest, FarthestPixel);
    };
    return {{read("Left", 0, -FarthestPixel), read("Top", 0, -FarthestPixel), read("Width", size.width(), 1),
             read("Height", size.height(), 1)},
            read("WindowState", WindowPlace::Normal, 0)};
}

void WritePlace(TIniDocument& ini, const QString& window, const WindowPlace& saved)
{
    ini.WriteInt(Section, window + "Left", saved.place.left());
    ini.WriteInt(Section, window + "Top", saved.place.top());
    ini.WriteInt(Section, window + "Height", saved.place.height());
    ini.WriteInt(Section, window + "Width", saved.place.width());
    ini.WriteInt(Section, window + "WindowState", saved.state);
}

} // namespace

Result<> ReadSettings(Settings& settings, QSize screen)
{
    const auto loaded = LoadIni(SettingsPath());
    const TIniDocument ini = loaded.ValueOr({});
    settings = {};
    for (const auto& [name, member] : Switches)
        settings.*member = ini.ReadBool(Section, name, settings.*member);
    for (const NumberKey& key : Numbers)
        settings.*key.member = ini.ReadInt(Section, key.name, settings.*key.member, key.lowest, key.highest);
    settings.DataDir = ProgramFile(ini.ReadString(Section, "DataDir", ProgramFolder()));
    settings.FontName = ini.ReadString(Section, "FontName", settings.FontName);
    settings.ProgramAuthor = ini.ReadString(Section, "ProgramAuthor").left(LongestAuthor);
    settings.ProgramComment = ini.ReadString(Section, "ProgramComment").left(LongestComment);
    settings.Main = ReadPlace(ini, "Main", screen);
    settings.Child = ReadPlace(ini, "Child", settings.Main.place.size() / 2);
    return loaded ? Result<>() : loaded.Failure();
}

Result<> WriteSettings(const Settings& settings, bool withChild)
{
    return UpdateIni(SettingsPath(), [&](TIniDocument& ini) {
        ini.WriteString(Section, "DataDir", settings.DataDir);
        for (const auto& [name, member] : Switches)
            ini.WriteBool(Section, name, settings.*member);
        ini.WriteBool(Section, "ConserveWinResources", settings.ConserveWinResources);
        for (const NumberKey& key : Numbers) {
            if (key.written)
                ini.WriteInt(Section, key.name, settings.*key.member);
        }
        ini.WriteString(Section, "FontName", settings.FontName);
        if (!settings.ProgramAuthor.isEmpty())
            ini.WriteString(Section, "ProgramAuthor", settings.ProgramAuthor);
        if (!settings.ProgramComment.isEmpty())
            ini.WriteString(Section, "ProgramComment", settings.ProgramComment);
        WritePlace(ini, "Main", settings.Main);
        if (withChild)
            WritePlace(ini, "Child", settings.Child);
    });
}

} // namespace telvo::ladder
