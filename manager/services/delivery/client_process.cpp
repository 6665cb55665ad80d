#include "manager/services/delivery/client_process.h"

#include "manager/base/core/pumping.h"
#include "platform/core/clock.h"
#include "platform/core/programs.h"
#include "platform/dialup/phone_book.h"

#include <QByteArrayList>
#include <QFile>

#include <csignal>

namespace telvo::manager {
namespace {

using namespace std::chrono_literals;

constexpr auto EndTimeout = 10s;
constexpr auto LookInterval = 250ms;

/// Empty for a process that has ended.
QByteArray StartTimeOf(int processId)
{
    // Counted from the end of the program's name, which may hold blanks.
    enum Field { State = 0, StartTime = 19 };
    QFile file(QString("/proc/%1/stat").arg(processId));
    const QByteArray line = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    const QByteArrayList fields = line.mid(line.lastIndexOf(')') + 1).trimmed().split(' ');
    return fields.value(State) == "Z" ? QByteArray() : fields.value(StartTime);
}

} // namespace

TClientProcess::TClientProcess(int id) : FId(id), FStartTime(StartTimeOf(id)) {}

Result<TClientProcess> TClientProcess::Start(const QString& jobFile)
{
    const Result<int> id = StartProgram({DeliveryClient, {jobFile}});
    if (!id)
        return id.Failure();
    return TClientProcess(*id);
}

bool TClientProcess::IsRunning() const
{
    return !FStartTime.isEmpty() && StartTimeOf(FId) == FStartTime;
}

void TClientProcess::End() const
{
    // Not SIGTERM: a client that has outlived its own watchdog hears nothing, and must not write a result any more.
    if (IsRunning())
        ::kill(FId, SIGKILL);
    const Instant deadline = Clock::After(EndTimeout);
    while ((HangUpDialsOf(FId) || IsRunning()) && !Clock::HasPassed(deadline))
        WaitPumping(LookInterval);
}

} // namespace telvo::manager
