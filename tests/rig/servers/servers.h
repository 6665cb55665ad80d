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
    enum class Reach {
        EveryConnection,
        /// The next connection alone, whichever fault strikes the others: so a client's second try goes through.
        NextConnection,
    };

    explicit TMailServer(const QString& user = {}, const QString& password = {});

    void SetFault(Fault fault, Reach reach = Reach::EveryConnection);
    /// Refuses this one recipient, as a server without such a mailbox does, and takes the others; empty refuses none.
    void RefuseRecipient(const QString& address);
    std::vector<ReceivedMail> Mails() const;

private:
    TMailServer(const QString& mailbox, const QStringList& account);

    QString FMailbox;
};

/// pyftpdlib, serving the folder `root`, which it creates; a relative one lies in the program folder.
class TFtpServer : public TPeerServer {
public:
    /// `Stall` never answers STOR or RETR; a `Silent` server answers nothing at all. `StorageFull` takes a stored
    /// file's data and then answers 552, as a full disk does, and keeps nothing of it.
    enum class Fault { None, RefusePassive, RefuseActive, RefuseStore, DieInTransfer, Stall, Silent, StorageFull };

    TFtpServer(const QString& root, const QString& user, const QString& password);

    void SetFault(Fault fault);
    /// LIST sends these lines in place of the folder's own listing, each ended by CR LF; none sends the folder's again.
    /// So a test can show files of any date and in any layout: "-rw-r--r-- 1 ftp ftp 120 Mar  5 14:07 a.gif".
    void ServeListing(const QStringList& lines);
    /// The command lines received so far.
    QStringList Commands() const;

private:
    TFtpServer(const QString& log, const QStringList& arguments);

    QString FLog;
};

} // namespace telvo::rig
