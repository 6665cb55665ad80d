#include "mimic/model/property_limits.h"

#include "mimic/model/host.h"

namespace telvo::mimic {

bool Allow(bool acceptable)
{
    if (!acceptable)
        Host().Beep();
    return acceptable;
}

Property Within(double least, double most, Property property)
{
    property.write = [least, most, write = std::move(property.write)](TPersistent& object, const Value& value) {
        const auto* whole = std::get_if<std::int32_t>(&value);
        const double number = whole ? *whole : std::get<double>(value);
        if (Allow(number >= least && number <= most))
            write(object, value);
    };
    return property;
}

double ValueRange::Fraction(double value) const
{
    if (value >= max)
        return 1;
    const double fraction = (value - min) / (max - min);
    return fraction > 0 ? fraction : 0;
}

void ValueRange::CheckOrder()
{
    if (!Allow(min <= max))
        *this = {};
}

} // namespace telvo::mimic
