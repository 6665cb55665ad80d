#include "netdelivery/upgrader/model/archive.h"
#include "netdelivery/upgrader/model/installer.h"
#include "netdelivery/upgrader/model/settings.h"
#include "platform/core/file_names.h"
#include "tests/rig/archives/archives.h"
#include "tests/support/files.h"

#include <QDir>
#include <QFileInfo>

#include <gmock/gmock.h>

namespace telvo::upgrader {
namespace {

using rig::MakeArchive;
using test::HomePath;
using test::ReadFile;
using test::WriteFile;

/// The error of extracting "a.zlb" into "out", if any.
QString Extract(bool strict = false)
{
    try {
        TUpgradeArchive archive;
        archive.ExtractWithPath = archive.CheckCRC = strict;
        archive.Open(HomePath("a.zlb"));
        archive.ExtractAll(HomePath("out"));
        return {};
    } catch (const Exception& failure) {
        return MessageOf(failure);
    }
}

TEST(UpgradeArchive, ExtractsEveryKindOfEntryAndDirectory)
{
    const QByteArray large = QByteArray("level\0\r\n", 8).repeated(50000);
    for (const bool deflateDirectory : {false, true}) {
        WriteFile("out/Kept", "old");
        QFile::setPermissions(HomePath("out/Kept"), QFile::ReadOwner | QFile::WriteOwner);
        MakeArchive("a.zlb", {{"kept.exe", large}, {"new.exe", large, "stored", "docs\\"}, {"empty", ""}},
                    deflateDirectory);
        ASSERT_EQ(Extract(), "");
        EXPECT_EQ(test::ListFolder("out"), QStringList({"Kept", "empty", "new"}));
        EXPECT_TRUE(ReadFile("out/Kept") == large && ReadFile("out/new") == large);
        EXPECT_TRUE(QFileInfo(HomePath("out/new")).permission(QFile::ExeOwner));
        EXPECT_FALSE(QFileInfo(HomePath("out/Kept")).permissions() & (QFile::ExeOwner | QFile::ReadOther));
    }
    ASSERT_EQ(Extract(true), "");
    EXPECT_TRUE(test::Exists("out/docs/new"));
}

TEST(UpgradeArchive, BadArchivesChangeNothing)
{
    WriteFile("out/f", "old");
    EXPECT_EQ(Extract(), "Archive file not found");
    MakeArchive("a.zlb", {{"f", "new", "stored"}});
    const QByteArray good = ReadFile("a.zlb");
    for (const QByteArray& bad : {QByteArray('m' + good.mid(1)), good.chopped(1), good.left(35)}) {
        WriteFile("a.zlb", bad);
        EXPECT_EQ(Extract(), "The archive file appears to be corrupted");
    }
    WriteFile("a.zlb", QByteArray(good).replace(good.size() - 32, 1, "\x09"));
    EXPECT_EQ(Extract(), "Unable to read archive file list");

    MakeArchive("a.zlb", {{"f", QByteArray(300000, 'n'), "cut-stream"}});
    EXPECT_EQ(Extract(), "File (0) is corrupt");
    for (const auto& [name, path] : {std::pair{"..\\x", ""}, {"/x", ""}, {"C:x", ""}, {"x", "a\\..\\..\\"}}) {
        MakeArchive("a.zlb", {{"f", "new"}, {name, "new", "stored", path}});
        EXPECT_TRUE(Extract(true).contains("outside its folder")) << name;
    }
    MakeArchive("a.zlb", {{"f", "new", "wrong-crc", "..\\"}});
    EXPECT_EQ(test::ListFolder("out"), QStringList{"f"});
    EXPECT_EQ(ReadFile("out/f"), "old");
    EXPECT_EQ(Extract(), "") << "by default neither an entry's path nor its CRC counts";
    MakeArchive("a.zlb", {{"f", "newer", "wrong-crc"}});
    EXPECT_EQ(Extract(true), "File (0) is corrupt");
    EXPECT_EQ(ReadFile("out/f"), "new");
}

TEST(UpgradeStatus, ComparesByVersionNumberAndSelectedType)
{
    const Modules local = {{"Old", "o"}, {"Same", "s", "", "1.0", 12}, {"Newer", "n", "", "", 1}};
    Modules offered = {{"Same", "s", "", "2.0", 12},
                       {"Newer", "n", "", "", 2, 10},
                       {"Added", "a", "", "", 0, 5},
                       {.name = "Help", .fileName = "h", .type = ModuleType::Help},
                       {.name = "Odd", .fileName = "d", .type = ModuleType{77}},
                       {"Evil", "e", "..\\"}};
    const std::vector<TGridData> rows = CompareManifests(offered, local, {ModuleType::Program});
    QStringList texts;
    for (const TGridData& row : rows)
        texts += row.status;
    EXPECT_EQ(texts, QStringList({"File is up to date.", "A Newer Version is Available.", "File is Missing",
                                  "Help Files not selected for upgrade.", "Need Upgrade due to error.",
                                  "Refused: outside the program folder.", "No longer used. Can delete."}));
    EXPECT_EQ(NeededModules(rows).size(), 3U);
    EXPECT_EQ(TotalSize(NeededModules(rows)), 15);
}

TEST(Installer, RecordsOnlyWhatItInstalled)
{
    const Modules local = {{"A", "a", "", "", 1}, {"Missing", "m", "", "", 1}, {"Evil", "e", "", "", 1}};
    Modules offered = {{"A", "a", "", "", 2}, {"Missing", "m", "", "", 2}, {"Evil", "e", "sub\\..\\..\\", "", 2}};
    for (TFileData& module : offered)
        module.needed = true;
    offered.push_back({"Deselected", "d", "", "", 2});
    // Only the upgrader's own files are put aside as ".new", whatever the folder that they come from.
    const QString source = HomePath("patchfetch-new");
    MakeArchive("patchfetch-new/a.zlb", {{"a", "2"}});
    MakeArchive("patchfetch-new/e.zlb", {{"e", "2"}});

    int asked = 0;
    EXPECT_TRUE(InstallFiles(offered, source, local, [&] { return ++asked < 2; }).aborted);
    EXPECT_FALSE(test::Exists(ManifestName));

    EXPECT_EQ(InstallFiles(offered, source, local, [] { return true; }).problems.size(), 2);
    EXPECT_EQ(ReadFile("a"), "2");
    QStringList recorded;
    for (const TFileData& module : *ReadManifest(HomePath(ManifestName)))
        recorded += module.name + QString::number(module.data);
    EXPECT_EQ(recorded, QStringList({"A2", "Missing1", "Evil1"}));
    EXPECT_EQ(ReadLocalManifest(HomePath("."))->size(), 1U) << "only A has a file";
    EXPECT_EQ(ReadManifest(HomePath(ManifestName))->size(), 1U);
}

TEST(Installer, KeepsTheBackupUntilItsInstallationHasFinished)
{
    const Modules local = {{"Docs", "a", "docs\\", "", 1}, {"Base", "a", "", "", 1}};
    const QString backup = HomePath("backup");
    const auto revert = [&] {
        Modules modules = *ReadManifest(JoinPath(backup, ManifestName));
        for (TFileData& module : modules)
            module.needed = true;
        return InstallFiles(modules, backup, local, [] { return true; }).Succeeded();
    };
    WriteFile("docs/a", "docs 1");
    WriteFile("a", "base 1");
    ASSERT_TRUE(BackupModules(local, backup));
    WriteFile("docs/a", "docs 2");
    ASSERT_TRUE(BackupModules(local, backup)) << "after an installation that did not finish";
    ASSERT_TRUE(revert());
    EXPECT_EQ(ReadFile("docs/a"), "docs 1");
    EXPECT_EQ(ReadFile("a"), "base 1");

    ASSERT_TRUE(SettleBackup(backup));
    WriteFile("docs/a", "docs 2");
    ASSERT_TRUE(BackupModules(local, backup));
    WriteFile("docs/a", "docs 3");
    ASSERT_TRUE(revert());
    EXPECT_EQ(ReadFile("docs/a"), "docs 2");
}

TEST(Installer, AFailedCopyIsReportedAndLeavesTheManifest)
{
    WriteFile("a", "1");
    WriteFile("sub/b", "1");
    Modules local = {{"A", "a", "", "", 1}, {"B", "b", "sub\\", "", 1}};
    ASSERT_TRUE(WriteManifest(HomePath(ManifestName), local));
    const QByteArray manifest = ReadFile(ManifestName);
    const auto install = [&](Modules modules) {
        for (TFileData& module : modules)
            module.needed = true;
        return InstallFiles(modules, HomePath("new"), local, [] { return true; }).problems;
    };

    WriteFile("backup/old", "");
    {
        const test::TUnwritableFolder unwritable("backup");
        EXPECT_THAT(BackupModules(local, HomePath("backup")).Message().toStdString(),
                    testing::StartsWith("The backup failed, and nothing was installed. "));
    }
    EXPECT_EQ(test::ListFolder("backup"), QStringList{"old"});

    // The upgrader's own file cannot be put aside as ".new", which ends the installation there.
    MakeArchive("new/patchfetch.exe.zlb", {{"patchfetch.exe", "2"}});
    MakeArchive("new/a.zlb", {{"a", "2"}});
    QDir().mkpath(HomePath("patchfetch.exe.new"));
    const QStringList problems = install({{"Own", "patchfetch.exe", "", "", 2}, {"A", "a", "", "", 2}});
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].startsWith("Own: ")) << problems[0].toStdString();
    EXPECT_EQ(ReadFile("a"), "1");
    EXPECT_EQ(ReadFile(ManifestName), manifest);

