#pragma once

#include "tests/gui/driver.h"
#include "tests/support/process.h"

#include <QLocalSocket>

#include <map>
#include <memory>

namespace telvo::test {

/// Makes every program with windows that starts from now on in this test drivable, whoever starts it.
void MakeProgramsDrivable();

/// Drives the windows of a drivable program in another process.
///
/// An action returns when its handler has, or has opened a dialog, or has served events for two seconds. Dialogs can
/// therefore be worked step by step, as well as by script.
class TRemoteGui : public TDriver {
public:
    /// Waits for a running program of this name: the one with `pid`, if given.
    explicit TRemoteGui(const QString& program, int pid = 0);

    int Pid() const { return FPid; }

protected:
    QVariantMap Exchange(const QVariantMap& request) override;
    void Watch() override;

private:
    bool Connect(const QString& program, int pid);
    void TakeReplies();

    QLocalSocket FSocket;
    int FPid = 0;
    int FRequests = 0;
    int FUnanswered = 0;
    std::map<int, QVariantMap> FReplies;
};

namespace detail {
struct DrivableProcess {
    DrivableProcess(const QString& program, const QStringList& arguments, const ProcessOptions& options);
    std::unique_ptr<TProcess> process;
};
} // namespace detail

/// Starts a real program and drives its windows. The programs that it starts are drivable too.
class TGuiProgram : private detail::DrivableProcess, public TRemoteGui {
public:
    explicit TGuiProgram(const QString& program, const QStringList& arguments = {}, const ProcessOptions& options = {});

    TProcess& Process() { return *process; }
};

} // namespace telvo::test
