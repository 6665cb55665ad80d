#pragma once

#include "common/uaf/uaf_address.h"
#include "datalib/shared/uaf_map.h"
#include "datalib/uaf_filter.h"

#include <vector>

namespace telvo::datalib {

struct PointChoice {
    int index = 0;
    QString name;
    QString displayText;
};

struct CategoryChoices {
    UafSource source = UafSource::Unassigned;
    std::vector<PointChoice> points;
};

/// The categories that a filter offers, in order, each with its points in the table's order.
/// It is a copy: the table may be closed while a chooser shows it.
std::vector<CategoryChoices> PointChoices(const TUAFMap& map, UafSelectFilter filter);

} // namespace telvo::datalib
