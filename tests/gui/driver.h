#pragma once

#include "tests/gui/control.h"
#include "tests/gui/fiber.h"
#include "tests/rig/window_agent/agent.h"

#include <QDeadlineTimer>
#include <QObject>
#include <QPageLayout>
#include <QSet>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace telvo::test {

/// Works the windows of one process as an operator would. `TGui` drives the test's own, `TGuiProgram` a real program's.
class TDriver : public QObject {
public:
    using Script = std::function<void(const TControl& window)>;

    /// Fails the test when a scripted window never came.
    ~TDriver() override;

    /// The newest visible window with this object name, title (`*` is any text) or class, or the message or input box
    /// whose text holds `name` (where `*` is any text too, line breaks included).
    TControl operator[](const QString& name) { return {*this, {name}}; }

    /// Runs `script` once, when such a window is shown. Of the scripts whose windows are shown the first given runs
    /// first, and one whose window never comes holds up none of the others. Within one process this is the only way
    /// to work a modal dialog, because the click that opens it returns only when it has closed.
    void When(const QString& window, Script script);
    /// Scripts a click on a button of the message box that holds `text`, or of any other dialog by its title, object
    /// name or class. Main windows are not dialogs, so `Answer("*")` answers the next dialog, whatever it says.
    void Answer(const QString& text, const QString& button = "OK");
    /// Scripts the input box with this prompt or title, which only a dialog answers to.
    void AnswerText(const QString& prompt, const QString& text);
    /// Scripts the next file or folder dialog.
    void AnswerFile(const QString& path);
    /// Scripts the next print dialog to print on this paper ("A4", "Letter / ANSI A") and in this orientation.
    void AnswerPrint(const QString& paper, QPageLayout::Orientation orientation);
    /// Waits until every script has run.
    void WaitForAnswers();

    /// The texts of all message boxes shown so far.
    QStringList Messages() { return Perform("messages").toStringList(); }
    int Beeps() { return Perform("beeps").toInt(); }
    QStringList WindowTitles() { return Perform("windows").toStringList(); }
    QString ClipboardText() { return Perform("clipboard").toString(); }

protected:
    /// With `scriptsApart` each script runs as a `TFiber`, and gives way while it waits.
    explicit TDriver(bool scriptsApart = false);

    /// Waits until the scripts that have begun have ended. Call it before the agent goes.
    void FinishScripts();

    /// Has the agent serve one request.
    virtual QVariantMap Exchange(const QVariantMap& request) = 0;
    /// Called every few milliseconds while events are served.
    virtual void Watch();

    /// Whether a script has had, or is waiting for, the window of this identity.
    bool IsScripted(const QString& window) const { return FScriptedWindows.contains(window); }
    bool HasScriptFor(const QString& window);
    int RunningScripts() const { return FRunningScripts; }

private:
    friend class TControl;

    QVariantMap Try(const QString& operation, const QStringList& path, const QVariantList& arguments = {});
    QVariant Perform(const QString& operation, const QStringList& path = {}, const QVariantList& arguments = {});
    void ScheduleWatch();
    /// For each script waiting, the identity of the newest window that it names, unless a script has had that one;
    /// else empty.
    QStringList AwaitedWindows();

    struct Pending {
        QString window;
        Script script;
        /// Only a dialog, message box or other modal window answers to the name.
        bool dialog = false;
    };

    void Expect(const QString& window, Script script, bool dialog);

    /// Resumes each script that has given way, and reports those that have ended.
    void ResumeScripts();
    void EndScript(const std::shared_ptr<TFiber>& fiber);

    std::deque<Pending> FScripts;
    QSet<QString> FScriptedWindows;
    int FRunningScripts = 0;
    const bool FScriptsApart;
    /// The scripts that have begun, and not yet ended, as fibers.
    std::vector<std::shared_ptr<TFiber>> FFibers;
};

/// Drives the windows of the test's own process, which it gives the suite's look. Make it before them.
///
/// Its scripts run inside whatever loop served events when their windows showed, often a loop of the program's own
/// that looks at what it waits for between events; so each script gives way while it waits, and goes on at that
/// loop's next look (see `TFiber`).
///
/// A modal dialog that nobody answers within `Patience` fails the test and is cancelled; one that runs its own event
/// loop while no script is working it or waiting for it, which nobody can answer, after a few seconds.
class TGui : public TDriver {
public:
    TGui();
    ~TGui() override;
    TGui(const TGui&) = delete;
    TGui& operator=(const TGui&) = delete;

protected:
    QVariantMap Exchange(const QVariantMap& request) override { return FAgent.Serve(request); }
    void Watch() override;

private:
    bool IsUnanswerable(QWidget* modal);

    agent::TAgent FAgent;
    QString FModal;
    QDeadlineTimer FModalDeadline;
};

} // namespace telvo::test
