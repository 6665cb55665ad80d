#pragma once

#include "ladder/editor/drawing/layout.h"

#include <QFont>

class QPainter;

namespace telvo::ladder {

/// The places that are offered for a drop.
enum class Markers { None, Nodes, Rungs };

struct PaintOptions {
    /// Both with their size in pixels, so that they scale with the painter.
    QFont labelFont;
    QFont operandFont;
    /// Off on paper.
    bool showSelection = true;
    Markers markers = Markers::None;
    /// The node or rung that a drop would go to.
    Hit target;
};

/// Paints the rungs `first` to `last`, both included, at their places on the sheet and each with its number.
void PaintRungs(QPainter& painter, const TProgramLayout& layout, int first, int last, const PaintOptions& options);

} // namespace telvo::ladder
