#include "mimic/script/component/script_run.h"

#include "platform/ui/message_boxes.h"

#include <QScopedValueRollback>

namespace telvo::mimic {

namespace {

/// That of the innermost run: scripts run inside each other's waits.
TWatchdog* currentWatchdog = nullptr;

/// A prompt's style holds its buttons, its icon and its default button in one hexadecimal digit each.
int ShowPrompt(const script::Prompt& prompt)
{
    using enum QMessageBox::StandardButton;
    using Button = QMessageBox::StandardButton;
    static const QList<QList<Button>> ButtonSets = {
        {Ok}, {Ok, Cancel}, {Abort, Retry, Ignore}, {Yes, No, Cancel}, {Yes, No}, {Retry, Cancel}};
    static const QList<QMessageBox::Icon> Icons = {QMessageBox::NoIcon, QMessageBox::Critical, QMessageBox::Question,
                                                   QMessageBox::Warning, QMessageBox::Information};
    static const QList<Button> Answers = {NoButton, Ok, Cancel, Abort, Retry, Ignore, Yes, No};
    const auto digit = [&](int place) { return prompt.style >> 4 * place & 0xF; };

    const QList<Button> buttons = ButtonSets.value(digit(0), {Ok});
    MessageBox box{prompt.text, Icons.value(digit(1)), NoButton, buttons.value(digit(2)), prompt.title};
    for (const Button button : buttons)
        box.buttons |= button;
    return int(Answers.indexOf(ShowMessageBox(nullptr, box)));
}

} // namespace

script::Outcome TScriptRun::Load(const QString& fileName, TComponent& screen, TComponent& utilities)
{
    const Result<QString> source = ReadScriptFile(fileName);
    if (!source)
        return script::ScriptError{source.Message()};
    const auto ask = [this](const script::Prompt& prompt) {
        return FWatchdog.During(false, [&] { return ShowPrompt(prompt); });
    };
    script::Environment environment{FObjects.NamesOf(screen), ask};
    environment.names.insert("SU", FObjects.ObjectFor(utilities, utilities));
    return Watched([&] { return FEngine->Load(*source, std::move(environment)); });
}

script::Outcome TScriptRun::Call(const QString& procedure)
{
    return Watched([&] { return FEngine->Call(procedure); });
}

void TScriptRun::Cancel()
{
    FCancelled = true;
    FEngine->Abort();
}

script::Outcome TScriptRun::Watched(const std::function<script::Outcome()>& work)
{
    const QScopedValueRollback innermost(currentWatchdog, &FWatchdog);
    return FWatchdog.During(true, work);
}

void TScriptRun::Yield(const std::function<void()>& wait)
{
    if (currentWatchdog)
        currentWatchdog->During(false, wait);
    else
        wait();
}

} // namespace telvo::mimic
