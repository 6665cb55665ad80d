#pragma once

#include "mimic/live/data_component.h"
#include "platform/core/result.h"

#include <QStringList>

#include <list>
#include <vector>

namespace telvo::mimic {

struct LiveUnit {
    TTelvo* component;
    /// The distinct points of this unit that the screen shows.
    QStringList points;
    /// The unit number that the points are subscribed under, while they are.
    std::optional<int> subscribedAs;
};

struct LiveComponent {
    TComponent* component;
    TDataComponent* data;
    std::vector<TUAF*> points;
    TLiveValueRec record;
};

/// The units and data components of one run. It holds them and their screen, so its pointers stay good.
class TLiveLists {
public:
    TLiveLists(TComponent& screen, QString screenName);

    // The steps of a start, in their order. A failure's text is for the operator.

    Result<> CollectUnits();
    Result<> CheckDataPoints();
    Result<> BuildCompList();
    void BuildUafList(LiveUnit& unit) const;

    /// Stores a value in the record of every component that is bound to the point.
    void Store(int unit, const QString& pointName, double value);

    TComponent& Screen;
    std::vector<LiveUnit> Units;
    std::vector<LiveComponent> Components;

private:
    bool UnitHasComponents(const TTelvo& unit) const;

    QString FScreenName;
    std::list<THold> FHolds;
};

} // namespace telvo::mimic
