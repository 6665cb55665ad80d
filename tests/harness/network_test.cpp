#include "tests/support/network.h"

#include "tests/support/process.h"

#include <gtest/gtest.h>

namespace telvo::test {
namespace {

TEST(Network, AServerCanTakeAFreePort)
{
    const int port = FreeTcpPort();
    TProcess server("/usr/bin/python3", {"-m", "http.server", "--bind", "127.0.0.1", QString::number(port)});
    WaitForTcpPort(port);
    EXPECT_TRUE(server.IsRunning());
}

} // namespace
} // namespace telvo::test
