#pragma once

// The controls that screens are made of, and the bindings that several of them need. More controls are in
// manager/base/windows/controls.h.

#include "manager/screens/frame/binding.h"

#include <QColor>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;

namespace telvo::manager {

/// Stands for yellow in text, which cannot be read pure on a grey window.
inline constexpr QColor ReadableYellow{176, 136, 0};

QLineEdit* EditBox(const QString& name, int maxLength);
QComboBox* ComboBox(const QString& name, const QStringList& items);
QCheckBox* CheckBox(const QString& name, const QString& caption = {});
/// A red remark such as "Invalid UAF", which starts hidden and keeps its room.
QLabel* WarningLabel(const QString& name, const QString& text);
/// Side by side at the left, at their natural widths.
QWidget* Packed(std::initializer_list<QWidget*> widgets);
/// So that nothing moves when the widget comes and goes.
void KeepRoom(QWidget* widget);
void SetTextColour(QWidget* widget, const QColor& colour);
/// Gives it a background, and black or white text to match.
void FillReadably(QWidget* widget, const QColor& background);

// These leave the cursor of a control alone that shows the value already.
void SetControlText(QLineEdit* edit, const QString& text);
void SetSpinValue(QSpinBox* spin, int value);
void SetComboIndex(QComboBox* combo, int index);

/// What a register will hold once its pending write, if any, is through: where a read-modify-write must start.
std::int32_t LatestInteger(const TRegClass& item);
/// A `Float` register with four decimals, as far as its seven digits go.
QString PreciseText(const TRegClass& item);
/// The unit time in a register.
DateTime TimeOf(const TRegClass& item);
/// Nothing for a text that is no number, or one beyond a `float`.
std::optional<float> ParseSingle(const QString& text);

/// A `Float` register, written when its changed text is left. A text that is no number shows the register again.
TBinding& BindFloat(TUnitScreen& screen, QLineEdit* edit, RegisterRef target);

struct LimitField {
    QLineEdit* edit;
    RegisterRef target;
};

/// Two `Float` limits; one that passes the other takes it along, and that other is written first. With an `invalid`
/// label, a text that is no number stays and shows the label.
void BindLimits(TUnitScreen& screen, const LimitField& low, const LimitField& high, QLabel* invalid = nullptr);

/// `mskTime` and `mskDate`, side by side, for when the unit next does something. Every change is written; while the
/// texts are no time, that is one `interval` (a register of seconds) from the unit's clock. Does not poll.
QWidget* NextTimeMasks(TUnitScreen& screen, int nextTime, int interval);

} // namespace telvo::manager
