#pragma once

// What the two data-point pickers list.

#include "manager/link/registers/register_map.h"

#include <vector>

class QComboBox;
class QListWidgetItem;

namespace telvo::manager {

/// Fills a combo box with every source but gas flow and `without`, and selects the inputs.
void ListSources(QComboBox& combo, UafSource without);
/// In table order, of the source that is selected in such a box. Whole timers and counters are left out.
std::vector<const TUAF*> PointsOfSource(const TTelvoMap& map, const QComboBox& combo);

/// "I,0,3: Wet Well", carrying its point's code.
QListWidgetItem* NewPointItem(const TTelvoMap& map, const TUAF& point);
std::int32_t CodeOfItem(const QListWidgetItem& item);
/// The point that has the item's code now. Null for null, and when a change of the unit's modules took it away.
const TUAF* PointOfItem(const TTelvoMap& map, const QListWidgetItem* item);

} // namespace telvo::manager
