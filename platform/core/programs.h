#pragma once

#include "platform/core/result.h"

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <optional>

namespace telvo {

/// No shell is involved: each argument arrives as it is, whatever it holds.
struct Command {
    /// Sought as `FindProgram` does; failing that, a bare name is sought on the `PATH`.
    QString program;
    QStringList arguments;
    /// This process's own when empty.
    QString workingFolder;
};

/// Starts a program that lives on by itself, with this program folder. Returns its process id.
Result<int> StartProgram(const Command& command);

/// Opens an existing file or folder, or an http or https address, with the desktop's choice of program.
Result<> OpenWithDesktop(const QString& target);

/// A program whose end and output matter. It is killed when this object goes. The thread that owns
/// the object must serve its events.
class TChildProcess : public QObject {
    Q_OBJECT

public:
    /// The exit code of a program that a signal ended.
    static constexpr int Killed = -1;

    explicit TChildProcess(QObject* parent = nullptr);
    ~TChildProcess() override;

    /// Fails while the last program still runs. No `Ended` follows a failure.
    Result<> Start(const Command& command);

    bool IsRunning() const;
    /// Empty until the program has ended.
    std::optional<int> ExitCode() const { return FExitCode; }
    /// The last 64 KiB that the program wrote to its standard output and error.
    const QByteArray& Output() const { return FOutput; }

    /// Asks the program to end.
    void Terminate();
    void Kill();

signals:
    void OutputArrived(const QByteArray& bytes);
    /// A receiver that is done with the object uses `deleteLater`.
    void Ended(int exitCode);

private:
    void TakeOutput();

    QProcess FProcess{this};
    QByteArray FOutput;
    std::optional<int> FExitCode;
};

} // namespace telvo
