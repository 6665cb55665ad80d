#pragma once

#include "platform/messages/message.h"

#include <QWidget>

class QPlainTextEdit;
class QPushButton;

namespace telvo::manager {

/// The lower half of the port status window: the frames on one line, in hexadecimal.
class TSnooper : public QWidget {
    Q_OBJECT

public:
    TSnooper();

    bool IsSnooping() const { return FMode != Mode::Stopped; }
    void Resume() { SetMode(Mode::Running); }
    void Stop() { SetMode(Mode::Stopped); }
    void Clear();
    /// Takes the WM_SNOOP_ messages, and ignores others.
    void Take(const Message& message);

signals:
    /// The port is to report its bytes, or no longer.
    void Switched(bool on);
    /// "Single " was pressed: whatever the port sent before must not count as the captured request.
    void SingleRequested();

private:
    enum class Mode { Stopped, Running, AwaitingRequest, AwaitingReply };

    void SetMode(Mode mode);
    void EndLine(bool sent);

    QPlainTextEdit* FMemo;
    QPushButton* FSingle;
    QPushButton* FResume;
    QPushButton* FStop;
    Mode FMode = Mode::Stopped;
    /// Empty between frames, and in one whose start was missed.
    QString FPrefix;
    QString FBytes;
    qsizetype FCharacters = 0;
};

} // namespace telvo::manager
