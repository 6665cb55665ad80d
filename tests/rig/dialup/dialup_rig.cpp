#include "tests/rig/dialup/dialup_rig.h"

#include "platform/core/ini_file.h"
#include "tests/support/files.h"

#include <QDir>

namespace telvo::rig {

TDialupRig::TDialupRig(TSimulatedModem& modem)
{
    modem.AddNumber(Number, FProvider.Path());
    const QDir home(QDir::temp().filePath("ppp"));
    const QByteArray port = modem.Path().toUtf8() + "\nnoauth\n";
    test::WriteFile(home.filePath("peers/") + Entry, port + "connect \"chat '' ATZ OK ATDT" + Number + " CONNECT\"\n");
    test::WriteFile(home.filePath("peers/telvo-number"), port);
    test::WriteFile(home.filePath("account"), R"(pump "se\"cr\\et 1")");
    if (!home.mkpath("run") || !QFile::link(test::FindProgram("stand_in_pppd"), home.filePath("pppd")))
        throw Exception("Cannot install the stand-in for pppd");

    UpdateIni(SettingsPath(), [&](TIniDocument& ini) {
        ini.WriteString("Dialup", "Program", home.filePath("pppd"));
        ini.WriteString("Dialup", "PeersFolder", home.filePath("peers"));
        ini.WriteString("Dialup", "RunFolder", home.filePath("run"));
    }).OrThrow();
}

} // namespace telvo::rig
