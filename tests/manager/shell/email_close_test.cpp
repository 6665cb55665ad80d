#include "manager/base/core/status_log.h"
#include "manager/base/windows/timed_box.h"
#include "manager/link/lines/lines.h"
#include "manager/services/delivery/internet_control.h"
#include "manager/services/email/email_calls.h"
#include "manager/shell/windows/email_close_guard.h"
#include "tests/gui/driver.h"
#include "tests/rig/line/pseudo_terminal.h"
#include "tests/support/test_clock.h"
#include "tests/support/wait.h"

#include <QCloseEvent>
#include <QTimer>

#include <gmock/gmock.h>

namespace telvo::manager {
namespace {

using namespace std::chrono_literals;
using test::TControl;

/// Closes as the manager's main window does: only when the guard lets it.
class TGuardedWindow : public QWidget {
public:
    std::function<bool()> mayClose;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        if (mayClose && !mayClose())
            event->ignore();
    }
};

TEST(EmailCallClose, NoKeepsTheCallAndTheManagerAndAnUnansweredQuestionAbortsTheCallAndThenCloses)
{
    TestClock clock;
    test::TGui gui;
    const TMessageBoxHost boxes(&PresentMessageBox);
    SetLogOptions({});
    QStringList logged;
    QObject context;
    QObject::connect(&ScreenLog(), &TScreenLog::LineAdded, &context, [&](const QString& line) { logged << line; });
    const auto wasLogged = [&](const QString& text) {
        return std::ranges::any_of(logged, [&](const QString& line) { return line.contains(text); });
    };

    // A caller on Comm 1 that says nothing, so that the call waits for as long as the clock stands still.
    rig::TPseudoTerminal caller;
    caller.InstallAs(1);
    TLines lines{{}};
    ASSERT_TRUE(lines.Modem(0).Line().Open(1, {}));
    TdmInternetControl delivery(lines);
    TdmVedaz calls(lines, delivery);
    TGuardedWindow main;
    TEmailCloseGuard guard(calls, main);
    main.mayClose = [&guard] { return guard.MayClose(); };
    main.show();

    const QString question = "Cannot close while receiving an email from a remote unit.  Would you like to abort the "
                             "incoming call and close anyway?";
    gui.When(question, [](const TControl& box) { box["No"].Click(); });
    gui.When(question, [&](const TControl& box) {
        clock.Advance(14s);
        test::PumpFor(50ms);
        ASSERT_TRUE(box.IsShown());
        EXPECT_FALSE(wasLogged("Aborting call"));
        clock.Advance(1s);
    });

    // The operator closes the manager twice while the call runs; the call itself pumps the events.
    int step = 0;
    QByteArray heard;
    QTimer operatorActs;
    QObject::connect(&operatorActs, &QTimer::timeout, [&] {
        heard += caller.ReadAvailable();
        if (step == 0) {
            step = 1;
            main.close();
            EXPECT_TRUE(main.isVisible());
            EXPECT_TRUE(calls.IsBusy());
            EXPECT_FALSE(wasLogged("Aborting call"));
            // The call goes on: its pause ends and it prompts the caller.
            clock.Advance(2s);
        } else if (step == 1 && heard.contains("login:")) {
            step = 2;
            main.close();
            EXPECT_TRUE(main.isVisible());
            EXPECT_TRUE(wasLogged("Comm 1: Aborting call...please wait..."));
            // Else the call would wait for ever on the clock that stands still.
            if (calls.IsBusy() && !wasLogged("Aborting call"))
                calls.Abort();
        }
    });
    operatorActs.start(10ms);
    EXPECT_FALSE(calls.HandleVedaz(0));
    operatorActs.stop();
    EXPECT_EQ(step, 2);
    EXPECT_FALSE(calls.IsBusy());
    EXPECT_TRUE(wasLogged("Comm 1: Incoming call aborted."));
    // Once the aborted call is over, the manager closes.
    EXPECT_TRUE(test::WaitFor([&] { return !main.isVisible(); }));
    EXPECT_TRUE(main.isEnabled());
}

} // namespace
} // namespace telvo::manager
