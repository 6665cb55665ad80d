#pragma once

#include <QByteArray>

#include <deque>
#include <vector>

namespace telvo::rig {

/// A unit's call to hand over e-mail, and what it does wrong.
struct MailCall {
    struct Mail {
        QByteArray header;
        /// Left out when empty.
        QByteArray body;
    };

    std::vector<Mail> mails;
    QByteArray login = "telvo7000";
    QByteArray password = "wetwell";
    bool wrongAnswer = false;
    /// So many transmissions of a body bear a wrong checksum.
    int badChecksums = 0;
    bool withoutEot = false;
};

/// The caller's side of the conversation.
class TMailCaller {
public:
    explicit TMailCaller(MailCall call);

    /// Takes what the manager sent, and returns the reply.
    QByteArray Hear(const QByteArray& bytes);
    bool IsDone() const { return FStage == Stage::Done; }

private:
    enum class Stage { Logon, Challenge, Verdict, Blocks, Done };

    QByteArray HearByte(char byte);
    QByteArray AnswerChallenge() const;
    QByteArray NextBlock();

    MailCall FCall;
    Stage FStage = Stage::Logon;
    QByteArray FHeard;
    /// From the first to the last control character; the one in front awaits its acknowledgement.
    std::deque<QByteArray> FBlocks;
};

} // namespace telvo::rig
