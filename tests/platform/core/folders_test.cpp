#include "platform/core/folders.h"

#include "platform/core/result.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace telvo {
namespace {

TEST(Folders, InstallationsShareARuntimeFolderOnlyWhenTheyAreOneFolder)
{
    const QString home = ProgramFolder();
    const QString runtime = RuntimeFolder();
    ASSERT_TRUE(QDir(home).mkdir("other"));
    ASSERT_TRUE(QFile::link(home, home + "/alias"));

    qputenv("TELVO_HOME", QFile::encodeName(home + "/alias/"));
    EXPECT_EQ(RuntimeFolder(), runtime);

    qputenv("TELVO_HOME", QFile::encodeName(home + "/other"));
    EXPECT_NE(RuntimeFolder(), runtime);
    QDir().rmdir(RuntimeFolder());

    qputenv("TELVO_HOME", QFile::encodeName(home));
}

TEST(Folders, ARelativeHomeDoesNotFollowTheWorkingFolder)
{
    const QString home = ProgramFolder();
    const QString working = QDir::currentPath();
    qputenv("TELVO_HOME", "site");
    const QString before = ProgramFolder();
    EXPECT_TRUE(QDir::setCurrent(home));
    EXPECT_EQ(ProgramFolder(), before);
    EXPECT_TRUE(QDir::isAbsolutePath(before));

    QDir::setCurrent(working);
    qputenv("TELVO_HOME", QFile::encodeName(home));
}

TEST(Folders, ARuntimeFolderThatOthersCanEnterIsRefused)
{
    const QString runtime = RuntimeFolder();
    const QFile::Permissions mine = QFile::permissions(runtime);
    ASSERT_TRUE(QFile::setPermissions(runtime, mine | QFile::ExeOther));
    EXPECT_THROW(RuntimeFolder(), Exception);
    QFile::setPermissions(runtime, mine);
}

} // namespace
} // namespace telvo
