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
    item->setData(Qt::UserRole, static_cast<int>(&point - map.UafList().data()));
    return item;
}

const TUAF* PointOfItem(const TTelvoMap& map, const QListWidgetItem* item)
{
    return item ? &map.UafList().at(item->data(Qt::UserRole).toInt()) : nullptr;
}

} // namespace telvo::manager
