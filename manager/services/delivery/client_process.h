#pragma once

#include "platform/core/result.h"

#include <QByteArray>
#include <QString>

namespace telvo::manager {

inline constexpr auto DeliveryClient = "linkdial.exe";

/// One run of the delivery client. It is no child of the manager, so that it can finish its job after a shutdown.
class TClientProcess {
public:
    static Result<TClientProcess> Start(const QString& jobFile);

    /// Kills it and hangs up what it had dialled. Pumps messages until both are gone, for a few seconds at most.
    void End() const;

private:
    explicit TClientProcess(int id);
    bool IsRunning() const;

    int FId;
    /// Tells it from a later process with the same id.
    QByteArray FStartTime;
};

} // namespace telvo::manager
