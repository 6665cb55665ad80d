#include "tests/support/process.h"

#include "platform/core/folders.h"
#include "platform/core/result.h"
#include "tests/support/files.h"
#include "tests/support/sandbox.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <csignal>
#include <ostream>
#include <sys/prctl.h>
#include <unistd.h>

namespace telvo::test {
namespace {

constexpr char LogFolder[] = "output";
constexpr qsizetype ShownBytes = 6000;

} // namespace

QString TestProgramsFolder()
{
    return ExecutableFolder();
}

QString TestFile(const QString& name)
{
    const QString path = TestProgramsFolder() + '/' + name;
    if (!QFileInfo::exists(path))
        throw Exception(QString("There is no %1 in %2, the folder of this test program. The build puts it in its "
                                "tests/bin, and helpers seek it beside the test program: build that into the same "
                                "folder (./run probe does)")
                            .arg(name, TestProgramsFolder()));
    return path;
}

QString FindProgram(const QString& name)
{
    const QStringList folders{QDir::cleanPath(TestProgramsFolder() + "/../../bin"), TestProgramsFolder()};
    QString path = QStandardPaths::findExecutable(name, folders);
    if (path.isEmpty())
        path = QStandardPaths::findExecutable(name);
    if (path.isEmpty())
        throw Exception(QString("There is no program %1 in %2, nor on the PATH. Programs of the suite and of the tests "
                                "are sought beside the test program and in the suite's bin two floors up, so the test "
                                "program must lie in the build's tests/bin (./run probe puts one there). Is %1 under "
                                "RUNS, or in packages.txt?")
                            .arg(name, folders.join(" or ")));
    return path;
}

TProcess::TProcess(const QString& program, const QStringList& arguments, const ProcessOptions& options)
    : FName(QFileInfo(program).fileName()), FLogPath(UniqueScratchPath(LogFolder, FName)), FOutput(FLogPath + ".out")
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : options.environment.asKeyValueRange())
        environment.insert(name, value);
    FProcess.setProcessEnvironment(environment);
    FProcess.setWorkingDirectory(HomePath(options.workingFolder));
    FProcess.setStandardOutputFile(FLogPath + ".out");
    FProcess.setStandardErrorFile(FLogPath + ".err");
    FProcess.setChildProcessModifier([] {
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    });
    FProcess.start(FindProgram(program), arguments);
    if (!FProcess.waitForStarted(-1))
        throw Exception(QString("Cannot start %1: %2").arg(program, FProcess.errorString()));
    FPid = static_cast<int>(FProcess.processId());
    FOutput.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

TProcess::~TProcess()
{
    // Once it has ended its number may be another's; the sandbox then sees to what it left.
    if (IsRunning())
        ::kill(-FPid, SIGKILL);
    Kill();
}

bool TProcess::IsRunning()
{
    FProcess.waitForFinished(0);
    return FProcess.state() != QProcess::NotRunning;
}

void TProcess::Write(const QByteArray& bytes)
{
    FProcess.write(bytes);
    while (FProcess.bytesToWrite() > 0) {
        if (!FProcess.waitForBytesWritten(Patience.count()))
            throw Exception(FName + " does not take its input");
    }
}

void TProcess::WriteLine(const QString& line)
{
    Write(line.toUtf8() + '\n');
}

void TProcess::CloseInput()
{
    FProcess.closeWriteChannel();
}

QString TProcess::ReadLine(std::chrono::milliseconds limit)
{
    QByteArray line;
    bool running = true;
    std::ignore = WaitFor(
        [&] {
            running = IsRunning();
            line += FOutput.readLine();
            return line.endsWith('\n') || !running;
        },
        limit);
    if (!line.endsWith('\n'))
        throw Exception(FName + (running ? " wrote no line in time" : " ended without the expected line"));
    return QString::fromUtf8(line.chopped(1));
}

QString TProcess::ReadUntil(const QString& text, std::chrono::milliseconds limit)
{
    const QDeadlineTimer deadline(limit);
    do {
        const QString line = ReadLine(std::chrono::milliseconds(deadline.remainingTime()));
        if (line.contains(text))
            return line;
    } while (!deadline.hasExpired());
    throw Exception(QString("%1 did not write \"%2\" in time").arg(FName, text));
}

QString TProcess::Ask(const QString& line)
{
    WriteLine(line);
    return ReadLine();
}

QByteArray TProcess::Output() const
{
    return ReadFile(FLogPath + ".out");
}

QByteArray TProcess::Errors() const
{
    return ReadFile(FLogPath + ".err");
}

void TProcess::Signal(int number)
{
    if (IsRunning())
        ::kill(FPid, number);
}

void TProcess::Kill()
{
    Signal(SIGKILL);
    FProcess.waitForFinished(-1);
}

int TProcess::Terminate()
{
    Signal(SIGTERM);
    return Wait();
}

int TProcess::Wait(std::chrono::milliseconds limit)
{
    if (!WaitFor([this] { return !IsRunning(); }, limit))
        throw Exception(FName + " did not end in time");
    return FProcess.exitStatus() == QProcess::NormalExit ? FProcess.exitCode() : -FProcess.exitCode();
}

RunResult RunProgram(const QString& program, const QStringList& arguments, const ProcessOptions& options)
{
    TProcess process(program, arguments, options);
    process.CloseInput();
    const int exitCode = process.Wait(4 * Patience);
    return {exitCode, QString::fromUtf8(process.Output()), QString::fromUtf8(process.Errors())};
}

bool IsAlive(int pid)
{
    return !QFile::symLinkTarget(QString("/proc/%1/exe").arg(pid)).isEmpty();
}

void PrintChildOutput(std::ostream& stream)
{
    const QString folder = ScratchPath(LogFolder);
    for (const QString& name : ListFolder(folder)) {
        const QByteArray text = ReadFile(folder + '/' + name).right(ShownBytes).trimmed();
        if (!text.isEmpty())
            stream << "---- " << name.toStdString() << " ----\n" << text.toStdString() << std::endl;
    }
}

} // namespace telvo::test
