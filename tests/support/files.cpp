#include "tests/support/files.h"

#include "platform/core/file_names.h"
#include "platform/core/folders.h"
#include "platform/core/ini_file.h"
#include "platform/core/result.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <unistd.h>

namespace telvo::test {

QString HomePath(const QString& path)
{
    return QDir::cleanPath(QDir(ProgramFolder()).absoluteFilePath(path));
}

QByteArray ReadFile(const QString& path)
{
    QFile file(HomePath(path));
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QString("Cannot read %1: %2").arg(file.fileName(), file.errorString()));
    return file.readAll();
}

QStringList ReadLines(const QString& path)
{
    if (!Exists(path))
        return {};
    QStringList lines = QString::fromUtf8(ReadFile(path)).replace("\r\n", "\n").split('\n');
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void WriteFile(const QString& path, const QByteArray& content)
{
    QFile file(HomePath(path));
    QDir().mkpath(QFileInfo(file).absolutePath());
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.flush())
        throw Exception(QString("Cannot write %1: %2").arg(file.fileName(), file.errorString()));
}

void SetSettings(const QString& section, const QList<std::pair<QString, QString>>& keys)
{
    SetSettings("telvo.ini", section, keys);
}

void SetSettings(const QString& file, const QString& section, const QList<std::pair<QString, QString>>& keys)
{
    UpdateIni(ProgramFile(file), [&](TIniDocument& ini) {
        for (const auto& [key, value] : keys)
            ini.WriteString(section, key, value);
    }).OrThrow();
}

void WriteScript(const QString& path, const QByteArray& commands)
{
    WriteFile(path, "#!/bin/sh\n" + commands + '\n');
    QFile::setPermissions(HomePath(path), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

bool Exists(const QString& path)
{
    return QFileInfo::exists(HomePath(path));
}

QStringList ListFolder(const QString& path)
{
    return QDir(HomePath(path))
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

TUnwritableFolder::TUnwritableFolder(const QString& folder)
    : FFolder(HomePath(folder)), FPermissions(QFile::permissions(FFolder))
{
    QFile::setPermissions(FFolder, QFile::ReadOwner | QFile::ExeOwner);
    // Root passes over permissions, but not over an immutable folder.
    if (::geteuid() == 0 && QProcess::execute("chattr", {"+i", FFolder}) != 0)
        throw Exception("Cannot make " + FFolder + " immutable");
}

TUnwritableFolder::~TUnwritableFolder()
{
    if (::geteuid() == 0)
        QProcess::execute("chattr", {"-i", FFolder});
    QFile::setPermissions(FFolder, FPermissions);
}

} // namespace telvo::test
