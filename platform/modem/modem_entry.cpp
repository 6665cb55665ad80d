#include "platform/modem/modem_entry.h"

#include "platform/core/file_names.h"
#include "platform/core/ini_file.h"
#include "platform/core/text.h"

#include <QRegularExpression>

#include <algorithm>

namespace telvo {
namespace {

constexpr auto SpeedKey = "DefaultBaud";
constexpr std::pair<const char*, QString ModemEntry::*> TextKeys[] = {{"ConfigCmd", &ModemEntry::configCmd},
                                                                      {"InitCmd", &ModemEntry::initCmd},
                                                                      {"DialCmd", &ModemEntry::dialCmd},
                                                                      {"DialCancelCmd", &ModemEntry::dialCancelCmd},
                                                                      {"HangupCmd", &ModemEntry::hangupCmd},
                                                                      {"AnswerCmd", &ModemEntry::answerCmd},
                                                                      {"OkMsg", &ModemEntry::okMsg},
                                                                      {"ConnectMsg", &ModemEntry::connectMsg},
                                                                      {"BusyMsg", &ModemEntry::busyMsg},
                                                                      {"VoiceMsg", &ModemEntry::voiceMsg},
                                                                      {"NoCarrierMsg", &ModemEntry::noCarrierMsg},
                                                                      {"NoDialtoneMsg", &ModemEntry::noDialtoneMsg},
                                                                      {"ErrorMsg", &ModemEntry::errorMsg},
                                                                      {"RingMsg", &ModemEntry::ringMsg}};

QString DatabasePath()
{
    return ProgramFile("modems.ini");
}

ModemEntry ReadEntry(const TIniDocument& ini, const QString& name)
{
    ModemEntry entry{.name = name};
    for (const auto& [key, text] : TextKeys)
        entry.*text = ini.ReadString(name, key, entry.*text);
    entry.defaultBaud = ini.ReadInt(name, SpeedKey, entry.defaultBaud);
    return entry;
}

void WriteEntry(TIniDocument& ini, const QString& name, const ModemEntry& entry)
{
    for (const auto& [key, text] : TextKeys)
        ini.WriteString(name, key, entry.*text);
    ini.WriteInt(name, SpeedKey, entry.defaultBaud);
}

void Seed(TIniDocument& ini)
{
    if (!ini.HasSection(DefaultModemName))
        WriteEntry(ini, DefaultModemName, DefaultModemEntry());
}

} // namespace

ModemEntry DefaultModemEntry(ModemEntry base)
{
    base.name = DefaultModemName;
    base.configCmd = "AT&FL2X4M1^M";
    base.initCmd = "ATQ0V1E0S7=255S10=50^M";
    base.hangupCmd = ModemEntry::DropDtr;
    base.defaultBaud = 33600;
    return base;
}

Result<std::vector<ModemEntry>> LoadModemEntries()
{
    Result<TIniDocument> ini = LoadIni(DatabasePath());
    if (!ini)
        return ini.Failure();
    Seed(*ini);
    std::vector<ModemEntry> entries;
    for (const QString& name : ini->Sections())
        entries.push_back(ReadEntry(*ini, name));
    return entries;
}

const ModemEntry* FindModemEntry(const std::vector<ModemEntry>& entries, const QString& name)
{
    const auto found =
        std::ranges::find_if(entries, [&](const ModemEntry& entry) { return SameText(entry.name, name.trimmed()); });
    return found == entries.end() ? nullptr : &*found;
}

Result<> SaveModemEntry(const ModemEntry& entry)
{
    const QString name = entry.name.left(ModemEntry::MaxNameLength).trimmed();
    if (name.isEmpty() || name.contains(QRegularExpression(R"([\[\]\x00-\x1F])")))
        return Error{"A modem needs a name, without square brackets."};
    return UpdateIni(DatabasePath(), [&](TIniDocument& ini) {
        Seed(ini);
        WriteEntry(ini, name, entry);
    });
}

Result<> DeleteModemEntry(const QString& name)
{
    if (SameText(name.trimmed(), DefaultModemName))
        return {};
    return UpdateIni(DatabasePath(), [&](TIniDocument& ini) { ini.EraseSection(name.trimmed()); });
}

} // namespace telvo
