#include "platform/dialup/phone_book.h"

#include "platform/core/ini_file.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <csignal>

namespace telvo {
namespace {

QByteArray ContentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// The word after `option` on a process's command line; empty when the process has ended.
QString OptionOf(int processId, const QString& option)
{
    const QStringList words =
        QFile::decodeName(ContentOf(QString("/proc/%1/cmdline").arg(processId)).replace('\0', '\n')).split('\n');
    const qsizetype at = words.indexOf(option);
    return at < 0 ? QString() : words.value(at + 1);
}

} // namespace

DialupSettings ReadDialupSettings()
{
    const TIniDocument ini = ReadIni(SettingsPath());
    const QString name = ini.ReadString("Dialup", "Program", "pppd");
    const QString onPath = QStandardPaths::findExecutable(name);
    // An ordinary user's PATH lacks the system's programs.
    return {.program = onPath.isEmpty() ? QStandardPaths::findExecutable(name, {"/usr/sbin"}) : onPath,
            .peersFolder = ini.ReadString("Dialup", "PeersFolder", "/etc/ppp/peers"),
            .runFolder = ini.ReadString("Dialup", "RunFolder", "/run"),
            .numberEntry = ini.ReadString("Dialup", "NumberEntry", "telvo-number")};
}

Result<> CheckDialupAvailable()
{
    if (ReadDialupSettings().program.isEmpty())
        return Error{"pppd is not installed, or this user may not run it"};
    return {};
}

Result<QStringList> PhoneBookEntries()
{
    if (const Result<> available = CheckDialupAvailable(); !available)
        return available.Failure();
    const DialupSettings settings = ReadDialupSettings();
    const QDir peers(settings.peersFolder);
    if (!peers.isReadable())
        return Error{"Cannot read the phone book " + settings.peersFolder};
    QStringList entries = peers.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    entries.removeIf([&](const QString& name) { return name.endsWith('~') || name == settings.numberEntry; });
    return entries;
}

QStringList ActiveDialupEntries()
{
    QStringList entries;
    for (const QFileInfo& file : QDir(ReadDialupSettings().runFolder).entryInfoList({"ppp[0-9]*.pid"}, QDir::Files))
        entries += OptionOf(ContentOf(file.filePath()).split('\n').first().toInt(), "call");
    entries.removeAll(QString());
    return entries;
}

QString DialupOwnerMark(qint64 processId)
{
    return QString("telvo-%1").arg(processId);
}

bool HangUpDialsOf(qint64 processId)
{
    bool found = false;
    for (const QString& name : QDir("/proc").entryList({"[1-9]*"}, QDir::Dirs)) {
        const int candidate = name.toInt();
        if (candidate > 0 && OptionOf(candidate, "ipparam") == DialupOwnerMark(processId))
            found |= ::kill(candidate, SIGTERM) == 0;
    }
    return found;
}

} // namespace telvo
