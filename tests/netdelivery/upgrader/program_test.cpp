#include "netdelivery/upgrader/model/settings.h"
#include "platform/core/ini_file.h"
#include "tests/gui/program.h"
#include "tests/rig/archives/archives.h"
#include "tests/rig/servers/servers.h"
#include "tests/support/files.h"

#include <QDir>
#include <QFileInfo>

#include <csignal>

#include <gtest/gtest.h>

namespace telvo::upgrader {
namespace {

using rig::MakeArchive;
using test::HomePath;
using test::ReadFile;
using test::TControl;
using test::TGuiProgram;
using test::WaitFor;
using test::WriteFile;

/// Version 1 is installed, and the server offers version 2.
struct Upgrader : testing::Test {
    Upgrader()
    {
        QFile::copy("/bin/sleep", HomePath("tool"));
        test::WriteScript("Patchfetch", "echo 1");
        WriteFile("docs/notes.txt", "docs 1");
        WriteFile("samples/notes.txt", "samples 1");
        Modules modules = {{"Tool", "tool.exe", "", "1.0", 1},
                           {"Samples", "notes.txt", "samples\\", "1.0", 1, 0, ModuleType::Sample},
                           {"Notes", "notes.txt", "docs\\", "1.0", 1},
                           {"Upgrader", "patchfetch.exe", "", "1.0", 1}};
        WriteManifest(HomePath(ManifestName), modules).OrThrow();
        oldManifest = ReadFile(ManifestName);

        MakeArchive("site/tool.exe.zlb", {{"tool.exe", ReadFile("/bin/echo")}});
        MakeArchive("site/notes.txt.zlb", {{"notes.txt", "notes 2", "stored"}}, false);
        MakeArchive("site/patchfetch.exe.zlb", {{"patchfetch.exe", "#!/bin/sh\necho 2\n"}});
        for (TFileData& module : modules) {
            module.version = "2.0";
            module.data = 2;
            module.size = 10240;
        }
        WriteManifest(HomePath("site/patchfetch.dat"), modules).OrThrow();
    }

    void Configure(const QByteArray& local)
    {
        WriteFile("Patchfetch.ini", "[DefaultServer]\nServer=" + server.Host().toUtf8() + "\n[Local]\n" + local);
    }

    static void VerifyAndRetrieve(const TControl& main)
    {
        main["btnVerify"].Click();
        main["btnRetrieve"].Click();
        ASSERT_TRUE(WaitFor([&] { return main["btnInstall"].IsEnabled(); }));
    }

    static bool NewVersion() { return ReadIni(HomePath("Patchfetch.ini")).ReadBool("Local", "NewVersion", false); }

