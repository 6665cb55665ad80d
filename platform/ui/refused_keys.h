#pragma once

#include <QString>

#include <functional>

class QSpinBox;
class QLineEdit;

namespace telvo {

/// Makes a number box say why it refuses a key: each refused character beeps, and the first one also shows what the
/// box takes, beside it and as its tool tip. Left alone, a box that refuses the digit that would pass its highest
/// value says nothing, so "11" typed for at most 10 silently stays 1.
void SayWhyKeysAreRefused(QLineEdit& box, std::function<QString()> range);

/// The same for a spin box, which tells its own range. A number below its lowest, which the box puts back as it was
/// when editing ends, beeps and is told too; Return leaves it in the box to be mended.
void SayWhyKeysAreRefused(QSpinBox& box);

/// "Enter a number from 0 to 10."
QString RangeText(qint64 lowest, qint64 highest);

} // namespace telvo
