#include "tests/dialer/program/paging_terminal.h"

#include <gtest/gtest.h>

#include <bitset>

namespace telvo::test {
namespace {

/// Between the lines of a reply that travel one by one.
constexpr std::chrono::milliseconds LinePause{100};

bool IsOdd(char byte)
{
    return std::bitset<8>(byte).count() % 2 == 1;
}

} // namespace

TPagingTerminal::TPagingTerminal(int refusedBlock, Replies replies) : FRefusedBlock(refusedBlock), FReplies(replies)
{
    QObject::connect(&FInput, &QSocketNotifier::activated, [this] { Read(); });
    FLinePause.setSingleShot(true);
    QObject::connect(&FLinePause, &QTimer::timeout, [this] { SayNextLine(); });
}

void TPagingTerminal::Read()
{
    for (const char byte : FLine.ReadAvailable()) {
        // The modem's escape sequence follows, which is no part of the protocol.
        if (FLoggedOff)
            return;
        EXPECT_FALSE(IsOdd(byte)) << "parity of " << int{byte};
        FHeard += static_cast<char>(byte & 0x7F);
        const qsizetype end = std::max(FHeard.indexOf('\x03'), FHeard.indexOf('\x1F'));
        if (FHeard == "\r") {
            Say("ID=");
        } else if (FHeard == "\033PG1\r") {
            Say("110 1.8\r\006\r\033[p\r");
        } else if (FHeard == "\004\r") {
            Say("\033\004\r");
            FLoggedOff = true;
        } else if (FHeard.startsWith('\x02') && end > 0 && FHeard.size() == end + 5) {
            TakeBlock(FHeard.left(end + 1), FHeard.mid(end + 1));
        }
    }
}

void TPagingTerminal::TakeBlock(const QByteArray& block, const QByteArray& checksum)
{
    int sum = 0;
    for (const char byte : block)
        sum += byte;
    EXPECT_EQ((checksum[0] - 48) * 256 + (checksum[1] - 48) * 16 + checksum[2] - 48, sum % 4096);
    blocks += block.mid(1).chopped(1);
    if (blocks.size() == FRefusedBlock)
        return Say("\025\r");
    page += blocks.last();
    Say("\006\r");
}

void TPagingTerminal::Say(QByteArray text)
{
    FHeard.clear();
    for (char& byte : text)
        byte = static_cast<char>(IsOdd(byte) ? byte | 0x80 : byte);
    if (FReplies == Replies::InOneWrite) {
        FLine.Write(text);
        return;
    }
    FLinesToSay.clear();
    for (qsizetype start = 0; start < text.size();) {
        const qsizetype end = text.indexOf('\r', start);
        const qsizetype next = end < 0 ? text.size() : end + 1;
        FLinesToSay << text.sliced(start, next - start);
        start = next;
    }
    SayNextLine();
}

void TPagingTerminal::SayNextLine()
{
    if (FLinesToSay.isEmpty())
        return;
    FLine.Write(FLinesToSay.takeFirst());
    // Apart enough for the modem to pass each on by itself.
    FLinePause.start(LinePause);
}

} // namespace telvo::test
