#pragma once

#include <QObject>

#include <deque>
#include <functional>
#include <mutex>

namespace telvo {

/// Hands calls from a thread of our own to the thread that this object lives in. The calls wait in a queue of our
/// own, under a mutex, and Qt is asked only to run them, so that the thread sanitizer sees the hand-over: it cannot
/// see inside Qt's event queue. Calls still waiting when it goes are dropped.
class THandOver : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    /// From any thread. The call runs later, one at a time, in this object's thread.
    void Post(std::function<void()> call);

private:
    Q_INVOKABLE void RunPosted();

    std::mutex FLock;
    std::deque<std::function<void()>> FCalls;
};

} // namespace telvo
