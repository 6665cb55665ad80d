#pragma once

#include "netdelivery/client/transfer/job.h"
#include "netdelivery/client/transfer/watchdog.h"
#include "platform/net/ftp_client.h"
#include "platform/net/smtp_client.h"

#include <QObject>

namespace telvo::linkdial {

/// Carries one job from its check to its results. A `Do` step starts something, and a `WaitFor` step lasts until
/// that has finished.
class TDelivery : public QObject {
    Q_OBJECT

public:
    enum TTransferState {
        xsNone,
        xsDoStartup,
        xsDoNetConnect,
        xsWaitForConnect,
        xsDoFTPLogin,
        xsWaitForFTPLogin,
        xsDoFTPChgDir,
        xsWaitForFTPChgDir,
        xsDoFTPFileList,
        xsWaitForFTPFileList,
        xsDoFTPSendFile,
        xsWaitForFTPSent,
        xsDoFTPLogout,
        xsWaitForFTPLogout,
        xsFTPClosed,
        xsDoSMTPConnect,
        xsWaitForSMTPConnect,
        xsDoSMTPSend,
        xsDoSMTPDisconnect,
        xsWaitForSMTPDisconnect,
        xsDoExit,
        xsDoAbort
    };
    Q_ENUM(TTransferState)

    /// Begins once events are served. `arguments` are the program's, without its name.
    explicit TDelivery(QStringList arguments);

    /// Drops what is still running, hangs up its own dial and writes the results. Call it once, after `Ended` or
    /// to cancel.
    Result<> Finish();
    bool IsDelivered() const { return FOutcome.result == DeliveryResult::Delivered; }

signals:
    void Progress(const QString& text);
    void Phase(const QString& text);
    void Waited(int seconds);
    void Ended();

private:
    void ConnectEvents();
    void GoTo(TTransferState step, std::chrono::milliseconds delay = {});
    void Await(TTransferState step, const Result<>& started, const QString& failure);
    void Fail(const QString& statusMsg, const QString& detail = {});
    void HandleTimer();

    void Startup();
    void NetConnect();
    void NetConnected();
    void SendFile();
    void StoreFailed();
    void NextFile(QString& list);
    void FtpFinished(const NetResult& outcome);
    void SendMail();
    void SmtpFinished(const NetResult& outcome);
    void Succeed();
    QString RemoteName() const;

    QStringList FArguments;
    Job FJob;
    DateTime FJobDate;
    TTransferState FStep = xsNone;
    /// What to report when the awaited request fails.
    QString FFailure;
    DeliveryOutcome FOutcome{.state = TClientState::csStarted};
    UploadReport FReport;
    QStringList FListing;
    qsizetype FFileIndex = 0;
    int FStoreRetries = 0;

    Timer FTimer;
    TWatchDog FWatchDog;
    TDialup FDialer;
    TFtpClient FFtp{FtpMode::Active};
    TSmtpClient FSmtp;
};

} // namespace telvo::linkdial
