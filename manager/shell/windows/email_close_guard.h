#pragma once

#include "platform/ui/desktop.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <optional>
#include <vector>

namespace telvo::manager {

class TdmVedaz;

/// Keeps the manager open during an e-mail call, and closes it once a call that the operator aborted has ended.
class TEmailCloseGuard : public QObject {
    Q_OBJECT

public:
    TEmailCloseGuard(TdmVedaz& calls, QWidget& mainWindow);

    /// For the main window's close: true when no call is being received. Otherwise asks whether to abort the call,
    /// and takes any answer but No, a time-out too, as yes; the window stays open either way.
    bool MayClose();

private:
    void AbortCall();
    void CallAborted();

    TdmVedaz& FCalls;
    QWidget& FMainWindow;
    std::optional<TWaitCursor> FWaiting;
    QPointer<QWidget> FActive;
    std::vector<QPointer<QWidget>> FDisabled;
};

} // namespace telvo::manager
