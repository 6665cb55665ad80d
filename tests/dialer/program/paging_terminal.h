#pragma once

#include "tests/rig/line/pseudo_terminal.h"

#include <QByteArrayList>
#include <QSocketNotifier>

namespace telvo::test {

/// A paging service that speaks TAP, and fails the test on a wrong parity bit or checksum.
class TPagingTerminal {
public:
    /// It refuses the block of that number, counted from 1, the first time it comes.
    explicit TPagingTerminal(int refusedBlock);

    QString Path() const { return FLine.Path(); }

    /// The texts of all blocks as they came, and those of the accepted ones joined.
    QByteArrayList blocks;
    QByteArray page;

private:
    void Read();
    void TakeBlock(const QByteArray& block, const QByteArray& checksum);
    void Say(QByteArray text);

    rig::TPseudoTerminal FLine;
    QSocketNotifier FInput{FLine.Descriptor(), QSocketNotifier::Read};
    QByteArray FHeard;
    int FRefusedBlock;
    bool FLoggedOff = false;
};

} // namespace telvo::test
