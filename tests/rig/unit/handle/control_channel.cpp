#include "tests/rig/unit/handle/control_channel.h"

#include "platform/core/result.h"
#include "tests/rig/unit/model/control_address.h"

#include <QUuid>

#include <array>
#include <cerrno>

namespace telvo::rig {

TControlChannel::TControlChannel(const QStringList& arguments)
    : FSocketName("telvo-unit-" + QUuid::createUuid().toString(QUuid::Id128)),
      FProcess("simulated_unit", arguments + QStringList{"--control", FSocketName}),
      FPath(FProcess.ReadLine()),
      FSocket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0))
{
    const ControlAddress address(FSocketName.toUtf8());
    const timeval patience{.tv_sec = std::chrono::duration_cast<std::chrono::seconds>(test::Patience).count()};
    if (::connect(FSocket.Get(), address.Get(), address.size) != 0 ||
        ::setsockopt(FSocket.Get(), SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience) != 0)
        throw Exception("The simulated unit cannot be reached: " + qt_error_string(errno));
}

QByteArray TControlChannel::Ask(const QString& command)
{
    const std::scoped_lock lock(FMutex);
    const auto failure = [&](const QString& reason) {
        return Exception("Simulated unit, \"" + command.left(80) + "\": " + reason);
    };
    if (!SendAll(FSocket.Get(), command.toUtf8() + '\n'))
        throw failure("it has ended");
    QByteArray answer;
    while (!answer.endsWith('\n')) {
        std::array<char, 16384> block;
        const ssize_t count = TEMP_FAILURE_RETRY(::read(FSocket.Get(), block.data(), block.size()));
        if (count <= 0)
            throw failure("no answer");
        answer.append(block.data(), count);
    }
    if (!answer.startsWith("ok"))
        throw failure(answer.trimmed());
    return answer.mid(2).trimmed();
}

} // namespace telvo::rig
