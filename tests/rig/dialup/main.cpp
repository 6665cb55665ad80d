// Stands in for "pppd call <entry> ...": it takes the entry's port, dials its modem, and holds the call until it is
// told to end or the carrier goes. No PPP is spoken. Its log lines, exit codes and process id file are pppd's.
// The folders "peers" and "run" lie beside the name that it was started by.

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QThread>

#include <csignal>
#include <fcntl.h>
#include <iostream>
#include <poll.h>
#include <sys/file.h>
#include <sys/signalfd.h>
#include <termios.h>
#include <unistd.h>

namespace {

enum Exit {
    Going = 0,
    BadOption = 2,
    Terminated = 5,
    PortLocked = 6,
    OpenFailed = 7,
    ConnectFailed = 8,
    HungUp = 16,
    LoginRefused = 19
};

constexpr int ReplyLimitMs = 90'000;
constexpr unsigned long DtrLowMs = 200;

using Options = QMap<QString, QString>;

QStringList WordsOf(const QString& path)
{
    static const QRegularExpression word(R"re("((?:\\.|[^"\\])*)"|(\S+))re");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {"unreadable"};
    QStringList words;
    for (const auto& match : word.globalMatch(QString::fromUtf8(file.readAll())))
        words += match.captured(1).replace(QRegularExpression(R"(\\(.))"), "\\1") + match.captured(2);
    return words;
}

bool Parse(QStringList words, const QDir& home, Options& options)
{
    while (!words.isEmpty()) {
        const QString word = words.takeFirst();
        if (word.startsWith("/dev/"))
            options["device"] = word;
        else if (QStringList{"nodetach", "nopersist", "noauth"}.contains(word))
            options[word] = {};
        else if (words.isEmpty())
            return false;
        else if (word == "call" || word == "file")
            words = WordsOf(word == "call" ? home.filePath("peers/" + words[0]) : words[0]) + words.mid(1);
        else if (QStringList{"connect", "user", "password", "logfd", "ipparam"}.contains(word))
            options[word] = words.takeFirst();
        else
            return false;
    }
    return options.contains("device") && options.contains("nodetach");
}

class TCall {
public:
    explicit TCall(const QString& device) : FLine(::open(qPrintable(device), O_RDWR | O_NOCTTY))
    {
        sigset_t ending;
        sigemptyset(&ending);
        sigaddset(&ending, SIGTERM);
        sigprocmask(SIG_BLOCK, &ending, nullptr);
        FSignals = signalfd(-1, &ending, 0);
    }

    Exit Dial(const QString& script)
    {
        if (FLine < 0)
            return OpenFailed;
        if (::flock(FLine, LOCK_EX | LOCK_NB) != 0)
            return PortLocked;
        FOwnsLine = true;
        SetSpeed(B38400);
        ::tcflush(FLine, TCIFLUSH);
        const Exit reset = Chat("ATZ\r", "OK", ReplyLimitMs);
        const QString dial = QRegularExpression("ATDT[^' ]+").match(script).captured();
        return reset != Going ? reset : Chat(dial.toLatin1() + '\r', "CONNECT", ReplyLimitMs);
    }

    Exit Hold() { return Chat({}, "NO CARRIER", -1) == Terminated ? Terminated : HungUp; }

    void HangUp()
    {
        if (!FOwnsLine)
            return;
        SetSpeed(B0);
        QThread::msleep(DtrLowMs);
    }

private:
    void SetSpeed(speed_t speed) const
    {
        termios mode{};
        ::tcgetattr(FLine, &mode);
        ::cfmakeraw(&mode);
        ::cfsetspeed(&mode, speed);
        ::tcsetattr(FLine, TCSANOW, &mode);
    }

    Exit Chat(const QByteArray& command, const QByteArray& expected, int limitMs) const
    {
        static const QRegularExpression failure("BUSY|NO CARRIER|NO DIALTONE|ERROR");
        if (::write(FLine, command.data(), command.size()) != command.size())
            return ConnectFailed;
        QByteArray heard;
        while (!heard.contains(expected)) {
            pollfd watched[] = {{FSignals, POLLIN}, {FLine, POLLIN}};
            const int ready = ::poll(watched, 2, limitMs);
            char byte = 0;
            if (watched[0].revents != 0)
                return Terminated;
            if (ready <= 0 || ::read(FLine, &byte, 1) != 1 || QString::fromLatin1(heard).contains(failure))
                return ConnectFailed;
            heard += byte;
        }
        return Going;
    }

    int FLine;
    int FSignals = -1;
    bool FOwnsLine = false;
};

Exit RunLink(TCall& call, const Options& options, const QDir& home)
{
    std::cout << "Serial connection established." << std::endl;
    if (options.contains("user")) {
        if (WordsOf(home.filePath("account")) != QStringList{options["user"], options["password"]})
            return LoginRefused;
        std::cout << "PAP authentication succeeded" << std::endl;
    }
    QFile idFile(home.filePath(QString("run/ppp%1.pid").arg(::getpid())));
    idFile.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    idFile.write(QByteArray::number(::getpid()) + '\n');
    std::cout << "local  IP address 10.64.0.2\nremote IP address 10.64.0.1" << std::endl;
    const Exit end = call.Hold();
    idFile.remove();
    return end;
}

} // namespace

int main(int argc, char** argv)
{
    const QDir home = QFileInfo(argv[0]).dir();
    Options options;
    if (!Parse(QStringList(argv + 1, argv + argc), home, options))
        return BadOption;
    TCall call(options["device"]);
    Exit end = call.Dial(options["connect"]);
    if (end == Going)
        end = RunLink(call, options, home);
    call.HangUp();
    return end;
}
