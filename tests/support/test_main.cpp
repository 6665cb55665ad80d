#include "tests/support/process.h"
#include "tests/support/sandbox.h"
#include "tests/support/wait.h"

#include <QApplication>

#include <gmock/gmock.h>

#include <iostream>
#include <optional>

#ifdef __SANITIZE_THREAD__
#include <cstdarg>
#include <sched.h>

extern "C" int __interceptor_clone(int (*)(void*), void*, int, void*, ...);

/// Qt starts a child in the parent's memory. The thread sanitizer takes that for a fork, stops following the
/// locks of the starting thread, and reports races that are none. So the child gets memory of its own.
extern "C" int clone(int (*run)(void*), void* stack, int flags, void* argument, ...) noexcept
{
    va_list rest;
    va_start(rest, argument);
    int* const pidDescriptor = va_arg(rest, int*);
    va_end(rest);
    return __interceptor_clone(run, stack, flags & ~CLONE_VM, argument, pidDescriptor, nullptr, nullptr);
}
#endif

namespace telvo::test {
namespace {

class TSandboxPerTest : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { FSandbox.emplace(); }

    void OnTestEnd(const testing::TestInfo& test) override
    {
        PumpEvents();
        if (test.result()->Failed())
            PrintChildOutput(std::cout);
        FSandbox.reset();
    }

    std::optional<TSandbox> FSandbox;
};

} // namespace
} // namespace telvo::test

int main(int argc, char** argv)
{
    telvo::test::Supervise();
    testing::InitGoogleMock(&argc, argv);
    const telvo::test::TSandbox outsideTests;
    const QApplication application(argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new telvo::test::TSandboxPerTest);
    return RUN_ALL_TESTS();
}
