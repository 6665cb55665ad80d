#pragma once

#include "manager/services/email/callers.h"
#include "platform/core/clock.h"
#include "platform/serial/serial_line.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QSocketNotifier>
#include <QString>

#include <functional>
#include <optional>

namespace telvo::manager {

/// As it came over the line, with CR at the end of its lines.
struct RelayedMail {
    QString callerKind;
    QString header;
    QString body;
};

/// The conversation with one caller, on a connected line that nobody else reads. Every step pumps messages, and ends
/// early once `isAborted` holds, or once the call has ended.
class TEmailCall {
public:
    using MailHandler = std::function<void(const RelayedMail&)>;

    /// `prefix` begins its log lines. `hadCarrier`: the modem had the call's carrier when it connected, so that the
    /// call has ended when the line's carrier is gone.
    TEmailCall(TSerialLine& line, QString prefix, std::function<bool()> isAborted, bool hadCarrier = false);

    /// The call's carrier has gone: nothing more can be said on it.
    bool HasEnded();

    /// False for a caller that is no e-mail caller.
    bool Logon();
    bool Challenge();
    /// Hands over each mail once the next begins or the caller says that it is done. Returns how many began, less
    /// one that a broken block spoilt.
    int ReceiveMessages(const MailHandler& take);

private:
    const CallerKind* PromptForLogon(const std::vector<CallerKind>& kinds);
    /// The index of the first of these texts to arrive.
    std::optional<qsizetype> WaitForAny(const QByteArrayList& texts, std::chrono::milliseconds timeout);
    void PassOn(const RelayedMail& mail, const MailHandler& take) const;
    bool ReceiveBlock(char start, QString& target);
    /// False when the block does not end.
    bool ReadBlockText(QByteArray& text, qint64& checksum);
    /// Up to the first character that is none, which is used up.
    QByteArray ReadDigits();

    std::optional<char> ReadChar();
    std::optional<char> NextByte(Instant deadline);
    void TakeInput();
    void Send(const QByteArray& bytes);
    void SendAck();
    void SendNak();
    void Log(int level, const QString& text) const;
    /// For a call that stops before the caller said it was done.
    void SayIfEnded();
    bool IsStopped() { return FIsAborted() || HasEnded(); }
    void PumpUntilStopped(const std::function<bool()>& done, std::chrono::milliseconds timeout);

    TSerialLine& FLine;
    const QString FPrefix;
    const std::function<bool()> FIsAborted;
    const bool FWatchesCarrier;
    bool FEnded = false;
    QSocketNotifier FNotifier;
    QByteArray FInput;
    qsizetype FReceived = 0;
    QString FCallerKind;
};

} // namespace telvo::manager
