#pragma once

#include "tests/support/wait.h"

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStringList>

#include <chrono>
#include <iosfwd>

namespace telvo::test {

/// The folder of the tests' own programs, rigs, scripts and plugins. Helpers find them there, and the suite's programs
/// two floors up, so a test program must lie in the build's `tests/bin` (where `./run probe` puts one too).
QString TestProgramsFolder();
/// A file that the build puts beside the tests' programs, such as a rig's script or a shim. Throws, saying where it
/// looked and why, when it is missing.
QString TestFile(const QString& name);

/// The path of a program of the suite or of the tests, else of one on the `PATH`. Throws, saying where it looked, when
/// there is none.
QString FindProgram(const QString& name);

struct ProcessOptions {
    /// Added to the test's own environment.
    QMap<QString, QString> environment;
    /// The test's program folder when empty.
    QString workingFolder;
};

/// A child process, killed with its process group at the latest when this object goes. What it writes is kept in
/// files, so it never blocks, and is shown when the test fails. Waits serve events, and throw when they run out.
class TProcess {
public:
    explicit TProcess(const QString& program, const QStringList& arguments = {}, const ProcessOptions& options = {});
    ~TProcess();

    int Pid() const { return FPid; }
    bool IsRunning();

    void Write(const QByteArray& bytes);
    void WriteLine(const QString& line);
    void CloseInput();

    /// Waits for the next line of standard output.
    QString ReadLine(std::chrono::milliseconds limit = Patience);
    /// Reads lines until one contains `text`, and returns that one.
    QString ReadUntil(const QString& text, std::chrono::milliseconds limit = Patience);
    /// Writes a line and reads one.
    QString Ask(const QString& line);
    /// All that it has written so far.
    QByteArray Output() const;
    QByteArray Errors() const;

    void Signal(int number);
    /// `kill -9` of this process alone; returns when it is gone.
    void Kill();
    /// Sends SIGTERM, and waits like `Wait`.
    int Terminate();
    /// Waits for the end. Returns the exit code, or minus the number of the signal that ended it.
    int Wait(std::chrono::milliseconds limit = Patience);

private:
    QString FName;
    QString FLogPath;
    QProcess FProcess;
    int FPid = 0;
    QFile FOutput;
};

struct RunResult {
    int exitCode = 0;
    QString output;
    QString errors;
};

/// Runs a program to its end, with nothing on its standard input.
RunResult RunProgram(const QString& program, const QStringList& arguments = {}, const ProcessOptions& options = {});

/// Whether a process, such as one that a program under test started, exists and has not ended.
bool IsAlive(int pid);

/// Prints the end of what each child of the current sandbox wrote.
void PrintChildOutput(std::ostream& stream);

} // namespace telvo::test
