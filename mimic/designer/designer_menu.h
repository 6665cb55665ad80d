#pragma once

#include <QPoint>

namespace telvo::mimic {

class TFD;

/// Pops up the commands for the designer's selection at a point of the desktop, and returns at once.
void ShowDesignerMenu(TFD& designer, QPoint place);

} // namespace telvo::mimic
