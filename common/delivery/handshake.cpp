#include "common/delivery/handshake.h"

#include "platform/core/file_names.h"
#include "platform/core/ini_file.h"

namespace telvo {
namespace {

constexpr auto Main = "Main";

template <typename Enumeration>
Enumeration ReadUpTo(const TIniDocument& ini, const char* key, Enumeration highest)
{
    return static_cast<Enumeration>(ini.ReadInt(Main, key, 0, 0, static_cast<int>(highest)));
}

void WriteProgress(TIniDocument& ini, DeliveryResult result, TClientState state)
{
    ini.WriteInt(Main, "Result", static_cast<int>(result));
    ini.WriteInt(Main, "State", static_cast<int>(state));
}

} // namespace

QString HandshakePath()
{
    return ProgramFile("linkdial.ini");
}

Result<> ResetHandshake(TClientState state)
{
    return UpdateIni(HandshakePath(), [&](TIniDocument& ini) { WriteProgress(ini, DeliveryResult::NotSet, state); });
}

DeliveryOutcome ReadDeliveryOutcome()
{
    const TIniDocument ini = ReadIni(HandshakePath());
    return {.state = ReadUpTo(ini, "State", TClientState::csFinished),
            .result = ReadUpTo(ini, "Result", DeliveryResult::Failed),
            .statusMsg = ini.ReadString(Main, "StatusMsg")};
}

Result<> WriteClientResults(const DeliveryOutcome& outcome, const UploadReport& report)
{
    return UpdateIni(HandshakePath(), [&](TIniDocument& ini) {
        ini.WriteString("FTP", "FilesSent", report.filesSent);
        ini.WriteString("FTP", "FilesNotFound", report.filesNotFound);
        ini.WriteString("FTP", "FilesCurrent", report.filesCurrent);
        ini.WriteString("FTP", "LocalDateTime", report.localDateTime);
        ini.WriteString("FTP", "HostDateTime", report.hostDateTime);
        ini.WriteString(Main, "StatusMsg", outcome.statusMsg);
        WriteProgress(ini, outcome.result, outcome.state);
    });
}

} // namespace telvo
