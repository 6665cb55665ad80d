#include "tests/rig/unit/model/mail_call.h"

#include <utility>

namespace telvo::rig {
namespace {

enum Control : char { Soh = 1, Stx = 2, Etx = 3, Eot = 4, Ack = 6, Nak = 21 };

constexpr int ChallengeSize = 10;

} // namespace

TMailCaller::TMailCaller(MailCall call) : FCall(std::move(call))
{
    for (const MailCall::Mail& mail : FCall.mails) {
        FBlocks.push_back(QByteArray(1, Soh).append(mail.header).append(Etx));
        if (!mail.body.isEmpty())
            FBlocks.push_back(QByteArray(1, Stx).append(mail.body).append(Etx));
    }
}

QByteArray TMailCaller::Hear(const QByteArray& bytes)
{
    QByteArray reply;
    for (const char byte : bytes)
        reply += HearByte(byte);
    return reply;
}

QByteArray TMailCaller::HearByte(char byte)
{
    FHeard += byte;
    if (FHeard.endsWith("login:")) {
        FStage = Stage::Logon;
        return FCall.login + '\r';
    }
    if (FStage == Stage::Logon && FHeard.endsWith("password:")) {
        FStage = Stage::Challenge;
        FHeard.clear();
        return FCall.password + '\r';
    }
    if (FStage == Stage::Challenge && FHeard.size() == ChallengeSize) {
        FStage = Stage::Verdict;
        return AnswerChallenge() + '\r';
    }
    if (FStage == Stage::Verdict && byte == Ack) {
        FStage = Stage::Blocks;
        return NextBlock();
    }
    if (FStage == Stage::Blocks && (byte == Ack || byte == Nak)) {
        if (byte == Ack)
            FBlocks.pop_front();
        return NextBlock();
    }
    return {};
}

QByteArray TMailCaller::AnswerChallenge() const
{
    QByteArray digits = FHeard;
    for (int round = 0; round < 2; ++round) {
        const QByteArray twice = digits + digits;
        for (int at = 0; at < ChallengeSize; ++at)
            digits[at] = static_cast<char>('0' + ((twice[at] & 15) * 7 + (twice[at + 3] & 15) * 2 + at) % 10);
    }
    if (FCall.wrongAnswer)
        digits.back() ^= 1;
    return digits;
}

QByteArray TMailCaller::NextBlock()
{
    if (FBlocks.empty()) {
        FStage = Stage::Done;
        return FCall.withoutEot ? QByteArray() : QByteArray(1, Eot);
    }
    const QByteArray& block = FBlocks.front();
    int sum = block.startsWith(Stx) && FCall.badChecksums-- > 0 ? 1 : 0;
    for (const unsigned char byte : block)
        sum += byte == '\r' ? 0 : byte;
    return block + QByteArray::number(sum) + '\r';
}

} // namespace telvo::rig
