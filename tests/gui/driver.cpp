#include "tests/gui/driver.h"

#include "platform/core/result.h"
#include "platform/ui/application.h"
#include "tests/rig/window_agent/lookup.h"
#include "tests/support/wait.h"

#include <QScopeGuard>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace telvo::test {
namespace {

constexpr std::chrono::milliseconds WatchInterval{5};
/// How long a dialog that nobody can answer stays before it fails the test.
constexpr std::chrono::milliseconds UnanswerableGrace{3000};

} // namespace

TDriver::TDriver(bool scriptsApart) : FScriptsApart(scriptsApart)
{
    if (scriptsApart)
        SetWaitGiveWay(&TFiber::GiveWay);
    ScheduleWatch();
}

TDriver::~TDriver()
{
    for (const Pending& pending : FScripts)
        ADD_FAILURE() << "The scripted window never came: " << pending.window.toStdString();
}

void TDriver::Expect(const QString& window, Script script, bool dialog)
{
    FScripts.push_back({window, std::move(script), dialog});
}

void TDriver::When(const QString& window, Script script)
{
    Expect(window, std::move(script), false);
}

void TDriver::Answer(const QString& text, const QString& button)
{
    Expect(
        text, [button](const TControl& box) { box[button].Click(); }, true);
}

void TDriver::AnswerText(const QString& prompt, const QString& text)
{
    Expect(
        prompt, [text](const TControl& box) { box["QLineEdit"].SetText(text + '\n'); }, true);
}

void TDriver::AnswerFile(const QString& path)
{
    When("QFileDialog", [path](const TControl& dialog) { dialog["fileNameEdit"].SetText(path + '\n'); });
}

void TDriver::AnswerPrint(const QString& paper, QPageLayout::Orientation orientation)
{
    When("QPrintDialog", [this, paper, orientation](const TControl& dialog) {
        When("QPrintPropertiesDialog", [paper, orientation](const TControl& properties) {
            properties["pageSizeCombo"].Pick(paper);
            properties[orientation == QPageLayout::Landscape ? "landscape" : "portrait"].Click();
            properties["OK"].Click();
        });
        dialog["properties"].Click();
        dialog["Print"].Click();
    });
}

void TDriver::WaitForAnswers()
{
    if (!WaitFor([this] { return FScripts.empty() && FRunningScripts == 0; }))
        throw Exception("Not every scripted window came. Open are: " + WindowTitles().join("; "));
}

void TDriver::ScheduleWatch()
{
    // A new timer each time, because a script may open the very dialog that the next script is to close.
    QTimer::singleShot(WatchInterval, this, [this] {
        ScheduleWatch();
        try {
            Watch();
        } catch (const std::exception& failure) {
            ADD_FAILURE() << failure.what();
        }
    });
}

QStringList TDriver::AwaitedWindows()
{
    if (FScripts.empty())
        return {};
    QVariantList names;
    for (const Pending& pending : FScripts)
        names << (pending.dialog ? QVariant(QVariantMap{{"name", pending.window}}) : QVariant(pending.window));
    QStringList windows = Try("identities", {}, names)["value"].toStringList();
    windows.resize(names.size());
    for (QString& window : windows) {
        if (FScriptedWindows.contains(window))
            window.clear();
    }
    return windows;
}

bool TDriver::HasScriptFor(const QString& window)
{
    return AwaitedWindows().contains(window);
}

void TDriver::FinishScripts()
{
    // Each script's own waits end in their patience.
    if (!WaitFor([this] { return FFibers.empty(); }, 2 * Patience))
        ADD_FAILURE() << "A script of the window driver never ended";
}

void TDriver::EndScript(const std::shared_ptr<TFiber>& fiber)
{
    const auto found = std::ranges::find(FFibers, fiber);
    if (found == FFibers.end())
        return;
    FFibers.erase(found);
    --FRunningScripts;
    if (fiber->Failure())
        std::rethrow_exception(fiber->Failure());
}

void TDriver::ResumeScripts()
{
    // A copy: a script that is resumed may serve events, and with them this again.
    for (const std::shared_ptr<TFiber>& fiber : std::vector(FFibers)) {
        if (!fiber->IsRunning() && !fiber->HasEnded() && fiber->Resume())
            EndScript(fiber);
    }
}

void TDriver::Watch()
{
    ResumeScripts();
    // The first script whose window is there runs, so that one whose window never comes holds up none after it.
    const QStringList windows = AwaitedWindows();
    const auto shown = std::ranges::find_if(windows, [](const QString& window) { return !window.isEmpty(); });
    if (shown == windows.end())
        return;
    const QString window = *shown;
    const auto pending = FScripts.begin() + (shown - windows.begin());

    const Script script = std::move(pending->script);
    FScripts.erase(pending);
    FScriptedWindows << window;
    ++FRunningScripts;
    if (FScriptsApart) {
        const auto fiber = std::make_shared<TFiber>([this, script, window] { script((*this)[window]); });
        FFibers.push_back(fiber);
        if (fiber->Resume())
            EndScript(fiber);
        return;
    }
    const auto done = qScopeGuard([this] { --FRunningScripts; });
    script((*this)[window]);
}

QVariantMap TDriver::Try(const QString& operation, const QStringList& path, const QVariantList& arguments)
{
    return Exchange({{"operation", operation}, {"path", path}, {"arguments", arguments}});
}

QVariant TDriver::Perform(const QString& operation, const QStringList& path, const QVariantList& arguments)
{
    QVariantMap reply;
    if (WaitFor([&] { return !(reply = Try(operation, path, arguments)).contains("notReady"); }) &&
        !reply.contains("error"))
        return reply["value"];
    const QString reason = reply.value("error", reply.value("notReady")).toString();
    throw Exception(QString("%1: \"%2\" failed: %3").arg(path.join(" > "), operation, reason));
}

TGui::TGui() : TDriver(true)
{
    ApplySuiteLook();
}

TGui::~TGui()
{
    FinishScripts();
}

bool TGui::IsUnanswerable(QWidget* modal)
{
    // Above a dialog's own event loop the test goes on only when it has closed, so a dialog that no script is working
    // or has yet to work can be answered by nobody. Without such a loop the test itself may still answer it.
    return modal == QApplication::activeModalWidget() && QThread::currentThread()->loopLevel() > 0 &&
           RunningScripts() == 0 && !IsScripted(agent::IdentityOf(modal)) && !HasScriptFor(agent::IdentityOf(modal));
}

void TGui::Watch()
{
    QWidget* modal = QApplication::activePopupWidget();
    if (!modal)
        modal = QApplication::activeModalWidget();
    const QString identity = modal ? agent::IdentityOf(modal) : QString();
    // Longer than a wait, so that a script that is stuck gives its own, better reason first.
    if (std::exchange(FModal, identity) != identity)
        FModalDeadline.setRemainingTime(Patience + std::chrono::seconds(2));
    // A while, for a dialog that closes by itself.
    if (modal && IsUnanswerable(modal))
        FModalDeadline.setRemainingTime(
            std::min<std::chrono::nanoseconds>(FModalDeadline.remainingTimeAsDuration(), UnanswerableGrace));
    if (modal && FModalDeadline.hasExpired()) {
        ADD_FAILURE() << "Nobody answered " << agent::Describe(modal).toStdString();
        modal->hide();
    }
    TDriver::Watch();
}

} // namespace telvo::test
