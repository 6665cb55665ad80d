#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace telvo::test {

/// Must be the first thing that `main` does. The program goes on in a child, while the first process stays behind to
/// end every descendant, detached or not, and to remove every sandbox, however the child ends.
void Supervise();

/// A world of its own for one test or benchmark: an empty `TELVO_HOME`, and `HOME`, `TMPDIR` and XDG folders beside
/// it. At its end every process started since is killed, the folders go, and the environment and the working folder
/// are put back.
class TSandbox {
public:
    TSandbox();
    ~TSandbox();
    TSandbox(const TSandbox&) = delete;
    TSandbox& operator=(const TSandbox&) = delete;

private:
    QProcessEnvironment FEnvironment;
    QString FWorkingFolder;
    QString FFolder;
};

/// A path in the current sandbox that is outside the program folder. The folders above it exist.
QString ScratchPath(const QString& name);

/// The same, with a number before the name that makes it new.
QString UniqueScratchPath(const QString& folder, const QString& name);

} // namespace telvo::test
