#pragma once

#include "ladder/editor/drawing/rung_painter.h"

#include <QPageRanges>

#include <functional>

class QPagedPaintDevice;

namespace telvo::ladder {

struct Printout {
    QString programName;
    /// Counted from 1; all when empty.
    QPageRanges rungs;
    PaintOptions look;
    /// Called with the number of each band's first rung before it is printed. What it throws ends the job.
    std::function<void(int rungNumber)> beforeBand;
    std::function<void(const QString&)> log;
};

/// Prints rungs in bands of at most a quarter page. No rung is split: one that is taller than a page is made smaller.
void PrintRungs(QPainter& painter, QPagedPaintDevice& pages, const TProgramLayout& layout, const Printout& printout);

} // namespace telvo::ladder
