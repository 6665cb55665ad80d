#pragma once

#include "mimic/model/published.h"

// Rules for numbers that many components share. A refused value beeps, and the old one stays.

namespace telvo::mimic {

/// Beeps unless `acceptable`, which it returns.
bool Allow(bool acceptable);

/// Makes an integer or float property refuse what lies outside `least` to `most`.
Property Within(double least, double most, Property property);

/// The two ends of a scale.
struct ValueRange {
    double min = 0;
    double max = 100;

    /// Where `value` lies, from 0 to 1. A range without width is full from its value on; NaN is 0.
    double Fraction(double value) const;
    /// For `Loaded`: a pair in the wrong order is refused as a whole.
    void CheckOrder();
};

/// The lower end, as a property of type `Number`. While a screen is read, `CheckOrder` judges the pair later.
template <typename Number, typename C>
Property RangeMinimum(const QString& name, ValueRange C::*range)
{
    return Published<C>::Access(
        name, [range](const C& self) { return Number((self.*range).min); },
        [range](C& self, Number min) {
            if (Allow(self.IsLoading() || min <= (self.*range).max))
                (self.*range).min = min;
            self.Changed();
        });
}

/// The upper end, which must stand to the lower as `Order` says.
template <typename Number, typename Order = std::greater_equal<>, typename C>
Property RangeMaximum(const QString& name, ValueRange C::*range)
{
    return Published<C>::Access(
        name, [range](const C& self) { return Number((self.*range).max); },
        [range](C& self, Number max) {
            if (Allow(self.IsLoading() || Order()(max, (self.*range).min)))
                (self.*range).max = max;
            self.Changed();
        });
}

} // namespace telvo::mimic
