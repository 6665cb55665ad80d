#pragma once

#include <QPoint>

namespace telvo::ladder {

class TProgramView;

/// Opens the menu of the view's current instruction, else of its current rung or branch.
void PopUpObjectMenu(TProgramView& view, QPoint globalPoint);

} // namespace telvo::ladder
