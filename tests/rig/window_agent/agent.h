#pragma once

#include <QIODevice>
#include <QObject>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace telvo::agent {

/// Names the folder in which each driven program listens, on a socket called `<program>.<pid>`.
inline constexpr char FolderVariable[] = "TELVO_DRIVER_FOLDER";

/// Writes a request or a reply as one frame: its bytes, counted. A reader takes a frame only once it is whole, so that
/// nothing in it, such as a picture, is ever decoded from the part that has arrived.
void WriteFrame(QIODevice& device, const QVariantMap& message);
/// The next whole frame, else nothing yet.
std::optional<QVariantMap> ReadFrame(QIODevice& device);

/// Whether an operation does something, rather than only reads.
bool IsAction(const QString& operation);

/// Carries out a driver's requests on the windows of this process.
///
/// A request has an `operation`, the `path` of a widget and `arguments`. The reply has a `value`, or else `notReady` or
/// `error` with the reason. While it lives the agent records message boxes and beeps.
class TAgent : public QObject {
public:
    explicit TAgent(QObject* parent = nullptr);
    ~TAgent() override;

    QVariantMap Serve(const QVariantMap& request);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QVariant Perform(const QString& operation, const QStringList& path, const QVariantList& arguments);

    QStringList FMessages;
};

} // namespace telvo::agent
