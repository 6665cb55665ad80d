#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

namespace telvo::viewers {

/// Tells when a window is shown, or becomes active after another of the program's own windows was. Coming back from
/// a message box, a standard dialog or another application does not count.
class TActivationWatch : public QObject {
public:
    TActivationWatch(QWidget& window, std::function<void()> activated);

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    QWidget& FWindow;
    std::function<void()> FActivated;
    bool FLeft = false;
};

} // namespace telvo::viewers
