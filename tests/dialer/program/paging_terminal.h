#pragma once

#include "tests/rig/line/pseudo_terminal.h"

#include <QByteArrayList>
#include <QSocketNotifier>
#include <QTimer>

namespace telvo::test {

/// A paging service that speaks TAP, and fails the test on a wrong parity bit or checksum.
class TPagingTerminal {
public:
    /// How a reply of several lines travels, such as that to the log-on: its message, the acceptance and the go-ahead.
    enum class Replies {
        InOneWrite,
        /// Each line in a write of its own, as a service that is busy between them sends them.
        LineByLine,
    };

    /// It refuses the block of that number, counted from 1, the first time it comes; 0 refuses none.
    explicit TPagingTerminal(int refusedBlock, Replies replies = Replies::InOneWrite);

    QString Path() const { return FLine.Path(); }

    /// The texts of all blocks as they came, and those of the accepted ones joined.
    QByteArrayList blocks;
    QByteArray page;

private:
    void Read();
    void TakeBlock(const QByteArray& block, const QByteArray& checksum);
    void Say(QByteArray text);
    void SayNextLine();

    rig::TPseudoTerminal FLine;
    QSocketNotifier FInput{FLine.Descriptor(), QSocketNotifier::Read};
    QByteArray FHeard;
    int FRefusedBlock;
    Replies FReplies;
    QByteArrayList FLinesToSay;
    QTimer FLinePause;
    bool FLoggedOff = false;
};

} // namespace telvo::test
