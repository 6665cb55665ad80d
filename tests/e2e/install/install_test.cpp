// `cmake --install` into a folder of its own, and the suite run from there by a user who is not root, without
// `TELVO_HOME`: the programs must find their folder, each other and their libraries by themselves.

#include "platform/core/folders.h"
#include "platform/core/ini_file.h"
#include "tests/gui/program.h"
#include "tests/support/files.h"
#include "tests/support/process.h"
#include "tests/support/sandbox.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

namespace telvo::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::IsSupersetOf;
using testing::UnorderedElementsAreArray;

/// The uid and gid of `nobody` on Debian.
constexpr unsigned Unprivileged = 65534;

const QStringList Programs = {"telvo",      "Ringhost", "Mimicrun",  "ladder",   "rungbuild1",
                              "rungbuild2", "Histview", "Journview", "Linkdial", "Patchfetch"};
const QStringList Libraries = {"libTelvoLib.so", "libTelvoUtl.so", "libSirenkit.so", "libSpeechkit.so"};
/// The pages that the programs' Help commands open, and their style sheet.
const QStringList HelpFiles = {"c_program.html",        "ladder.html", "mimicrun.html", "patchfetch.html",
                               "pc_alarm_dialout.html", "t7k.html",    "help.css"};

QString BuildFolder()
{
    return QDir::cleanPath(ExecutableFolder() + "/../..");
}

void Run(const QString& program, const QStringList& arguments)
{
    const RunResult result = RunProgram(program, arguments, {.workingFolder = "/"});
    if (result.exitCode != 0)
        throw Exception(program + ' ' + arguments.join(' ') + " failed:\n" + result.output + result.errors);
}

/// What `ldd` says of a file: each library's name and the path it is found at, "not found" included.
std::map<QString, QString> LinkedLibraries(const QString& path)
{
    const RunResult result = RunProgram("ldd", {path}, {.workingFolder = "/"});
    static const QRegularExpression line(R"(^\s*(\S+) => (.+) \(0x)");
    std::map<QString, QString> found;
    for (const QString& text : result.output.split('\n')) {
        if (const QRegularExpressionMatch match = line.match(text); match.hasMatch())
            found[match.captured(1)] = match.captured(2);
        else if (text.contains("not found"))
            found[text.trimmed().section(' ', 0, 0)] = "not found";
    }
    return found;
}

