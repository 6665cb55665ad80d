#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <utility>

// A relative path is taken from the test's program folder. What cannot be done throws, which fails the test.

namespace telvo::test {

QString HomePath(const QString& path);

QByteArray ReadFile(const QString& path);
/// The lines of a UTF-8 file without their ends (LF or CR LF); none while the file does not exist.
QStringList ReadLines(const QString& path);
/// Creates or replaces a file, and the folders above it.
void WriteFile(const QString& path, const QByteArray& content);
/// Sets keys of one section of "telvo.ini" and keeps all else in it, such as the manager's ports that a test set
/// before.
void SetSettings(const QString& section, const QList<std::pair<QString, QString>>& keys);
/// The same in another settings file of the program folder, such as "linkdial.ini".
void SetSettings(const QString& file, const QString& section, const QList<std::pair<QString, QString>>& keys);
/// Writes an executable shell script, to stand in for a program of the system.
void WriteScript(const QString& path, const QByteArray& commands);
bool Exists(const QString& path);
/// The names in a folder, hidden ones too, sorted.
QStringList ListFolder(const QString& path = ".");

/// No file can be made, renamed or removed in the folder meanwhile, not even by root; those in it can still be written.
class TUnwritableFolder {
public:
    explicit TUnwritableFolder(const QString& folder);
    ~TUnwritableFolder();
    TUnwritableFolder(const TUnwritableFolder&) = delete;
    TUnwritableFolder& operator=(const TUnwritableFolder&) = delete;

private:
    QString FFolder;
    QFile::Permissions FPermissions;
};

} // namespace telvo::test