    // The module is installed, but the manifest that would tell so cannot be written.
    MakeArchive("new/b.zlb", {{"b", "2"}});
    {
        const test::TUnwritableFolder unwritable(".");
        const QStringList unrecorded = install({{"B", "b", "sub\\", "", 2}});
        ASSERT_EQ(unrecorded.size(), 1);
        EXPECT_TRUE(unrecorded[0].startsWith("Error Copying File: " + JoinPath(HomePath("new"), ManifestName) + '\n'))
            << unrecorded[0].toStdString();
    }
    EXPECT_EQ(ReadFile("sub/b"), "2");
    EXPECT_EQ(ReadFile(ManifestName), manifest);
}

TEST(Installer, RemovesNothingButTheBackup)
{
    WriteFile("data/log", "precious");
    WriteFile("backup/deep/copy", "");
    WriteFile("backup/locked", "");
    QFile::setPermissions(HomePath("backup/locked"), QFile::ReadOwner);
    QFile::link(HomePath("data"), HomePath("backup/link"));
    for (const QString& folder : {QString(), HomePath("data/.."), HomePath("..")})
        EXPECT_EQ(RemoveBackupTree(folder).filter("holds the program").size(), 1);
    EXPECT_EQ(RemoveBackupTree(HomePath("backup") + '\\'),
              QStringList({"Error deleting file: " + HomePath("backup/locked"),
                           "Error removing dirctory: " + HomePath("backup")}));
    EXPECT_EQ(test::ListFolder("backup"), QStringList{"locked"});
    EXPECT_EQ(ReadFile("data/log"), "precious");
}

TEST(UpgraderSettings, MovesAClearPasswordOutOfTheFile)
{
    WriteFile("patchfetch.ini", "[Server]\nCustom=1\nPassword=sesame\n[Local]\nAutoInstall=1\n"
                                "[DefaultServer]\nUsername=ops\nPassword=open\n");
    UpgradeSettings settings = ReadUpgradeSettings();
    EXPECT_FALSE(settings.autoInstall);
    EXPECT_EQ(settings.defaultServer.userName + ' ' + settings.defaultServer.password, "ops open");
    settings.last = DateTime(2025, 2, 3, 16, 5, 6);
    ASSERT_TRUE(WriteUpgradeSettings(settings));
    EXPECT_FALSE(ReadFile("patchfetch.ini").contains("sesame"));
    EXPECT_EQ(ReadUpgradeSettings().Server().password, "sesame");
    EXPECT_EQ(ReadUpgradeSettings().last, settings.last);
}

} // namespace
} // namespace telvo::upgrader
