#pragma once

#include <exception>
#include <functional>
#include <memory>

namespace telvo::test {

/// A piece of work on a stack of its own, on the thread that resumes it, which gives way whenever it would wait.
///
/// A script of the test's own process runs inside whatever loop was serving events when its window showed: often a
/// loop of the program under test that looks at what it waits for between events. Were the script to wait there, that
/// loop could not look until the script had done. As a fiber, each of the script's waits hands the events back to that
/// loop, and the driver resumes the script at its next look.
class TFiber {
public:
    explicit TFiber(std::function<void()> work);
    /// A fiber that has not ended leaves its stack behind, for what it holds cannot be unwound.
    ~TFiber();
    TFiber(const TFiber&) = delete;
    TFiber& operator=(const TFiber&) = delete;

    /// Runs the work until it ends or gives way. True once it has ended; what it threw is then `Failure`.
    bool Resume();
    bool IsRunning() const { return FRunning; }
    bool HasEnded() const { return FEnded; }
    std::exception_ptr Failure() const { return FFailure; }

    /// Gives way to the resumer, from within a fiber that started no event loop of its own since it was resumed; false
    /// where it cannot, and then the caller waits as it would outside a fiber.
    static bool GiveWay();

private:
    struct Context;

    static void Start(unsigned high, unsigned low);
    void SwitchOut();

    std::function<void()> FWork;
    std::unique_ptr<Context> FContext;
    bool FRunning = false;
    bool FEnded = false;
    int FLoopLevel = 0;
    std::exception_ptr FFailure;
};

} // namespace telvo::test
