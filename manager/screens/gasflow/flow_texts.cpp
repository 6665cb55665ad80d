#include "manager/screens/gasflow/flow_texts.h"

#include "platform/core/number_text.h"

#include <cmath>

namespace telvo::manager {

QString FlowTotalText(double value, const QString& unit)
{
    if (!std::isfinite(value))
        return "- error -";
    QString shownUnit = unit;
    if (value > 1'000'000) {
        value /= 1000;
        shownUnit.prepend('M');
    }
    return FormatThousands(value, 2) + ' ' + shownUnit;
}

} // namespace telvo::manager