/// A folder outside the sandbox, which is private to root, that the unprivileged user owns and can reach.
class TInstallation {
public:
    TInstallation() : FBase("/tmp/telvo-install-XXXXXX")
    {
        if (!FBase.isValid())
            throw Exception("Cannot make a folder under /tmp");
        for (const char* folder : {"Telvo", "user/config", "user/data", "user/cache", "user/run", "user/tmp", "driver"})
            QDir().mkpath(Path(folder));
        QFile::setPermissions(Path("user/run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(FBase.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                                QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        Run("cmake", {"--install", BuildFolder(), "--prefix", Folder()});
        // The window driver's plugin, where this user can read it: the build may lie in a folder private to root.
        Run("cp", {"-R", ExecutableFolder() + "/plugins", Path("plugins")});
        WriteFile(Path("screen.json"),
                  R"({"screens": [{"name": "test", "width": 1600, "height": 1000, "logicalDpi": 96}]})");
        // The driver looks for the programs' sockets in the sandbox, and finds them in the user's folder.
        if (!QFile::link(Path("driver"), QFileInfo(ScratchPath("driver")).filePath()))
            throw Exception("Cannot link the driver's folder");
        if (IsRoot())
            Run("chown", {"-R", QString("%1:%1").arg(Unprivileged), FBase.path()});
    }

    ~TInstallation()
    {
        // The user's sockets and locks, which lie beside the sandbox's rather than in it.
        const QByteArray folder = QFile::encodeName(QFileInfo(Folder()).canonicalFilePath());
        const QString digest = QCryptographicHash::hash(folder, QCryptographicHash::Sha256).toHex().left(16);
        QDir(QString("/tmp/telvo-%1-%2").arg(User()).arg(digest)).removeRecursively();
    }

    static bool IsRoot() { return ::geteuid() == 0; }
    static unsigned User() { return IsRoot() ? Unprivileged : ::geteuid(); }

    QString Path(const QString& name) const { return FBase.path() + '/' + name; }
    /// The program folder.
    QString Folder() const { return Path("Telvo"); }

    /// Runs an installed program as the user, from the root folder, with nothing of the sandbox's but the display.
    TGuiProgram Start(const QString& program) const
    {
        const QString user = Path("user");
        const ProcessOptions options{.environment = {{"HOME", user},
                                                     {"XDG_CONFIG_HOME", user + "/config"},
                                                     {"XDG_DATA_HOME", user + "/data"},
                                                     {"XDG_CACHE_HOME", user + "/cache"},
                                                     {"XDG_RUNTIME_DIR", user + "/run"},
                                                     {"TMPDIR", user + "/tmp"},
                                                     {"QT_QPA_PLATFORM", "offscreen:configfile=" + Path("screen.json")},
                                                     {"QT_PLUGIN_PATH", Path("plugins")},
                                                     {"TELVO_DRIVER_FOLDER", Path("driver")}},
                                     .workingFolder = "/"};
        const QString path = Folder() + '/' + program;
        if (!IsRoot())
            return TGuiProgram(path, {}, options);
        const QString ids = QString::number(Unprivileged);
        return TGuiProgram("setpriv", {"--reuid=" + ids, "--regid=" + ids, "--clear-groups", path}, options);
    }

private:
    QTemporaryDir FBase;
};

/// The files of a folder and beneath it, by their paths in it, whose owner is not `user`.
QStringList OwnedByOthers(const QString& folder, unsigned user)
{
    QStringList others;
    QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        struct stat status {};
        if (::lstat(QFile::encodeName(path).constData(), &status) != 0 || status.st_uid != user)
            others << path;
    }
    return others;
}

TEST(Installation, HoldsTheProgramsAndTheirLibrariesAndNothingOfTheTests)
{
    const TInstallation installation;
    const QStringList installed = QDir(installation.Folder()).entryList(QDir::Files);
    EXPECT_THAT(installed, IsSupersetOf(Programs));
    EXPECT_THAT(installed, IsSupersetOf(Libraries));
    for (const QString& name : installed) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(name.startsWith("lib") ? name.endsWith(".so") : Programs.contains(name));
        for (const auto& [library, path] : LinkedLibraries(installation.Folder() + '/' + name)) {
            SCOPED_TRACE(library.toStdString());
            EXPECT_NE(path, "not found");
            // Ours from beside it, Qt and the rest from the system, and nothing from the build.
            if (library.startsWith("libTelvo") || library.startsWith("libSirenkit") ||
                library.startsWith("libSpeechkit"))
                EXPECT_EQ(QFileInfo(path).absolutePath(), installation.Folder());
            else
                EXPECT_FALSE(path.startsWith(BuildFolder()) || path.startsWith(installation.Folder()));
        }
    }
    EXPECT_THAT(QDir(installation.Folder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), ElementsAre("docs"));
    EXPECT_THAT(QDir(installation.Folder() + "/docs").entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                UnorderedElementsAreArray(HelpFiles));
}

TEST(Installation, RunsFromItsFolderAsAUserWhoIsNotRoot)
{
    const TInstallation installation;
    qunsetenv("TELVO_HOME");
    const QString folder = installation.Folder();
    const QString settings = folder + "/telvo.ini";

    TGuiProgram manager = installation.Start("telvo");
    const TControl main = manager["frmHCCMain"].WaitUntilShown();
    EXPECT_EQ(ReadIni(settings).ReadString("Dialer", "LibPath"), folder);
    for (const char* made : {"DB", "WebStatus/torvel.jpg", "WebStatus/halvern.jpg"})
        EXPECT_TRUE(QFileInfo::exists(folder + '/' + made)) << made;

    // The manager finds the screen program beside itself, and that finds the manager's settings and its library.
    main.Menu({"&Real-Time", "&Editor..."});
    TRemoteGui screens("Mimicrun");
    const TControl editor = screens["frmRTEditor"].WaitUntilShown();
    EXPECT_TRUE(ReadIni(settings).ReadBool("Mimicrun", "Designing", false));
    const QString registration = installation.Path("user/data/applications/telvo-7kf.desktop");
    ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(registration); }));
    // Started by the manager, it has the manager's folder as `TELVO_HOME`, which may stand before the program.
    EXPECT_THAT(ReadFile(registration).toStdString(), HasSubstr('"' + folder.toStdString() + "/Mimicrun\" %f"));
    editor.Close();

    main.Close();
    EXPECT_EQ(manager.Process().Wait(), 0);
    // The main window's place is saved at the end, into the folder of the installation.
    EXPECT_TRUE(ReadIni(settings).HasSection("HCCMain"));
    EXPECT_THAT(OwnedByOthers(folder, TInstallation::User()), IsEmpty());
}

} // namespace
} // namespace telvo::test