    rig::TFtpServer server{"site", "Telvo_RT", "806pathQZ"};
    QByteArray oldManifest;
};

using AcceptanceUpgrader = Upgrader;

TEST_F(AcceptanceUpgrader, HasNeverCheckedBeforeItsFirstCheck)
{
    Configure("AutoClose=0\nAutoLaunch=0");
    TGuiProgram program("Patchfetch");
    const TControl main = program["Halvern Software Internet Upgrade"];
    EXPECT_EQ(main["lblLast"].Text(), "Never?");
    main.Screenshot("upgrader-unchecked");
    main["btnVerify"].Click();
    ASSERT_TRUE(WaitFor([&] { return main["btnRetrieve"].IsEnabled(); }));
    EXPECT_NE(main["lblLast"].Text(), "Never?");
    EXPECT_FALSE(main["lblLast"].Text().contains("1899"));
}

TEST_F(AcceptanceUpgrader, APasswordThatCannotBeStoredLeavesTheAccountAsItWas)
{
    Configure("AutoClose=0\nAutoLaunch=0\n[Server]\nCustom=1\nUsername=old");
    ASSERT_TRUE(WriteUpgradeSettings(ReadUpgradeSettings()));
    const QByteArray before = ReadFile("Patchfetch.ini");
    const QString unstorable = QStringLiteral(u"\u0150\u03a9");
    UpgradeSettings settings = ReadUpgradeSettings();
    settings.customServer.userName = "new";
    settings.customServer.password = unstorable;
    EXPECT_FALSE(WriteUpgradeSettings(settings));
    EXPECT_EQ(ReadFile("Patchfetch.ini"), before);
    EXPECT_FALSE(test::Exists("upgrade.pw"));
    // Nor does one whose file cannot be written.
    test::WriteFile("upgrade.pw/in the way", "");
    settings.customServer.password = "good";
    EXPECT_FALSE(WriteUpgradeSettings(settings));
    EXPECT_EQ(ReadFile("Patchfetch.ini"), before);
    ASSERT_TRUE(QDir(test::HomePath("upgrade.pw")).removeRecursively());

    // The dialog refuses it and stays open to mend it.
    TGuiProgram program("Patchfetch");
    const TControl options = program["frmOptions"];
    program["frmMain"].Menu({"File", "Options..."});
    options["edtUsername"].SetText("new");
    options["edtPassword"].SetText(unstorable);
    options["OK"].Click();
    program["The password holds a character that cannot be stored."]["OK"].Click();
    EXPECT_TRUE(options.IsShown());
    EXPECT_EQ(ReadFile("Patchfetch.ini"), before);
    options["edtPassword"].SetText("good");
    options["OK"].Click();
    options.WaitUntilGone();
    EXPECT_EQ(ReadUpgradeSettings().Server().userName, "new");
    EXPECT_EQ(ReadUpgradeSettings().Server().password, "good");
}

TEST_F(Upgrader, ReplacesARunningProgramAndReverts)
{
    Configure("MaintainBackup=1\nAutoClose=0\nAutoLaunch=0");
    test::TProcess running(HomePath("tool"), {"600"});
    TGuiProgram program("Patchfetch");
    const TControl main = program["Halvern Software Internet Upgrade"];
    EXPECT_EQ(main["lblLast"].Text(), "Never?");
    EXPECT_FALSE(main["btnRetrieve"].IsEnabled());
    VerifyAndRetrieve(main);
    EXPECT_EQ(main["lblSize"].Text(), "40 K");
    EXPECT_EQ(main["grdStatus"].Rows().at(2),
              QStringList({"Notes", "docs\\notes.txt", "2.0", "A Newer Version is Available."}));
    main.Screenshot("upgrader");
    main["btnInstall"].Click();
    main["lblNeeded"].WaitForText("0");
    EXPECT_TRUE(running.IsRunning());
    EXPECT_EQ(test::RunProgram(HomePath("tool"), {"new"}).output, "new\n");
    EXPECT_EQ(ReadFile("docs/notes.txt"), "notes 2");
    EXPECT_EQ(ReadFile("patchfetch.exe.new"), "#!/bin/sh\necho 2\n");
    EXPECT_TRUE(test::ListFolder("NewVer").filter(QRegularExpression("patchfetch(.exe)?$")).isEmpty());

    main.Menu({"File", "Revert to Backup"});
    ASSERT_TRUE(WaitFor([&] { return ReadFile(ManifestName) == oldManifest; }));
    EXPECT_TRUE(ReadFile("tool") == ReadFile("/bin/sleep"));
    EXPECT_TRUE(QFileInfo(HomePath("tool")).isExecutable());
    EXPECT_EQ(ReadFile("docs/notes.txt"), "docs 1");
    EXPECT_EQ(ReadFile("samples/notes.txt"), "samples 1");
    EXPECT_EQ(ReadFile("patchfetch.exe.new"), ReadFile("Patchfetch"));
    main.Close();
    EXPECT_EQ(program.Process().Wait(), 0);
    EXPECT_TRUE(NewVersion());
}

TEST_F(Upgrader, StartDoesItAllAndLaunchesTheManager)
{
    Configure("AutoDL=1\nAutoInstall=1\n[Files]\nSample=0");
    test::WriteScript("telvo", "touch \"$TELVO_HOME/launched\"");
    TGuiProgram program("Patchfetch");
    EXPECT_FALSE(program["frmMain"].WaitUntilShown()["btnInstall"].IsShown());
    program["frmMain"]["btnStart"].Click();
    EXPECT_EQ(program.Process().Wait(), 0);
    EXPECT_TRUE(WaitFor([] { return test::Exists("launched"); }));
    EXPECT_EQ(ReadFile("samples/notes.txt"), "samples 1");
    EXPECT_EQ(ReadManifest(HomePath(ManifestName))->at(1).data, 1);
    EXPECT_EQ(ReadManifest(HomePath(ManifestName))->at(2).data, 2);
    EXPECT_FALSE(NewVersion());
}

TEST_F(Upgrader, ManagerSwapsInTheNewUpgrader)
{
    Configure("");
    TGuiProgram program("Patchfetch");
    VerifyAndRetrieve(program["frmMain"]);
    EXPECT_EQ(test::RunProgram(HomePath("Patchfetch")).output, "1\n");
    program["frmMain"]["btnInstall"].Click();
    EXPECT_EQ(program.Process().Wait(), 0);

    test::TRemoteGui manager("telvo");
    ASSERT_TRUE(WaitFor([] { return !test::Exists("patchfetch.exe.new") && !NewVersion(); }));
    EXPECT_EQ(test::RunProgram(HomePath("Patchfetch")).output, "2\n");
}

TEST_F(Upgrader, ReportsBadArchivesAndStaysOpen)
{
    Configure("AutoLaunch=0");
    const QByteArray good = ReadFile("site/tool.exe.zlb");
    QFile::remove(HomePath("site/tool.exe.zlb"));
    TGuiProgram program("Patchfetch");
    const TControl main = program["frmMain"];
    main["btnVerify"].Click();
    main["btnRetrieve"].Click();
    program["Unable to retrieve tool.exe.zlb"]["OK"].Click();
    ASSERT_TRUE(WaitFor([&] { return main["btnVerify"].IsEnabled(); }));
    EXPECT_FALSE(main["btnInstall"].IsEnabled() || main["btnRetrieve"].IsEnabled());
    EXPECT_FALSE(test::Exists("NewVer/patchfetch.dat"));

    const auto expectRefusal = [&](const QString& error) {
        VerifyAndRetrieve(main);
        main["btnInstall"].Click();
        program[error]["OK"].Click();
        EXPECT_EQ(main["lblNeeded"].Text(), "4");
        EXPECT_TRUE(ReadFile("tool") == ReadFile("/bin/sleep"));
        EXPECT_EQ(ReadFile(ManifestName), oldManifest);
    };
    QByteArray flipped = good;
    flipped[300] = static_cast<char>(flipped[300] ^ 1);
    for (const QByteArray& bad : {good.chopped(100), flipped}) {
        WriteFile("site/tool.exe.zlb", bad);
        expectRefusal("The archive file appears to be corrupted");
    }
    MakeArchive("site/tool.exe.zlb", {{"tool.exe", "x"}, {"..\\escaped", "x"}});
    expectRefusal("outside its folder");
    EXPECT_FALSE(test::Exists("../escaped"));

    WriteFile("site/tool.exe.zlb", good);
    VerifyAndRetrieve(main);
    QFile::remove(HomePath("NewVer/tool.exe.zlb"));
    main["btnInstall"].Click();
    program["Tool: Archive file not found"]["OK"].Click();
    main["lblNeeded"].WaitForText("1");
    EXPECT_TRUE(ReadFile("tool") == ReadFile("/bin/sleep"));
    EXPECT_EQ(ReadFile("docs/notes.txt"), "notes 2");
    EXPECT_EQ(ReadManifest(HomePath(ManifestName))->at(0).data, 1);
    EXPECT_EQ(ReadManifest(HomePath(ManifestName))->at(2).data, 2);
    EXPECT_FALSE(main["btnInstall"].IsEnabled());
    main.Close();
    EXPECT_EQ(program.Process().Wait(), 0);
    EXPECT_FALSE(NewVersion());
}

TEST_F(Upgrader, KillInMidInstallLeavesEachFileOldOrNew)
{
    Configure("AutoLaunch=0");
    const QByteArray large(96 << 20, 'n');
    MakeArchive("site/notes.txt.zlb", {{"notes.txt", large}});
    TGuiProgram program("Patchfetch");
    VerifyAndRetrieve(program["frmMain"]);
    // Strikes as soon as anything in that folder changes.
    const test::TProcess killer("sh", {"-c", R"sh(while [ "$(ls -As samples)" = "$1" ]; do :; done; kill -9 $0)sh",
                                       QString::number(program.Pid()),
                                       test::RunProgram("ls", {"-As", "samples"}).output.trimmed()});
    program["frmMain"]["btnInstall"].Click();
    ASSERT_EQ(program.Process().Wait(), -SIGKILL) << "the installation ended before the kill";
    for (const QString folder : {"samples", "docs"}) {
        const QByteArray content = ReadFile(folder + "/notes.txt");
        EXPECT_TRUE(content == large || (content == folder + " 1" && ReadFile(ManifestName) == oldManifest));
    }
}

TEST_F(Upgrader, AbortFreesAStalledTransferWhoseLogHidesTheLogin)
{
    Configure("AutoLaunch=0");
    TGuiProgram program("Patchfetch");
    const TControl main = program["frmMain"];
    main["btnVerify"].Click();
    main["lblNeeded"].WaitForText("4");
    server.SetFault(rig::TFtpServer::Fault::Stall);
    main["btnRetrieve"].Click();
    const TControl download = program["Download Progress"];
    ASSERT_TRUE(WaitFor([&] { return download["memLog"].Text().contains("RETR tool.exe.zlb"); }));
    download.Screenshot("upgrader_download");
    EXPECT_FALSE(download["memLog"].Text().contains(QRegularExpression("Telvo_RT|806pathQZ")));
    EXPECT_EQ(download["barOverall"].Property("maximum"), 40960);
    download["Abort"].Click();
    download.WaitUntilGone();
    EXPECT_TRUE(WaitFor([&] { return main["btnVerify"].IsEnabled(); }));
    EXPECT_FALSE(main["btnRetrieve"].IsEnabled() || main["btnInstall"].IsEnabled());
}

TEST_F(Upgrader, OptionsChooseTheServerAndFolders)
{
    Configure("AutoLaunch=0\n[Main]\nDebug=0");
    WriteFile("docs/patchfetch.hlp", "old");
    WriteFile("docs/patchfetch.hlp.new", "new");
    WriteFile("docs/patchfetch.html.new", "new page");
    TGuiProgram program("Patchfetch");
    const TControl main = program["frmMain"];
    const TControl options = program["frmOptions"];
    main.Menu({"File", "Options..."});
    options["Use Custom Settings:"].Click();
    options["edtServer"].SetText(server.Host());
    options["edtUsername"].SetText("stranger");
    options["edtPassword"].SetText("sesame");
    options.Screenshot("upgrader_server");
    options["OK"].Click();
    main["btnVerify"].Click();
    EXPECT_FALSE(program["Download Progress"]["memLog"].IsShown());
    program["Could not connect to " + server.Host()]["OK"].Click();
    program["Unable to retrieve data file."]["OK"].Click();
    EXPECT_TRUE(server.Commands().contains("USER stranger"));

    main.Menu({"File", "Options..."});
    options["edtNew"].SetText(HomePath("Downloads"));
    options.Screenshot("upgrader_files");
    options["OK"].Click();
    program["You changed the directory structure."]["OK"].Click();
    EXPECT_EQ(program.Process().Wait(), 0);
    EXPECT_EQ(ReadUpgradeSettings().newFolder, HomePath("Downloads"));
    EXPECT_EQ(ReadUpgradeSettings().Server().password, "sesame");
    EXPECT_EQ(ReadFile("docs/patchfetch.hlp"), "new");
    EXPECT_EQ(ReadFile("docs/patchfetch.html"), "new page");
}

} // namespace
} // namespace telvo::upgrader
