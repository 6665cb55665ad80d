#include "tests/gui/program.h"

#include "platform/core/folders.h"
#include "platform/core/result.h"
#include "tests/support/files.h"
#include "tests/support/sandbox.h"

#include <QFileInfo>

namespace telvo::test {
namespace {

QString SocketFolder()
{
    return ScratchPath("driver/");
}

} // namespace

void MakeProgramsDrivable()
{
    // Qt seeks a generic plugin in the folder "generic" beneath each folder of its plugin path.
    TestFile("plugins/generic/libWindowDriver.so");
    qputenv("QT_PLUGIN_PATH", QFile::encodeName(TestProgramsFolder() + "/plugins"));
    qputenv("QT_QPA_GENERIC_PLUGINS", "WindowDriver");
    qputenv(agent::FolderVariable, QFile::encodeName(SocketFolder()));
}

TRemoteGui::TRemoteGui(const QString& program, int pid)
{
    const auto hasEnded = [pid] { return pid != 0 && !IsAlive(pid); };
    if (!WaitFor([&] { return Connect(QFileInfo(program).fileName(), pid) || hasEnded(); }) || FPid == 0)
        throw Exception(program + " is not running, or cannot be driven");
}

bool TRemoteGui::Connect(const QString& program, int pid)
{
    for (const QString& name : ListFolder(SocketFolder())) {
        const int owner = name.section('.', -1).toInt();
        if (pid != 0 ? owner != pid : name.section('.', 0, -2) != program)
            continue;
        FSocket.connectToServer(SocketFolder() + name);
        if (FSocket.waitForConnected()) {
            FPid = owner;
            return true;
        }
    }
    return false;
}

QVariantMap TRemoteGui::Exchange(const QVariantMap& request)
{
    const auto isConnected = [this] { return FSocket.state() == QLocalSocket::ConnectedState; };
    if (!isConnected())
        return {{"error", "the program has ended"}};

    const int number = ++FRequests;
    QVariantMap numbered = request;
    numbered["number"] = number;
    agent::WriteFrame(FSocket, numbered);
    ++FUnanswered;
    const bool inTime = WaitFor([&] {
        TakeReplies();
        return FReplies.contains(number) || !isConnected();
    });
    --FUnanswered;

    if (auto reply = FReplies.extract(number))
        return reply.mapped();
    if (!inTime)
        return {{"error", "the program does not respond"}};
    // A click may well end the program before it can reply; the exit code tells whether all went well.
    if (agent::IsAction(request["operation"].toString()))
        return {};
    return {{"error", "the program has ended"}};
}

void TRemoteGui::TakeReplies()
{
    while (FSocket.bytesAvailable() > 0) {
        const std::optional<QVariantMap> reply = agent::ReadFrame(FSocket);
        if (!reply)
            return;
        FReplies[(*reply)["number"].toInt()] = *reply;
    }
}

void TRemoteGui::Watch()
{
    if (FUnanswered == 0)
        TDriver::Watch();
}

detail::DrivableProcess::DrivableProcess(const QString& program, const QStringList& arguments,
                                         const ProcessOptions& options)
{
    MakeProgramsDrivable();
    process = std::make_unique<TProcess>(program, arguments, options);
}

TGuiProgram::TGuiProgram(const QString& program, const QStringList& arguments, const ProcessOptions& options)
    : DrivableProcess(program, arguments, options), TRemoteGui(program, process->Pid())
{
}

} // namespace telvo::test
