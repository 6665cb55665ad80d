#include "platform/dialup/dialup.h"

#include "platform/dialup/phone_book.h"
#include "platform/messages/pump.h"

#include <QCoreApplication>
#include <QPointer>
#include <QRegularExpression>

#include <array>
#include <map>

namespace telvo {
namespace {

using namespace std::chrono_literals;

constexpr auto DialLimit = 4min;
constexpr auto HangUpLimit = 15s;

struct Stage {
    const char* logText;
    const char* status;
};

constexpr std::array Stages = {Stage{"", "Dialing"}, Stage{"Serial connection established", "Modem connected"},
                               Stage{"authentication succeeded", "Authenticated"},
                               Stage{"remote IP address", "Connected"}};

QString ExitText(int exitCode)
{
    static const std::map<int, QString> texts = {{2, "The phone book entry is not valid"},
                                                 {3, "This user may not dial"},
                                                 {4, "The system has no PPP support"},
                                                 {6, "The port is in use"},
                                                 {7, "The port could not be opened"},
                                                 {8, "The modem could not connect"},
                                                 {10, "PPP negotiation failed"},
                                                 {15, "The remote computer does not respond"},
                                                 {16, "The modem hung up"},
                                                 {19, "The user name or password was refused"}};
    const auto known = texts.find(exitCode);
    return known != texts.end() ? known->second : QString("pppd ended with code %1").arg(exitCode);
}

/// One word of a pppd options file.
QString Quoted(QString word)
{
    return '"' + word.replace('\\', "\\\\").replace('"', "\\\"") + '"';
}

QByteArray OptionsFor(const DialupAccount& account, const QString& digits)
{
    const QString script = "/usr/sbin/chat -t 90 ABORT BUSY ABORT 'NO CARRIER' ABORT 'NO DIALTONE' ABORT ERROR "
                           "'' ATZ OK 'ATDT" +
                           digits + "' CONNECT '\\c'";
    return QString("connect %1\nuser %2\npassword %3\n")
        .arg(Quoted(script), Quoted(account.userName), Quoted(account.password))
        .toUtf8();
}

} // namespace

TDialup::TDialup(QObject* parent) : QObject(parent), FDeadline({}, [this] { GiveUp(); }) {}

TDialup::~TDialup()
{
    if (!FChild)
        return;
    // It gets the time to close the link in good order.
    FChild->disconnect(this);
    FChild->setParent(QCoreApplication::instance());
    connect(FChild, &TChildProcess::Ended, FChild, &QObject::deleteLater);
    FChild->Terminate();
}

Result<> TDialup::StartDial(const QString& entry)
{
    const Result<QStringList> entries = PhoneBookEntries();
    if (!entries)
        return entries.Failure();
    if (!entries->contains(entry))
        return Error{QString("The phone book has no entry \"%1\"").arg(entry)};
    return Launch(entry, {});
}

Result<> TDialup::StartDial(const DialupAccount& account)
{
    // The number ends up in a shell command.
    const QString digits = QString(account.number).remove(QRegularExpression("[ ()./-]"));
    if (!digits.contains(QRegularExpression(R"(\A[0-9*#,+WwTtPp]+\z)")))
        return Error{"The phone number is not valid"};
    if ((account.userName + account.password).contains(QRegularExpression(R"([\x00-\x1F])")))
        return Error{"The user name or password is not valid"};

    // In a private file, because every user can read a command line.
    auto file = std::make_unique<QTemporaryFile>();
    if (!file->open() || file->write(OptionsFor(account, digits)) < 0 || !file->flush())
        return Error{"Cannot write the dialling options: " + file->errorString()};
    Result<> launched = Launch(ReadDialupSettings().numberEntry, {"file", file->fileName()});
    if (launched)
        FAccountFile = std::move(file);
    return launched;
}

Result<> TDialup::Dial(const QString& entry)
{
    if (Result<> started = StartDial(entry); !started)
        return started;
    const QPointer<TDialup> self(this);
    PumpUntil([&] { return !self || FState != DialupState::Dialing; }, Forever);
    if (self && FState == DialupState::Connected)
        return {};
    return Error{self && !FLastError.isEmpty() ? FLastError : "The connection was closed"};
}

void TDialup::HangUp()
{
    if (!FChild)
        return;
    if (std::exchange(FState, DialupState::HangingUp) != DialupState::HangingUp) {
        FChild->Terminate();
        FDeadline.StartOnce(HangUpLimit);
    }
    const QPointer<TDialup> self(this);
    PumpUntil([&] { return !self || FState != DialupState::HangingUp; }, Forever, {.input = OperatorInput::Held});
}

Result<> TDialup::Launch(const QString& entry, const QStringList& options)
{
    if (FChild)
        return Error{"The connection is already in use"};
    if (Result<> available = CheckDialupAvailable(); !available)
        return available;

    // Whatever the entry says, pppd stays our child, logs to us and ends with the link.
    const QStringList ours = {"nodetach",  "logfd",   "1",
                              "nopersist", "ipparam", DialupOwnerMark(QCoreApplication::applicationPid())};
    auto child = std::make_unique<TChildProcess>(this);
    const Command command{.program = ReadDialupSettings().program,
                          .arguments = QStringList{"call", entry} + options + ours};
    if (Result<> started = child->Start(command); !started)
        return started;
    FChild = child.release();
    connect(FChild, &TChildProcess::OutputArrived, this, &TDialup::FollowLog, Qt::QueuedConnection);
    connect(FChild, &TChildProcess::Ended, this, &TDialup::Ended, Qt::QueuedConnection);
    FState = DialupState::Dialing;
    FStagesPassed = 0;
    FLastError.clear();
    FDeadline.StartOnce(DialLimit);
    QMetaObject::invokeMethod(this, &TDialup::FollowLog, Qt::QueuedConnection);
    return {};
}

void TDialup::FollowLog()
{
    const QPointer<TDialup> self(this);
    for (std::size_t stage = 0; stage < Stages.size() && self && FState == DialupState::Dialing; ++stage) {
        if (stage < FStagesPassed || !FChild->Output().contains(Stages.at(stage).logText))
            continue;
        FStagesPassed = stage + 1;
        emit StatusChanged(Stages.at(stage).status);
    }
    if (self && FState == DialupState::Dialing && FStagesPassed == Stages.size()) {
        FState = DialupState::Connected;
        FDeadline.Stop();
        FAccountFile.reset();
        emit Connected();
    }
}

void TDialup::GiveUp()
{
    if (FState == DialupState::Dialing && FLastError.isEmpty()) {
        FLastError = "The connection did not come up in time";
        FChild->Terminate();
        FDeadline.StartOnce(HangUpLimit);
    } else {
        FChild->Kill();
    }
}

void TDialup::Ended(int exitCode)
{
    std::exchange(FChild, nullptr)->deleteLater();
    FAccountFile.reset();
    FDeadline.Stop();
    const DialupState before = std::exchange(FState, DialupState::Down);
    if (before == DialupState::Connected) {
        emit Disconnected();
    } else if (before == DialupState::Dialing) {
        if (FLastError.isEmpty())
            FLastError = ExitText(exitCode);
        emit Failed(QString(FLastError));
    }
}

} // namespace telvo
