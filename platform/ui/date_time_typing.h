#pragma once

class QDateTimeEdit;

namespace telvo {

/// Makes a date or time box take a value typed field by field: over a selection of several of its fields, as over
/// Ctrl+A, the typing begins in the first field, else in the field of the cursor (after Tab, a click or a
/// double-click), and goes on through the others. Left alone, the box drops the first field's digits over a wider
/// selection, so "6/2/2024" over "3/12/2024" gave "3/2/2024", and a time lost its hour and its "P". A time typed
/// without "AM" or "PM" is in 24-hour form.
void TypeOverWholeSelection(QDateTimeEdit& box);

} // namespace telvo
