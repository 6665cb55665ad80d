#include "manager/base/core/settings.h"
#include "manager/base/core/status_log.h"
#include "platform/core/folders.h"
#include "platform/core/ini_file.h"
#include "tests/manager/base/recorder/recorder.h"
#include "tests/support/files.h"

#include <QDir>
#include <QFileInfo>

#include <gmock/gmock.h>

#include <map>

namespace telvo::manager {
namespace {

class ManagerSettingsFile : public testing::Test {
protected:
    static void Load(const QByteArray& text)
    {
        test::WriteFile("telvo.ini", text);
        LoadSettings();
    }
    static bool IsSecret(const QString& path)
    {
        return !QFile::permissions(path).testAnyFlags(QFile::ReadGroup | QFile::ReadOther);
    }

    test::TOperatorRecorder seen;
};

TEST_F(ManagerSettingsFile, AFirstStartMakesTheDatabaseFolderAndTakesTheDefaults)
{
    test::WriteFile("telvo.ini", "[Database]\nLocation=data\\tables\n[WebStatus]\nDefaultDir=/web/\n");
    InitializeManagerPaths([](const QString&) {});
    EXPECT_TRUE(test::Exists("data/tables"));
    EXPECT_EQ(ReadIni(SettingsPath()).ReadString("Dialer", "LibPath"), ProgramFolder());
    EXPECT_EQ(CurrentLogOptions(), (LogOptions{1, false, test::HomePath("debug.log")}));
    EXPECT_EQ(Settings().webStatus.logo2, "/web/halvern.jpg");
    EXPECT_EQ(Settings().ports[4], TPortSettings{.portIndex = 4});
    EXPECT_FALSE(Settings().firstRun);
}

TEST_F(ManagerSettingsFile, ValuesOutOfRangeAreCorrected)
{
    test::WriteFile("linkdial.ini", "[Main]\nConnectType=7\n");
    Load("[Options]\nDebug=11\nTimeout=30\nRings=21\nDebugLog=1\n[WebStatus]\nRetries=0\n"
         "[Comm1]\nBurstRate=501\n[Comm2]\nType=2\nBurstRate=300\nAsynchronous=1\n"
         "[Comm3]\nType=1\nBurstRate=0\n[Comm4]\nType=1\nBurstRate=500\n");
    EXPECT_EQ(CurrentLogOptions().debugLevel, 1);
    EXPECT_EQ(Settings().options, GeneralOptions());
    EXPECT_EQ(Settings().webStatus.retries, 3);
    EXPECT_EQ(Settings().internet.connectType, ConnectType::None);
    const auto& ports = Settings().ports;
    EXPECT_THAT((std::array{ports[0].burstRate, ports[1].burstRate, ports[2].burstRate, ports[3].burstRate}),
                testing::ElementsAre(1, 1, 250, 500));
    EXPECT_FALSE(ports[1].asynchronous);
    EXPECT_THAT(
        seen.lines.mid(1),
        testing::ElementsAre("Resetting debug level to 1. Use File->Options to change.",
                             "Resetting User-Inactivity Timeout to 3600 seconds. Use File->Options to change."));
    EXPECT_EQ(test::ReadLines("debug.log").size(), 4);
}

TEST_F(ManagerSettingsFile, EveryKeySurvivesASaveAndOnlyOwnSectionsAreReplaced)
{
    const QByteArray stored =
        "[Options]\nUseTimeout=1\nTimeout=120\nDebug=7\nUseDialoutServer=1\nEmailServer=1\nDebugLog=1\nLogFile=a.log\n"
        "Rings=4\nPartialDLDownload=1\nPartialDLCount=9\nCallUser=u\nCallPassword=p\nEmailDeliveryNumber=5\n"
        "[WebStatus]\nDefaultFTPEnabled=1\nRetries=8\nDefaultDir=/w/\nDefaultFTP=host\nDefaultLogin=me\n"
        "DefaultFTPDir=up\nDefaultLogo1=a\nDefaultLogo2=b\nDefaultLink1=c\nDefaultLink2=d\nWML=1\n"
        "[Database]\nLocation=/db/\nUnitDB=/u.db\nLastUnit=3\nDecimalPoints=2\nNetDirChecked=1\n[PortStatus]\nOpen=1\n"
        "[Comm2]\nEnabled=1\nType=1\nMulti=1\nBaudRate=9600\nPacketTimeout=11\nPacketRetries=12\nRetryTimeout=13\n"
        "AutoAnswer=1\nDialRetries=14\nDialRetryWait=15\nFlowControl=1\nTransmitFlow=1\nTransmitDCDTimeOut=16\n"
        "CTSTimeOut=17\nRTSHold=18\nReceiveFlow=1\nReceiveDCDTimeOut=19\nRadioFlush=1\nAsynchronous=0\nBurstRate=20\n"
        "Modem=Fast\nDialTimeout=21\n[Zones]\nZone1Color=1\nZone2Color=2\nZone3Color=3\nZone4Color=4\n"
        "[Internet]\nEMail=e\nSMTP=s\nSMTPID=i\nRASPort=2\n[Firmware]\nComm=5\nControl=6\n"
        "[HCCMain]\nNewVersion=1\nTop=30\nLeft=40\nWidth=500\nHeight=400\n[Dialer]\nOther=kept\n";
    test::WriteFile("linkdial.ini", "[Main]\nConnectType=0\n[RAS]\nEntry=isp\n");
    Load(QByteArray(stored).replace("Modem=Fast", "Stray=1\nModem=Fast"));
    test::WriteFile("linkdial.ini", "");
    ASSERT_TRUE(SaveSettings());

    const TIniDocument expected(stored);
    for (const QString& section : expected.Sections())
        EXPECT_EQ(ReadIni(SettingsPath()).Entries(section), expected.Entries(section)) << section.toStdString();
    EXPECT_THAT(test::ReadLines("linkdial.ini"), testing::IsSupersetOf({"ClientType=1", "ConnectType=0", "Entry=isp"}));
}

TEST_F(ManagerSettingsFile, PasswordsLiveInFilesOfTheirOwn)
{
    Load("[Internet]\nSMTPPassword=mail secret\n");
    Settings().webStatus.password = "ftp secret";
    ASSERT_TRUE(SaveSettings());
    for (const QString& path : {SettingsPath(), SmtpPasswordPath(), FtpPasswordPath()}) {
        EXPECT_FALSE(test::ReadFile(path).contains("secret"));
        EXPECT_TRUE(IsSecret(path));
    }
    LoadSettings();
    EXPECT_EQ(Settings().internet.smtpPassword, "mail secret");
    EXPECT_EQ(Settings().webStatus.password, "ftp secret");
}

// A setting and its password are saved whole: a password file that cannot be written leaves every file as it was.
TEST_F(ManagerSettingsFile, APasswordThatCannotBeStoredLeavesEveryFileAsItWas)
{
    for (const QString blocked : {"smtp.pw", "pw"}) {
        SCOPED_TRACE(blocked.toStdString());
        test::WriteFile(blocked + "/in the way", "");
        test::WriteFile("linkdial.ini", "[Main]\r\nConnectType=2\r\n");
        Load("[Internet]\nSMTPPassword=secret\n[WebStatus]\nDefaultFTP=old.example.test\n");
        const QStringList files{"telvo.ini", "linkdial.ini", "smtp.pw", "pw"};
        std::map<QString, QByteArray> before;
        for (const QString& file : files)
            before[file] = QFileInfo(test::HomePath(file)).isFile() ? test::ReadFile(file) : "(none)";

        Settings().options.rings = 5;
        Settings().webStatus.ftpHost = "new.example.test";
        Settings().webStatus.password = "new secret";
        Settings().internet.connectType = ConnectType::None;
        EXPECT_FALSE(SaveSettings());
        for (const QString& file : files) {
            const QByteArray now = QFileInfo(test::HomePath(file)).isFile() ? test::ReadFile(file) : "(none)";
            EXPECT_EQ(now, before[file]) << file.toStdString();
        }
        LoadSettings();
        EXPECT_EQ(Settings().internet.smtpPassword, "secret");
        EXPECT_EQ(Settings().webStatus.ftpHost, "old.example.test");
        EXPECT_NE(Settings().options.rings, 5);
        ASSERT_TRUE(QDir(test::HomePath(blocked)).removeRecursively());
    }
}

TEST_F(ManagerSettingsFile, AnUpgradeIsCompletedOnceAndKeptUntilItCanBe)
{
    test::WriteFile("Patchfetch.ini", "[Local]\nNewVersion=1\n");
    test::WriteFile("patchfetch.exe.new", "new");
    test::WriteFile("patchfetch.exe/in the way", "");
    Load("[HCCMain]\nNewVersion=0\n");
    EXPECT_TRUE(Settings().firstRun);
    EXPECT_TRUE(test::Exists("patchfetch.exe.new"));

    ASSERT_TRUE(QDir(test::HomePath("patchfetch.exe")).removeRecursively());
    test::WriteFile("Patchfetch", "old");
    LoadSettings();
    EXPECT_FALSE(Settings().firstRun);
    EXPECT_EQ(test::ReadFile("Patchfetch"), "new");
    EXPECT_TRUE(QFileInfo(test::HomePath("Patchfetch")).isExecutable());
    EXPECT_FALSE(test::Exists("patchfetch.exe.new"));
}

TEST(MainWindowPlace, DropsWhatDoesNotFit)
{
    const std::pair<QRect, QRect> cases[] = {{{200, 433, 800, 167}, {200, 433, 800, 167}},
                                             {{201, 434, 800, 167}, {1, 1, 800, 167}},
                                             {{5, 6, 499, 166}, {5, 6, 500, 300}},
                                             {{-1, 6, 1001, 601}, {1, 6, 500, 300}}};
    for (const auto& [stored, placed] : cases)
        EXPECT_EQ(MainWindowPlace(stored, {500, 300}, {1000, 600}), placed);
}

} // namespace
} // namespace telvo::manager
