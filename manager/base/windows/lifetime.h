#pragma once

#include <QObject>
#include <QPointer>

#include <memory>

namespace telvo::manager {

/// Keeps a window, and those that own it, from being deleted.
using KeptAlive = std::shared_ptr<void>;

/// Deletes a window once it has closed and nobody holds it. `deleteLater` alone is not enough: called inside a wait
/// that pumps, it takes the window from under the handler that is waiting.
class TLifetime {
public:
    explicit TLifetime(QObject& window, KeptAlive owner = {})
        : FOpen(&window,
                [guard = QPointer<QObject>(&window), owner = std::move(owner)](void*) mutable {
                    if (guard)
                        guard->deleteLater();
                    owner.reset();
                }),
          FHeld(FOpen)
    {
    }

    KeptAlive Keep() const { return FHeld.lock(); }
    void End() { FOpen.reset(); }

private:
    KeptAlive FOpen;
    std::weak_ptr<void> FHeld;
};

} // namespace telvo::manager
