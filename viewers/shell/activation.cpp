#include "viewers/shell/activation.h"

#include <QApplication>

#include <algorithm>

namespace telvo::viewers {
namespace {

bool IsStandardDialog(const QWidget& window)
{
    // A print dialog opens further dialogs of its own.
    constexpr const char* Classes[] = {"QMessageBox", "QFileDialog", "QFontDialog", "QAbstractPrintDialog"};
    return std::ranges::any_of(Classes, [&](const char* name) { return window.inherits(name); }) ||
           (window.parentWidget() && IsStandardDialog(*window.parentWidget()));
}

} // namespace

TActivationWatch::TActivationWatch(QWidget& window, std::function<void()> activated)
    : FWindow(window), FActivated(std::move(activated))
{
    qApp->installEventFilter(this);
}

bool TActivationWatch::eventFilter(QObject* receiver, QEvent* event)
{
    const bool shown = event->type() == QEvent::Show && !event->spontaneous();
    const bool active = event->type() == QEvent::WindowActivate;
    const auto* window = shown || active ? qobject_cast<QWidget*>(receiver) : nullptr;
    if (!window || !window->isWindow())
        return false;
    if (window != &FWindow)
        FLeft = FLeft || (active && !IsStandardDialog(*window));
    else if (std::exchange(FLeft, false) || shown)
        FActivated();
    return false;
}

} // namespace telvo::viewers
