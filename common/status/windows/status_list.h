#pragma once

#include "platform/core/timer.h"

#include <QListWidget>
#include <QStringList>

namespace telvo {

/// A list of status lines that follows its newest one.
class TStatusList : public QListWidget {
    Q_OBJECT

public:
    /// Programs run for months, so no list may grow without end.
    static constexpr int DefaultCapacity = 5000;

    explicit TStatusList(QWidget* parent = nullptr);

    /// A list that holds this many lines is emptied before it takes the next.
    void SetCapacity(int lines) { FCapacity = lines; }

    /// While on, each new line is selected and scrolled into view.
    void SetFollow(bool follow) { FFollow = follow; }
    bool Follows() const { return FFollow; }

    /// While paused, new lines are held back; resuming adds them in order.
    void SetPaused(bool paused);
    bool IsPaused() const { return FPaused; }

    void AddLine(const QString& line);
    /// Discards the lines shown and those held back.
    void ClearLines();

private:
    int FCapacity = DefaultCapacity;
    bool FFollow = true;
    bool FPaused = false;
    QSize FRowSize;
    QStringList FHeldLines;
    Timer FScrollTimer;
};

} // namespace telvo
