#include "tests/support/sandbox.h"

#include "platform/core/folders.h"
#include "tests/support/files.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <atomic>
#include <csignal>
#include <fstream>
#include <map>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace telvo::test {
namespace {

constexpr std::pair<const char*, const char*> PrivateFolders[] = {
    {"TELVO_HOME", "home"},        {"HOME", "user"},           {"TMPDIR", "tmp"},
    {"XDG_CONFIG_HOME", "config"}, {"XDG_DATA_HOME", "data"},  {"XDG_CACHE_HOME", "cache"},
    {"XDG_STATE_HOME", "state"},   {"XDG_RUNTIME_DIR", "run"},
};

constexpr char Screen[] = R"({"screens": [{"name": "test", "width": 1600, "height": 1000, "logicalDpi": 96}]})";

QString rootFolder;
QString currentFolder;
/// The process that adopts orphans, so that everything a test started stays beneath it.
pid_t ancestor = 0;
pid_t worker = 0;

std::multimap<pid_t, pid_t> LivingChildrenByParent()
{
    std::multimap<pid_t, pid_t> children;
    for (const QString& entry : QDir("/proc").entryList({"[0-9]*"}, QDir::Dirs, QDir::Unsorted)) {
        QFile file("/proc/" + entry + "/stat");
        const QByteArray status = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        // "pid (name) state parent ...", where the name may hold anything.
        const QList<QByteArray> fields = status.mid(status.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[0] != "Z")
            children.emplace(fields[1].toInt(), entry.toInt());
    }
    return children;
}

std::vector<pid_t> Descendants()
{
    const auto children = LivingChildrenByParent();
    std::vector<pid_t> found{ancestor};
    for (size_t next = 0; next < found.size(); ++next) {
        for (auto [child, end] = children.equal_range(found[next]); child != end; ++child)
            found.push_back(child->second);
    }
    std::erase(found, ancestor);
    std::erase(found, ::getpid());
    return found;
}

void KillDescendants()
{
    // In rounds, because one may start another while it is being killed.
    for (auto victims = Descendants(); !victims.empty(); victims = Descendants()) {
        for (const pid_t victim : victims)
            ::kill(victim, SIGKILL);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void RemoveTree(const QString& path)
{
    // A test may have taken away the rights to a folder.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    for (const QFileInfo& folder :
         QDir(path).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks))
        RemoveTree(folder.filePath());
    QDir(path).removeRecursively();
}

void RemoveSandbox(const QString& folder)
{
    qputenv("TELVO_HOME", QFile::encodeName(folder + "/home"));
    RemoveTree(RuntimeFolder());
    RemoveTree(folder);
}

bool IsBeingDebugged()
{
    std::ifstream status("/proc/self/status");
    for (std::string word; status >> word;) {
        if (word == "TracerPid:")
            return status >> word && word != "0";
    }
    return false;
}

[[noreturn]] void OutliveWorker()
{
    for (const int number : {SIGINT, SIGTERM, SIGHUP})
        std::signal(number, [](int) { ::kill(worker, SIGKILL); });

    int status = 0;
    while (::wait(&status) != worker) {
    }
    KillDescendants();
    while (::waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    for (const QString& name : ListFolder(rootFolder))
        RemoveSandbox(rootFolder + '/' + name);
    RemoveTree(rootFolder);

    if (WIFSIGNALED(status)) {
        std::signal(WTERMSIG(status), SIG_DFL);
        std::raise(WTERMSIG(status));
    }
    ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : EXIT_FAILURE);
}

} // namespace

void Supervise()
{
    QTemporaryDir root("/tmp/telvo-test-XXXXXX");
    root.setAutoRemove(false);
    rootFolder = root.path();
    ancestor = ::getpid();
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    if (IsBeingDebugged())
        return;

    worker = ::fork();
    if (worker > 0)
        OutliveWorker();
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
}

TSandbox::TSandbox() : FEnvironment(QProcessEnvironment::systemEnvironment()), FWorkingFolder(QDir::currentPath())
{
    static int count = 0;
    FFolder = QString("%1/%2").arg(rootFolder).arg(++count);
    currentFolder = FFolder;
    for (const auto& [variable, name] : PrivateFolders) {
        const QString path = ScratchPath(name);
        QDir().mkdir(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv(variable, QFile::encodeName(path));
    }
    // Nothing that a test starts may reach the developer's desktop.
    WriteFile(ScratchPath("screen.json"), Screen);
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(ScratchPath("screen.json")));
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_CURRENT_DESKTOP",
                                 "QT_QPA_PLATFORMTHEME", "QT_SCALE_FACTOR"})
        qunsetenv(variable);
    qputenv("LANG", "C.UTF-8");
}

TSandbox::~TSandbox()
{
    KillDescendants();
    QDir::setCurrent(FWorkingFolder);
    RemoveSandbox(FFolder);
    for (const QString& variable : QProcessEnvironment::systemEnvironment().keys()) {
        if (!FEnvironment.contains(variable))
            qunsetenv(qPrintable(variable));
    }
    for (const QString& variable : FEnvironment.keys())
        qputenv(qPrintable(variable), FEnvironment.value(variable).toLocal8Bit());
}

QString ScratchPath(const QString& name)
{
    const QString path = currentFolder + '/' + name;
    QDir().mkpath(QFileInfo(path).absolutePath());
    return path;
}

QString UniqueScratchPath(const QString& folder, const QString& name)
{
    static std::atomic<int> count = 0;
    return ScratchPath(QString("%1/%2-%3").arg(folder).arg(++count, 3, 10, QChar('0')).arg(name));
}

} // namespace telvo::test
