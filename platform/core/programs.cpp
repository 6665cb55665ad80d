#include "platform/core/programs.h"

#include "platform/core/file_names.h"
#include "platform/core/folders.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace telvo {
namespace {

constexpr qsizetype KeptOutput = qsizetype(64) * 1024;

Error CannotStart(const Command& command, const QString& reason)
{
    return {QString("Cannot start %1: %2").arg(command.program, reason)};
}

QString Locate(const QString& program)
{
    if (const auto own = FindProgram(program))
        return *own;
    return FolderOf(program).isEmpty() ? QStandardPaths::findExecutable(program) : QString();
}

Result<> Prepare(QProcess& process, const Command& command)
{
    const QString path = Locate(command.program);
    if (path.isEmpty())
        return CannotStart(command, "The program was not found");
    if (!QFileInfo(path).isExecutable())
        return CannotStart(command, "The file is not executable");
    if (!command.workingFolder.isEmpty() && !FolderExists(command.workingFolder))
        return CannotStart(command, QString("The folder %1 does not exist").arg(command.workingFolder));

    // Spelled out, so that it holds for a child that lies or works in another folder.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TELVO_HOME", ProgramFolder());

    process.setProgram(path);
    process.setArguments(command.arguments);
    process.setWorkingDirectory(ResolvePath(command.workingFolder, EntryKind::Folder));
    process.setProcessEnvironment(environment);
    process.setStandardInputFile(QProcess::nullDevice());
    return {};
}

bool IsWebAddress(const QString& text)
{
    return text.startsWith("http://", Qt::CaseInsensitive) || text.startsWith("https://", Qt::CaseInsensitive);
}

} // namespace

Result<int> StartProgram(const Command& command)
{
    QProcess process;
    if (const auto prepared = Prepare(process, command); !prepared)
        return prepared.Failure();
    qint64 id = 0;
    if (!process.startDetached(&id))
        return CannotStart(command, process.errorString());
    return static_cast<int>(id);
}

Result<> OpenWithDesktop(const QString& target)
{
    QString argument = target;
    if (!IsWebAddress(target)) {
        const QFileInfo file(ResolvePath(target));
        if (!file.exists())
            return Error{QString("Cannot find %1").arg(target)};
        // An absolute path cannot be taken for an option or an address.
        argument = file.absoluteFilePath();
    }
    if (const auto started = StartProgram({"xdg-open", {argument}}); !started)
        return started.Failure();
    return {};
}

TChildProcess::TChildProcess(QObject* parent) : QObject(parent)
{
    FProcess.setProcessChannelMode(QProcess::MergedChannels);
    connect(&FProcess, &QProcess::readyRead, this, &TChildProcess::TakeOutput);
    connect(&FProcess, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
        FExitCode = status == QProcess::NormalExit ? exitCode : Killed;
        emit Ended(*FExitCode);
    });
}

TChildProcess::~TChildProcess()
{
    FProcess.disconnect(this);
    FProcess.kill();
    FProcess.waitForFinished();
}

Result<> TChildProcess::Start(const Command& command)
{
    if (IsRunning())
        return CannotStart(command, "The program started before is still running");
    FOutput.clear();
    FExitCode.reset();
    if (auto prepared = Prepare(FProcess, command); !prepared)
        return prepared;
    FProcess.start();
    if (!FProcess.waitForStarted())
        return CannotStart(command, FProcess.errorString());
    return {};
}

bool TChildProcess::IsRunning() const
{
    return FProcess.state() != QProcess::NotRunning;
}

void TChildProcess::Terminate()
{
    FProcess.terminate();
}

void TChildProcess::Kill()
{
    FProcess.kill();
}

void TChildProcess::TakeOutput()
{
    const QByteArray bytes = FProcess.readAll();
    FOutput = (FOutput + bytes).right(KeptOutput);
    emit OutputArrived(bytes);
}

} // namespace telvo
