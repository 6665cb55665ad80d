#include "platform/ui/application.h"

#include "platform/core/result.h"
#include "platform/ui/desktop.h"
#include "platform/ui/message_boxes.h"

#include <QDialog>
#include <QMainWindow>
#include <QPixmapCache>
#include <QPointer>
#include <QProxyStyle>
#include <QSocketNotifier>
#include <QStyle>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <clocale>
#include <csignal>
#include <sys/eventfd.h>

namespace telvo {
namespace {

constexpr int FontPoints = 9;
constexpr std::chrono::milliseconds TerminationStep{20};

TApplication::ExceptionHandler exceptionHandler;
bool terminating = false;
int endSignalEvent = -1;
QPointer<QWidget> endingWindow;

QString WithoutNamespace(const QString& className)
{
    return className.section("::", -1);
}

void Handle(const UnhandledException& exception)
{
    qWarning("%s", qUtf8Printable(exception.Text()));

    // A timer that fails at every tick must not bury the operator under message boxes.
    static bool handling = false;
    if (QThread::currentThread() != qApp->thread() || std::exchange(handling, true))
        return;
    try {
        if (const auto handler = exceptionHandler)
            handler(exception);
        else
            ShowError(nullptr, exception.message);
    } catch (const std::exception& failure) {
        qWarning("The exception handler failed: %s", failure.what());
    }
    handling = false;
}

/// Fusion, on its own light palette whatever the desktop's theme.
///
/// The palette is given as the style's polish rather than set on the application: a palette set there makes every
/// widget's copy of it distinct, and the style caches what it draws by palette, so each window ever shown would leave
/// its pictures behind (a connect's progress dialog alone kept some 8 kB).
class TSuiteStyle : public QProxyStyle {
public:
    TSuiteStyle() : QProxyStyle("Fusion") {}

    using QProxyStyle::polish;
    void polish(QPalette& palette) override { palette = baseStyle()->standardPalette(); }
};

/// The style caches what it draws by palette, and a widget under one that sets colours of its own has a palette of its
/// own: once its window is gone, those pictures can never be used again, yet they would fill the cache to its limit.
/// So the cache is emptied whenever a window that has been shown is deleted.
class TDrawingJanitor : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow() &&
            !watched->property(Watched).toBool()) {
            watched->setProperty(Watched, true);
            connect(watched, &QObject::destroyed, [] { QPixmapCache::clear(); });
        }
        return false;
    }

private:
    static constexpr auto Watched = "telvoDrawingsWatched";
};

void CloseWindows()
{
    QList<QPointer<QWidget>> windows;
    for (QWidget* window : QApplication::topLevelWidgets())
        windows << window;
    // The program's own window first: closing it may close the others in an order of its own.
    const auto rank = [](const QWidget* window) {
        if (window && window == endingWindow)
            return 0;
        return !window->parent() && qobject_cast<const QMainWindow*>(window) ? 1 : 2;
    };
    std::ranges::stable_sort(windows, {}, [&](const QPointer<QWidget>& window) { return rank(window); });
    for (const QPointer<QWidget>& window : windows) {
        if (window && window->isVisible())
            window->close();
    }
}

} // namespace

QString UnhandledException::Text() const
{
    return QString("Object: <%1> raised Exception: <%2>").arg(className, message);
}

TApplication::TApplication(int& argc, char** argv, const QString& title) : QApplication(argc, argv)
{
    setApplicationName(title);
    ApplySuiteLook();
    KeepWindowsOnScreen();
    CatchEndSignals();
}

void TApplication::SetExceptionHandler(ExceptionHandler handler)
{
    exceptionHandler = std::move(handler);
}

bool TApplication::Guard(const QString& className, const std::function<void()>& work)
{
    try {
        work();
        return true;
    } catch (const std::exception& exception) {
        Handle({WithoutNamespace(className), MessageOf(exception)});
        return false;
    }
}

void TApplication::SetEndingWindow(QWidget* window)
{
    endingWindow = window;
}

bool TApplication::IsTerminating()
{
    return terminating;
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    // Taken first, because the receiver may be gone by the time its handler throws.
    const char* className = receiver->metaObject()->className();
    const QString name = receiver->objectName();
    const QObject* owner = receiver->parent();
    const char* ownerClass = owner ? owner->metaObject()->className() : "";
    const QString ownerName = owner ? owner->objectName() : QString();
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& exception) {
        Handle({WithoutNamespace(className), MessageOf(exception), name, WithoutNamespace(ownerClass), ownerName});
        return true;
    }
}

void TApplication::CatchEndSignals()
{
    endSignalEvent = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    struct sigaction action {};
    action.sa_handler = [](int) { ::eventfd_write(endSignalEvent, 1); };
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
        // What the starter chose to ignore, as nohup does, stays ignored.
        struct sigaction before {};
        if (::sigaction(number, nullptr, &before) == 0 && before.sa_handler != SIG_IGN)
            ::sigaction(number, &action, nullptr);
    }

    auto* notifier = new QSocketNotifier(endSignalEvent, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this, notifier] {
        notifier->setEnabled(false);
        terminating = true;
        ContinueTerminating();
    });
}

void TApplication::ContinueTerminating()
{
    // In steps, so that the code behind each cancelled dialog has returned before its window is closed.
    QTimer::singleShot(TerminationStep, this, &TApplication::ContinueTerminating);
    if (QWidget* popup = activePopupWidget()) {
        popup->close();
    } else if (auto* dialog = qobject_cast<QDialog*>(activeModalWidget())) {
        const QPointer<QDialog> guard(dialog);
        if (!dialog->close() && guard)
            dialog->done(QDialog::Rejected);
    } else if (FEnding == Ending::CancellingDialogs) {
        FEnding = Ending::ClosingWindows;
        Guard(metaObject()->className(), CloseWindows);
        FEnding = Ending::Done;
    } else if (FEnding == Ending::Done) {
        exit(0);
    }
}

void ApplySuiteLook()
{
    // Qt has adopted the user's locale by now, which would give the C library a decimal comma.
    std::setlocale(LC_NUMERIC, "C");
    QLocale locale(QLocale::English, QLocale::UnitedStates);
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    QLocale::setDefault(locale);

    // Status colours are fixed throughout the suite, and are legible only on a light palette.
    QApplication::setStyle(new TSuiteStyle);
    static QPointer<TDrawingJanitor> janitor;
    if (!janitor) {
        janitor = new TDrawingJanitor(qApp);
        qApp->installEventFilter(janitor);
    }
    QApplication::setFont(QFont("Liberation Sans", FontPoints));
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
}

bool AskToTerminateAfter(const UnhandledException& exception)
{
    Beep();
    ShowMessage(nullptr, exception.Text());
    return Confirm(nullptr, "Do you want to Terminate the Application ?");
}

} // namespace telvo
