#include "platform/core/hand_over.h"

#include <QPointer>

namespace telvo {

void THandOver::Post(std::function<void()> call)
{
    bool first = false;
    {
        const std::scoped_lock lock(FLock);
        first = FCalls.empty();
        FCalls.push_back(std::move(call));
    }
    if (first)
        QMetaObject::invokeMethod(this, "RunPosted", Qt::QueuedConnection);
}

void THandOver::RunPosted()
{
    // One at a time, since a call may delete this object.
    const QPointer<THandOver> alive(this);
    while (alive) {
        std::function<void()> call;
        {
            const std::scoped_lock lock(FLock);
            if (FCalls.empty())
                return;
            call = std::move(FCalls.front());
            FCalls.pop_front();
        }
        call();
    }
}

} // namespace telvo
