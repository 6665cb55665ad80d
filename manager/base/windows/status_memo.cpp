#include "manager/base/windows/status_memo.h"

#include "manager/base/core/status_log.h"

namespace telvo::manager {

namespace {
constexpr qsizetype MostCharacters = 25000;
constexpr std::chrono::milliseconds RepaintInterval{50};
} // namespace

TStatusMemo::TStatusMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
    setUndoRedoEnabled(false);
    connect(&ScreenLog(), &TScreenLog::LineAdded, this, &TStatusMemo::AddLine);
}

void TStatusMemo::ClearLog()
{
    clear();
    FCharacters = 0;
}

void TStatusMemo::AddLine(const QString& line)
{
    if (FCharacters > MostCharacters)
        ClearLog();
    appendPlainText(line);
    FCharacters += line.size();

    // The caller may be about to block, so the line is painted now; but a burst is not painted line by line.
    if (Clock::HasPassed(FNextRepaint)) {
        viewport()->repaint();
        FNextRepaint = Clock::After(RepaintInterval);
    }
}

} // namespace telvo::manager
