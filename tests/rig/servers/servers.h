#pragma once

#include "tests/support/process.h"

#include <QStringList>

#include <vector>

namespace telvo::rig {

/// An independent server in Python, on a free port of this computer.
class TPeerServer {
public:
    /// "127.0.0.1:port".
    QString Host() const { return FHost; }
    test::TProcess& Process() { return FProcess; }

protected:
    TPeerServer(const QString& script, const QStringList& arguments);

private:
    test::TProcess FProcess;
    QString FHost;
};

struct ReceivedMail {
    /// Of the envelope.
    QString from;
    QStringList to;
    /// Decoded; the body's lines end in LF.
    QString fromName;
    QString subject;
    QString body;
    QString raw;
};

/// aiosmtpd. With a user name it demands that login, by the LOGIN method.
class TMailServer : public TPeerServer {
public:
    /// `HangUp` and `Stall` strike at the end of the message; a `Silent` server never greets; `StallAtQuit` takes the
    /// message and then never answers QUIT.
    enum class Fault { None, RefuseRecipient, RefuseData, HangUp, Stall, Silent, StallAtQuit };

    explicit TMailServer(const QString& user = {}, const QString& password = {});

    void SetFault(Fault fault);
    std::vector<ReceivedMail> Mails() const;

private:
    TMailServer(const QString& mailbox, const QStringList& account);

    QString FMailbox;
};

/// pyftpdlib, serving the folder `root`, which it creates; a relative one lies in the program folder.
class TFtpServer : public TPeerServer {
public:
    /// `Stall` never answers STOR or RETR; a `Silent` server answers nothing at all.
    enum class Fault { None, RefusePassive, RefuseActive, RefuseStore, DieInTransfer, Stall, Silent };

    TFtpServer(const QString& root, const QString& user, const QString& password);

    void SetFault(Fault fault);
    /// The command lines received so far.
    QStringList Commands() const;

private:
    TFtpServer(const QString& log, const QStringList& arguments);

    QString FLog;
};

} // namespace telvo::rig
