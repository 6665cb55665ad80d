#include "common/status/windows/status_list.h"

#include <algorithm>
#include <utility>

namespace telvo {

TStatusList::TStatusList(QWidget* parent) : QListWidget(parent)
{
    setUniformItemSizes(true);
    // Scrolling lays the whole list out, so a burst of lines scrolls once.
    connect(&FScrollTimer, &Timer::Fired, this, [this] { setCurrentRow(count() - 1); });
}

void TStatusList::SetPaused(bool paused)
{
    FPaused = paused;
    if (paused)
        return;
    for (const QString& line : std::exchange(FHeldLines, {}))
        AddLine(line);
}

void TStatusList::AddLine(const QString& line)
{
    if (FPaused) {
        if (FHeldLines.size() >= FCapacity)
            FHeldLines.removeFirst();
        FHeldLines.append(line);
        return;
    }
    if (count() >= FCapacity)
        ClearLines();

    // Measuring every row for each new one is slow in a long list. With uniform sizes the last row stands
    // for all, so it is made as wide as the widest.
    addItem(line);
    const QModelIndex last = model()->index(count() - 1, 0);
    FRowSize = QSize(std::max(FRowSize.width(), sizeHintForIndex(last).width()), fontMetrics().lineSpacing());
    item(last.row())->setSizeHint(FRowSize);
    if (FFollow)
        FScrollTimer.StartOnce({});
}

void TStatusList::ClearLines()
{
    FHeldLines.clear();
    FRowSize = {};
    clear();
}

} // namespace telvo
