#include "manager/screens/points/point_lists.h"

#include <QComboBox>
#include <QListWidgetItem>

namespace telvo::manager {

void ListSources(QComboBox& combo, UafSource without)
{
    using enum UafSource;
    for (const UafSource source : {Input, Output, Timer, Counter, Bit, LadderVariable, CVariable, Alarm, Diagnostic}) {
        if (source != without)
            combo.addItem(UafSourceName(source), static_cast<int>(source));
    }
}

std::vector<const TUAF*> PointsOfSource(const TTelvoMap& map, const QComboBox& combo)
{
    const auto source = static_cast<UafSource>(combo.currentData().toInt());
    const bool hasWholes = source == UafSource::Timer || source == UafSource::Counter;
    std::vector<const TUAF*> points;
    for (const TUAF& point : map.UafList()) {
        if (point.Category == source && !(hasWholes && point.Number2 == WholeElement))
            points.push_back(&point);
    }
    return points;
}

QListWidgetItem* NewPointItem(const TTelvoMap& map, const TUAF& point)
{
    auto* item = new QListWidgetItem(point.UafText + ": " + map.UafRecordDescription(&point));
    // The code, not the point's place in the table, which a change of the unit's modules may give to another.
    item->setData(Qt::UserRole, point.UafCode);
    return item;
}

std::int32_t CodeOfItem(const QListWidgetItem& item)
{
    return item.data(Qt::UserRole).toInt();
}

const TUAF* PointOfItem(const TTelvoMap& map, const QListWidgetItem* item)
{
    return item ? map.FindUaf(CodeOfItem(*item)) : nullptr;
}

} // namespace telvo::manager
