// Registers a file type with the user's desktop, as the freedesktop.org conventions lay down.

#include "kits/utility/telvo_utl.h"
#include "platform/core/file_names.h"
#include "platform/core/files.h"
#include "platform/core/folders.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <tuple>

namespace telvo {

namespace {

constexpr std::chrono::milliseconds IndexerLimit(10000);

/// One file of a registration, and the desktop's tool that indexes the folder it belongs to.
struct Entry {
    QString path;
    QString content;
    QString indexer;
    QString indexedFolder;
};

/// One argument of an Exec line: quoted, and then escaped as any value of a desktop entry is.
QString ExecArgument(QString argument)
{
    for (const QChar special : QStringView(u"\\\"`$"))
        argument.replace(special, QString('\\') + special);
    return '"' + argument.replace('\\', "\\\\").replace('%', "%%") + '"';
}

QString ExecLine(const QString& program)
{
    // A program started by the desktop must find the same installation as the one that registers.
    const QString home = qEnvironmentVariable("TELVO_HOME");
    const QString prefix = home.isEmpty() ? "" : "env " + ExecArgument("TELVO_HOME=" + ProgramFolder()) + ' ';
    return prefix + ExecArgument(program) + " %f";
}

QString MimePackage(const QString& type, const QString& extension)
{
    return QString(R"(<?xml version="1.0" encoding="UTF-8"?>
<mime-info xmlns="http://www.freedesktop.org/standards/shared-mime-info">
  <mime-type type="%1">
    <comment>Telvo %2 file</comment>
    <glob pattern="*.%3"/>
  </mime-type>
</mime-info>
)")
        .arg(type, extension.toUpper(), extension);
}

QString DesktopEntry(const QString& type, const QString& name, const QString& exec)
{
    return QString("[Desktop Entry]\nType=Application\nName=Telvo %1\nExec=%2\nMimeType=%3;\nNoDisplay=true\n")
        .arg(name, exec, type);
}

/// A system without the tool has no index to renew, which is no failure.
bool RunIndexer(const Entry& entry)
{
    const QString tool = QStandardPaths::findExecutable(entry.indexer);
    if (tool.isEmpty())
        return true;
    QProcess process;
    process.start(tool, {entry.indexedFolder});
    return process.waitForFinished(int(IndexerLimit.count())) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

bool Install(const Entry& entry)
{
    // Programs register at every start, and nearly always nothing has changed.
    const QByteArray content = entry.content.toUtf8();
    if (ReadFile(entry.path).ValueOr({}) == content)
        return true;
    if (!MakeFolder(FolderOf(entry.path)) || !SaveFile(entry.path, content))
        return false;
    if (RunIndexer(entry))
        return true;
    std::ignore = RemoveFile(entry.path); // so that the next start tries again
    return false;
}

} // namespace

bool RegExtension(const QString& extension, const QString& program)
{
    static const QRegularExpression plainExtension(QRegularExpression::anchoredPattern("[A-Za-z0-9]+"));
    const QFileInfo programFile(FindProgram(program).value_or(QString()));
    const QString exec = ExecLine(programFile.absoluteFilePath());
    const auto isControl = [](QChar character) { return character.category() == QChar::Other_Control; };
    if (!plainExtension.match(extension).hasMatch() || !programFile.isFile() || std::ranges::any_of(exec, isControl))
        return false;

    const QString lower = extension.toLower();
    const QString type = "application/x-telvo-" + lower;
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return Install({.path = data + "/mime/packages/telvo-" + lower + ".xml",
                    .content = MimePackage(type, lower),
                    .indexer = "update-mime-database",
                    .indexedFolder = data + "/mime"}) &&
           Install({.path = data + "/applications/telvo-" + lower + ".desktop",
                    .content = DesktopEntry(type, programFile.completeBaseName(), exec),
                    .indexer = "update-desktop-database",
                    .indexedFolder = data + "/applications"});
}

} // namespace telvo
