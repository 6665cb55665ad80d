#include "platform/core/file_names.h"

#include "platform/core/files.h"
#include "platform/core/folders.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace telvo {
namespace {

/// Creates empty files under exactly these names, and returns their folder.
QString FolderWith(const QStringList& names)
{
    const QString folder = ProgramFolder() + '/';
    for (const QString& name : names) {
        MakeFolder(FolderOf(folder + name)).OrThrow();
        EXPECT_TRUE(QFile(folder + name).open(QIODevice::WriteOnly));
    }
    return folder;
}

TEST(FileNames, AnySpellingFindsTheExistingFileAndANewNameStaysAsGiven)
{
    const QString folder =
        FolderWith({"DB/Units.db", "DB/twin", "DB/TWIN", "Patchfetch", "libTelvoLib.so", "ladder/a"});
    const std::pair<QString, QString> cases[] = {
        {"db\\UNITS.DB", "DB/Units.db"},
        {"db\\", "DB/"},
        {"db\\\\New\\x.Txt", "DB/New/x.Txt"},
        {"db/TWIN", "DB/TWIN"},
        {"db/twin", "DB/twin"},
        {"db\\..\\PATCHFETCH.EXE", "DB/../Patchfetch"},
        {"telvolib.DLL", "libTelvoLib.so"},
        {"ladder.exe", "ladder.exe"},
    };
    for (const auto& [given, found] : cases)
        EXPECT_EQ(ResolvePath(folder + given), folder + found);
    EXPECT_EQ(ResolvePath(""), "");
    EXPECT_FALSE(FileExists(folder + "db"));
    EXPECT_TRUE(FolderExists(folder + "db\\"));
}

TEST(FileNames, ProgramsAreSoughtInTheProgramFolderAndThenBesideTheExecutable)
{
    const QString self = QFile::symLinkTarget("/proc/self/exe");
    const QString name = FileNameOf(self).toUpper();
    EXPECT_EQ(FindProgram(name + ".EXE"), self);
    EXPECT_EQ(FindProgram(ProgramFolder() + "\\" + name + ".exe"), self);
    EXPECT_EQ(FindProgram("/elsewhere/" + name), std::nullopt);
    EXPECT_EQ(FindProgram(""), std::nullopt);

    const QString folder = FolderWith({name + ".exe"});
    EXPECT_EQ(FindProgram(name), folder + name + ".exe");
}

TEST(FileNames, AProgramAndAFolderOfItsNameAreToldApart)
{
    const QString folder = FolderWith({"ladder"});
    ASSERT_TRUE(MakeFolder(folder + "Ladder"));
    ASSERT_TRUE(SaveFile(folder + "ladder\\pump.lad", "rungs"));
    EXPECT_TRUE(QFileInfo(folder + "Ladder/pump.lad").isFile());
    EXPECT_TRUE(FolderExists(folder + "ladder"));
    EXPECT_EQ(FindProgram("Ladder.exe"), folder + "ladder");
    EXPECT_EQ(FindProgram("Ladder"), folder + "ladder");
}

TEST(FileNames, Wildcards)
{
    const std::tuple<QString, QString, bool> cases[] = {
        {"plain", "*.*", true},        {"plain", "PLAIN.*", true},
        {"a.b.7kf", "*.7KF", true},    {"a.7kfx", "*.7KF", false},
        {"[1].db", "[?].db", true},    {"ab", "a??", false},
        {"plainer", "plain.*", false}, {QString(200, 'a'), QString("*a").repeated(50) + 'b', false},
    };
    for (const auto& [name, pattern, fits] : cases)
        EXPECT_EQ(MatchesWildcard(name, pattern), fits) << qPrintable(name + " " + pattern);

    const QString folder = FolderWith({"Out/B.txt", "Out/a", "Out/.hidden", "Out/Sub/c.txt"});
    EXPECT_EQ(FindFiles(folder + "out\\*.*"), (QStringList{folder + "Out/a", folder + "Out/B.txt"}));
    EXPECT_EQ(FindFiles(folder + "out\\*", EntryKind::Folder), QStringList{folder + "Out/Sub"});
    EXPECT_TRUE(FindFiles(folder + "missing\\*").isEmpty());
}

TEST(FileNames, ADotInAFolderIsNoExtension)
{
    EXPECT_EQ(WithExtension("units\\12.old\\report", ".txt"), "units\\12.old\\report.txt");
    EXPECT_EQ(WithExtension("a/b.c.d", ""), "a/b.c");
    EXPECT_EQ(JoinPath("DB\\", "\\units.db"), "DB\\units.db");
}

} // namespace
} // namespace telvo
