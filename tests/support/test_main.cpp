#include "tests/support/process.h"
#include "tests/support/sandbox.h"
#include "tests/support/wait.h"

#include <QApplication>

#include <gmock/gmock.h>

#include <iostream>
#include <optional>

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
