#include "manager/services/email/email_calls.h"

#include "common/delivery/job_files.h"
#include "manager/base/core/settings.h"
#include "manager/base/core/status_log.h"
#include "manager/link/lines/lines.h"
#include "manager/services/delivery/internet_control.h"
#include "platform/core/date_text.h"
#include "platform/core/file_names.h"

#include <QRegularExpression>
#include <QScopeGuard>

#include <exception>

namespace telvo::manager {
namespace {

QString PrefixOf(int portIndex)
{
    return QString("Comm %1: ").arg(portIndex + 1);
}

QString NewJobPath()
{
    const QString stem = "Email_" + FormatDateTime(u"yyyymmddhhnnss", Clock::WallTime());
    QString path = ProgramFile(stem + ".txt");
    for (int number = 1; FileExists(path); ++number)
        path = ProgramFile(QString("%1_%2.txt").arg(stem).arg(number));
    return path;
}

TSMTPEntry JobOf(const RelayedMail& mail)
{
    const InternetSettings& internet = Settings().internet;
    return {.host = internet.smtp,
            .userId = internet.smtpId,
            .password = internet.smtpPassword,
            .recipients = RecipientsOf(mail.header),
            .subject = "Email from remote Halvern",
            .fromAddress = internet.email,
            .fromName = mail.callerKind,
            .body = QString(mail.body + '\r').replace("\r", "\r\n")};
}

} // namespace

QString RecipientsOf(const QString& header)
{
    const QString key = "TO: ";
    if (!header.startsWith(key, Qt::CaseInsensitive))
        return {};
    QString recipients = header.chopped(1).mid(key.size());
    recipients = recipients.left(recipients.indexOf(QRegularExpression(R"([\x00-\x1F])")));
    // A closing blank separates nothing.
    return recipients.replace(QRegularExpression(" (?!$)"), ",");
}

bool TdmVedaz::HandleVedaz(int portIndex)
{
    if (!IsPortIndex(portIndex)) {
        AddStatusMessage(5, "Bad port number passed to HandleVedaz!");
        return false;
    }
    FCalls.append(portIndex);
    const auto reset = qScopeGuard([this] { EndCall(); });
    AddStatusMessage(3, PrefixOf(portIndex) + "Checking to see if this is an email call...");
    return Converse(portIndex);
}

bool TdmVedaz::Converse(int portIndex)
{
    const QString prefix = PrefixOf(portIndex);
    // Those queued for delivery: a message that came incomplete or could not be queued was not processed.
    int count = 0;
    bool loggedOn = false;
    // The call is gone, and has stopped reading the line, by the time the modem hangs up.
    try {
        TEmailCall call(
            FLines.Modem(portIndex).Line(), prefix, [this] { return FAborted || IsShuttingDown(); },
            FLines.HadCarrierAtConnect(portIndex));
        loggedOn = call.Logon();
        // A call that has ended is no Modbus call either.
        if (!loggedOn && !call.HasEnded())
            return false;
        if (loggedOn) {
            AddStatusMessage(6, prefix + "Login Ok");
            if (call.Challenge())
                call.ReceiveMessages([&](const RelayedMail& mail) { count += QueueMail(prefix, mail) ? 1 : 0; });
        }
    } catch (const std::exception&) {
        FLines.HangUpModem(portIndex);
        throw;
    }
    FLines.HangUpModem(portIndex);
    if (!loggedOn)
        AddStatusMessage(1, prefix + "The call has ended.");
    else
        AddStatusMessage(3, QString("Email Call Complete, processed %1 emails.").arg(count));
    return true;
}

bool TdmVedaz::QueueMail(const QString& prefix, const RelayedMail& mail)
{
    if (!FindProgram(DeliveryClient)) {
        AddStatusMessage(1, prefix + "linkdial.exe not found, aborting.");
        return false;
    }
    AddStatusMessage(9, prefix + "Email Header: " + mail.header);
    AddStatusMessage(9, prefix + "Email Body: " + mail.body);
    const TSMTPEntry job = JobOf(mail);
    const QString path = NewJobPath();
    WriteSmtpJob(path, job).OrThrow();
    if (FDelivery.AddReport(path, "Email Report '" + path + "'")) {
        AddStatusMessage(1, prefix + "Sending email report to " + job.recipients);
        return true;
    }
    AddStatusMessage(1, prefix + "Email report to " + job.recipients +
                            " was refused by the delivery queue, and stays in '" + path + "'.");
    return false;
}

void TdmVedaz::Abort()
{
    for (const int portIndex : FCalls)
        AddStatusMessage(5, PrefixOf(portIndex) + "Aborting call...please wait...");
    FAborted = IsBusy();
}

void TdmVedaz::EndCall()
{
    const int portIndex = FCalls.takeLast();
    if (!FAborted)
        return;
    AddStatusMessage(5, PrefixOf(portIndex) + "Incoming call aborted.");
    FAborted = IsBusy();
    if (!FAborted)
        emit Aborted();
}

} // namespace telvo::manager
