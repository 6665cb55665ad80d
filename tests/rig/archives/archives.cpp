#include "tests/rig/archives/archives.h"

#include "tests/support/files.h"
#include "tests/support/process.h"

#include <QTemporaryDir>

#include <stdexcept>

namespace telvo::rig {

void MakeArchive(const QString& path, const std::vector<ArchivedFile>& files, bool deflateDirectory)
{
    const QTemporaryDir sources;
    test::WriteFile(path, {});
    QStringList arguments = {test::TestFile("make_archive.py"), test::HomePath(path),
                             deflateDirectory ? "deflated" : "raw"};
    for (const ArchivedFile& file : files) {
        const QString source = sources.filePath(QString::number(arguments.size()));
        test::WriteFile(source, file.content);
        arguments += {source, file.name, file.path, file.kind};
    }
    if (const test::RunResult result = test::RunProgram("/usr/bin/python3", arguments); result.exitCode != 0)
        throw std::runtime_error(result.errors.toStdString());
}

} // namespace telvo::rig
