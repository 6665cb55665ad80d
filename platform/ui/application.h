#pragma once

#include <QApplication>
#include <QString>

#include <functional>

namespace telvo {

/// An exception that reached the event loop.
struct UnhandledException {
    /// The class of the object whose event was being handled, without its namespace.
    QString className;
    QString message;
    /// That object's name, and its parent's class and name. Empty where there is none.
    QString objectName;
    QString ownerClass;
    QString ownerName;

    /// The line that is logged and shown.
    QString Text() const;
};

/// The application object of every program with windows.
///
/// SIGTERM, SIGINT and SIGHUP end the program in order: open dialogs are cancelled, the windows are closed, main
/// windows first (the ending window before all), and `exec` returns 0 even if one refuses. The same signal a second
/// time ends it at once.
class TApplication : public QApplication {
public:
    using ExceptionHandler = std::function<void(const UnhandledException&)>;

    TApplication(int& argc, char** argv, const QString& title);

    /// Replaces the first handler, which shows an error box.
    static void SetExceptionHandler(ExceptionHandler handler);

    /// Runs `work`, such as start-up before `exec`, and hands what it throws to the handler. False when it threw.
    static bool Guard(const QString& className, const std::function<void()>& work);

    /// The window whose close ends the program as its own menu does, and which an end signal closes first.
    static void SetEndingWindow(QWidget* window);

    /// True once a signal has asked the program to end: nobody is there to answer questions.
    static bool IsTerminating();

    bool notify(QObject* receiver, QEvent* event) override;

private:
    void CatchEndSignals();
    void ContinueTerminating();

    enum class Ending { CancellingDialogs, ClosingWindows, Done };
    Ending FEnding = Ending::CancellingDialogs;
};

/// Sets the suite's style, colours, font and number format. `TApplication` does this itself.
void ApplySuiteLook();

/// Shows an unhandled exception with a beep, and asks whether the program is to end.
bool AskToTerminateAfter(const UnhandledException& exception);

} // namespace telvo
