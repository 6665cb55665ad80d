#pragma once

namespace telvo::test {

/// A TCP port of 127.0.0.1 for a server that the test starts, or for one that is meant not to answer. No other test is
/// given it while this process lives.
int FreeTcpPort();

/// Waits until a server accepts connections on that port, which costs it one connection. Throws when none does.
void WaitForTcpPort(int port);

} // namespace telvo::test
