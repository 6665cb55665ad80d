#pragma once

class QDateTimeEdit;

namespace telvo {

/// Makes a date or time box take a whole value typed over a selection of several of its fields, as over Ctrl+A: the
/// typing begins in the first field and goes on through the others. Left alone, the box drops the first field's
/// digits then, so "6/2/2024" over "3/12/2024" gave "3/2/2024", and a time lost its hour and its "P".
void TypeOverWholeSelection(QDateTimeEdit& box);

} // namespace telvo
