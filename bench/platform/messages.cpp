#include "bench/support/benchmark.h"
#include "platform/core/file_descriptor.h"
#include "platform/messages/message_window.h"
#include "tests/rig/message_peer/peer.h"
#include "tests/support/process.h"

#include <array>
#include <sys/socket.h>
#include <sys/wait.h>

namespace telvo::bench {
namespace {

constexpr int MessageCount = 100'000;
constexpr int Runs = 5;

/// One write and one read of a message's size for each message, then one byte back.
double RawSocketSeconds()
{
    std::array<int, 2> ends{};
    Require(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends.data()) == 0, "a socket pair opens");
    const TFileDescriptor writer(ends[0]);
    TFileDescriptor reader(ends[1]);
    std::array<char, 24> frame{};

    const pid_t child = ::fork();
    if (child == 0) {
        for (int i = 0; i < MessageCount; ++i) {
            if (::recv(reader.Get(), frame.data(), frame.size(), MSG_WAITALL) <= 0)
                ::_exit(1);
        }
        ::send(reader.Get(), frame.data(), 1, 0);
        ::_exit(0);
    }
    Require(child > 0, "the reader starts");
    reader.Reset();

    const TStopwatch watch;
    for (int i = 0; i < MessageCount; ++i)
        ::send(writer.Get(), frame.data(), frame.size(), MSG_NOSIGNAL);
    Require(::recv(writer.Get(), frame.data(), 1, 0) == 1, "the reader got every frame");
    const double seconds = watch.Seconds();
    ::waitpid(child, nullptr, 0);
    return seconds;
}

/// Until the other process's handler has seen every message.
double PostSeconds(WindowHandle window)
{
    const MessageNumber counted = RegisteredMessage("Counted");
    return SecondsFor([&] {
        for (int i = 0; i < MessageCount; ++i)
            PostTo(window, {counted, i});
        Require(SendTo(window, {peer::Tally}) == MessageCount, "every message arrives in order");
    });
}

} // namespace

TELVO_BENCHMARK(Messages)
{
    test::TProcess process("message_peer");
    const WindowHandle window = process.ReadLine().toInt();
    double raw = std::numeric_limits<double>::max();
    double posted = raw;
    for (int run = 0; run < Runs; ++run) {
        raw = std::min(raw, RawSocketSeconds());
        posted = std::min(posted, PostSeconds(window));
    }
    Report("post_rate", MessageCount / posted, "messages/s");
    Report("post_vs_raw_socket", raw / posted, "ratio");
}

} // namespace telvo::bench
