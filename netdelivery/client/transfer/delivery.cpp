#include "netdelivery/client/transfer/delivery.h"

#include "netdelivery/client/transfer/date_check.h"
#include "platform/core/file_names.h"
#include "platform/core/files.h"
#include "platform/dialup/phone_book.h"

#include <QFileInfo>
#include <QMetaEnum>

#include <array>

namespace telvo::linkdial {
namespace {

using namespace std::chrono_literals;

constexpr auto ConnectLimit = 180s;
constexpr auto RequestLimit = 60s;
constexpr auto StoreLimit = 900s;
constexpr auto FtpTimeout = 1092 * 55ms;
constexpr auto NoTimeout = 0ms;
constexpr auto StoreRetryDelay = 1s;
constexpr int StoreAttempts = 3;

constexpr std::array ClientStateNames = {"csNone",         "csStarted",      "csFinished",
                                         "csNetConnected", "csFTPConnected", "csSMTPConnected"};

DateTime ModifiedAt(const QString& path)
{
    const QDateTime time = QFileInfo(ResolvePath(path, EntryKind::File)).lastModified();
    return DateTime::FromQt(time.date(), time.time());
}

} // namespace

TDelivery::TDelivery(QStringList arguments) : FArguments(std::move(arguments)), FTimer({}, [this] { HandleTimer(); })
{
    FSmtp.SetTimeout(NoTimeout);
    FFtp.SetTimeout(NoTimeout);
    ConnectEvents();
    GoTo(xsDoStartup);
}

Result<> TDelivery::Finish()
{
    if (FOutcome.result == DeliveryResult::NotSet)
        Fail("Delivery cancelled");
    FTimer.Stop();
    FWatchDog.Stop();
    FFtp.Abort();
    FSmtp.Abort();
    // Before the results: the manager takes the modem's port back as soon as it has read them.
    FDialer.HangUp();
    FOutcome.state = TClientState::csFinished;
    return WriteClientResults(FOutcome, FReport);
}

void TDelivery::ConnectEvents()
{
    connect(&FWatchDog, &TWatchDog::Counted, this, &TDelivery::Waited);
    connect(&FWatchDog, &TWatchDog::Expired, this, [this] {
        Fail(QString("WatchDogTimeout <%1  %2>")
                 .arg(ClientStateNames.at(static_cast<std::size_t>(FOutcome.state)),
                      QMetaEnum::fromType<TTransferState>().valueToKey(FStep)));
    });

    connect(&FDialer, &TDialup::StatusChanged, this, [this](const QString& text) { emit Phase("RAS " + text); });
    connect(&FDialer, &TDialup::Connected, this, &TDelivery::NetConnected);
    connect(&FDialer, &TDialup::Failed, this, [this](const QString& reason) { Fail("RAS " + reason); });
    connect(&FDialer, &TDialup::Disconnected, this, [this] { Fail("RAS disconnected"); });

    connect(&FFtp, &TNetClient::Opened, this, [this] { emit Progress("FTP opened"); });
    connect(&FFtp, &TNetClient::Finished, this, &TDelivery::FtpFinished);
    connect(&FFtp, &TNetClient::Progressed, this, [this](qint64 bytes) {
        if (FStep == xsWaitForFTPSent)
            emit Progress(QString(" %1 %2 bytes sent").arg(RemoteName(), QString::number(bytes)));
        FWatchDog.Arm(RequestLimit);
    });

    connect(&FSmtp, &TNetClient::Logged, this, [this](const QString& line) { emit Progress("SMTP: " + line); });
    connect(&FSmtp, &TNetClient::Finished, this, &TDelivery::SmtpFinished);
    connect(&FSmtp, &TNetClient::Progressed, this, [this] { FWatchDog.Arm(RequestLimit); });
}

void TDelivery::GoTo(TTransferState step, std::chrono::milliseconds delay)
{
    // An event that comes late changes nothing.
    if (FOutcome.result != DeliveryResult::NotSet)
        return;
    FStep = step;
    FTimer.StartOnce(delay);
}

void TDelivery::Await(TTransferState step, const Result<>& started, const QString& failure)
{
    FStep = step;
    FFailure = failure;
    FWatchDog.Arm(RequestLimit);
    if (!started)
        Fail(failure, started.Message());
}

void TDelivery::Fail(const QString& statusMsg, const QString& detail)
{
    if (FOutcome.result != DeliveryResult::NotSet)
        return;
    // The server has taken the mail: whatever becomes of the connection now, a failure would have it sent again.
    if (FStep == xsDoSMTPDisconnect || FStep == xsWaitForSMTPDisconnect) {
        emit Progress(detail.isEmpty() ? statusMsg : detail);
        return Succeed();
    }
    GoTo(xsDoAbort);
    FOutcome.result = DeliveryResult::Failed;
    FOutcome.statusMsg = statusMsg;
    emit Progress(detail.isEmpty() ? statusMsg : detail);
}

void TDelivery::HandleTimer()
{
    switch (FStep) {
    case xsDoStartup:
        return Startup();
    case xsDoNetConnect:
        return NetConnect();
    case xsDoFTPLogin:
        emit Phase("FTP");
        return Await(xsWaitForFTPLogin, FFtp.StartLogin({FJob.ftp.host, FJob.ftp.userName, FJob.ftp.password}),
                     "FTP login failed");
    case xsDoFTPChgDir:
        if (FJob.ftp.remoteDir.isEmpty())
            return GoTo(xsDoFTPFileList);
        return Await(xsWaitForFTPChgDir, FFtp.StartChangeFolder(FJob.ftp.remoteDir), "FTP ChangeDir failed");
    case xsDoFTPFileList:
        FFtp.SetTimeout(FtpTimeout);
        return Await(xsWaitForFTPFileList, FFtp.StartList(), "FTP ListDir failed");
    case xsDoFTPSendFile:
        return SendFile();
    case xsDoFTPLogout:
        return Await(xsWaitForFTPLogout, FFtp.StartLogout(), "FTP logout failed");
    case xsDoSMTPConnect:
        emit Phase("SMTP");
        return Await(xsWaitForSMTPConnect, FSmtp.StartLogin({FJob.smtp.host, FJob.smtp.userId, FJob.smtp.password}),
                     "SMTP connect failed");
    case xsDoSMTPSend:
        return SendMail();
    case xsDoSMTPDisconnect:
        return Await(xsWaitForSMTPDisconnect, FSmtp.StartLogout(), "SMTP disconnect failed");
    case xsDoExit:
        return Succeed();
    case xsDoAbort:
        emit Ended();
        return;
    default:
        return;
    }
}

void TDelivery::Startup()
{
    const Result<Job> job = CheckJobFile(FArguments, FReport);
    if (!job)
        return Fail(job.Message());
    FJob = *job;
    FJobDate = Clock::WallTime();
    FWatchDog.Arm(ConnectLimit);
    GoTo(xsDoNetConnect);
}

void TDelivery::NetConnect()
{
    FStep = xsWaitForConnect;
    const TRASEntry& ras = FJob.settings.ras;
    if (FJob.settings.connectType == ConnectType::AlwaysOn) {
        emit Progress("LAN connect");
        return NetConnected();
    }
    const bool byNumber = FJob.settings.connectType == ConnectType::Number;
    if (!byNumber && ActiveDialupEntries().contains(ras.entry)) {
        emit Progress(ras.entry + " already connected");
        return NetConnected();
    }
    emit Progress(byNumber ? "Dialing " + ras.account.number : "Dialing " + ras.entry + " ...");
    if (const Result<> dialing = byNumber ? FDialer.StartDial(ras.account) : FDialer.StartDial(ras.entry); !dialing)
        Fail("RAS " + dialing.Message());
}

void TDelivery::NetConnected()
{
    FOutcome.state = TClientState::csNetConnected;
    GoTo(FJob.kind == TransferKind::Ftp ? xsDoFTPLogin : xsDoSMTPConnect);
}

QString TDelivery::RemoteName() const
{
    return FileNameOfPath(FJob.sendFiles.value(FFileIndex));
}

void TDelivery::SendFile()
{
    const QString& path = FJob.sendFiles.at(FFileIndex);
    if (FJob.settings.checkDateTime && HostFileIsCurrent(FListing, RemoteName(), ModifiedAt(path), FJobDate, FReport)) {
        emit Progress(RemoteName() + " current");
        return NextFile(FReport.filesCurrent);
    }
    // A server may be slow to take a file: that wait is the watchdog's to end.
    FFtp.SetTimeout(NoTimeout);
    if (!FFtp.StartStore(path, RemoteName()))
        return StoreFailed();
    FStep = xsWaitForFTPSent;
    FWatchDog.Arm(StoreLimit);
}

void TDelivery::StoreFailed()
{
    emit Progress(QString("%1 Store retrys left").arg(--FStoreRetries));
    if (FStoreRetries <= 0)
        return Fail("FTP Store failed");
    GoTo(xsDoFTPSendFile, StoreRetryDelay);
}

void TDelivery::NextFile(QString& list)
{
    list += RemoteName() + ' ';
    GoTo(++FFileIndex < FJob.sendFiles.size() ? xsDoFTPSendFile : xsDoFTPLogout);
}

void TDelivery::FtpFinished(const NetResult& outcome)
{
    if (!outcome && outcome.Failure().kind == NetFailure::TimedOut)
        return Fail("FTP timeout");
    // A server that was never reached did not refuse the login.
    if (!outcome && FStep == xsWaitForFTPLogin && outcome.Failure().kind == NetFailure::Connection)
        return Fail("FTP connect failed", outcome.Message());
    if (!outcome)
        return FStep == xsWaitForFTPSent ? StoreFailed() : Fail(FFailure, outcome.Message());

    switch (FStep) {
    case xsWaitForFTPLogin:
        FOutcome.state = TClientState::csFTPConnected;
        emit Progress("FTP logged in");
        return GoTo(xsDoFTPChgDir);
    case xsWaitForFTPChgDir:
        emit Progress("FTP Complete");
        return GoTo(xsDoFTPFileList);
    case xsWaitForFTPFileList:
        emit Progress("FTP DataAvail");
        FListing = FFtp.Listing();
        FStoreRetries = StoreAttempts;
        return GoTo(xsDoFTPSendFile);
    case xsWaitForFTPSent:
        emit Progress("FTP Transfer Ok");
        return NextFile(FReport.filesSent);
    case xsWaitForFTPLogout:
        emit Progress("FTP logged out");
        return GoTo(xsDoExit);
    default:
        return;
    }
}

void TDelivery::SendMail()
{
    const TSMTPEntry& mail = FJob.smtp;
    const MailMessage message{.fromAddress = mail.fromAddress,
                              .fromName = mail.fromName,
                              .recipients = SplitAddressList(mail.recipients),
                              .subject = mail.subject,
                              .body = mail.body};
    Await(xsDoSMTPSend, FSmtp.StartSend(message), "SMTP send failed");
}

void TDelivery::SmtpFinished(const NetResult& outcome)
{
    if (!outcome)
        return Fail(FFailure, outcome.Message());
    if (FStep == xsWaitForSMTPConnect) {
        emit Progress("SMTP connected");
        GoTo(xsDoSMTPSend);
    } else if (FStep == xsDoSMTPSend) {
        emit Progress("SMTP message accepted");
        GoTo(xsDoSMTPDisconnect);
    } else {
        emit Progress("SMTP disconnected");
        GoTo(xsDoExit);
    }
}

void TDelivery::Succeed()
{
    // A job file that stays does no harm, whereas a failure here would have the mail sent again.
    if (FJob.kind == TransferKind::Smtp) {
        if (const Result<> removed = RemoveFile(FJob.path); !removed)
            emit Progress(removed.Message());
    }
    FOutcome.result = DeliveryResult::Delivered;
    FOutcome.statusMsg = "Ok";
    emit Ended();
}

} // namespace telvo::linkdial
