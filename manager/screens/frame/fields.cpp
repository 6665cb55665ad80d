#include "manager/screens/frame/fields.h"

#include "manager/base/core/conversions.h"
#include "manager/base/windows/controls.h"
#include "manager/screens/frame/screen.h"
#include "platform/core/date_text.h"
#include "platform/core/number_text.h"
#include "platform/ui/message_boxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

#include <bit>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>

namespace telvo::manager {
namespace {

TBinding& ShowText(TUnitScreen& screen, QLineEdit* edit, RegisterRef target)
{
    return screen.Watch(std::move(target), [edit](const TRegClass& item) { SetControlText(edit, item.AsString()); });
}

/// `passes` tells whether a new value lies beyond the other limit.
void BindLimit(TBinding& limit, QLineEdit* edit, TBinding& other, QLineEdit* otherEdit, QLabel* invalid,
               std::function<bool(float, float)> passes)
{
    limit.CommittedBy(edit, [=, &other](TRegClass& item, const QString& text) {
        const std::optional<float> value = ParseSingle(text);
        if (invalid)
            invalid->setVisible(!value && edit->isVisible());
        if (!value)
            return invalid != nullptr;
        if (passes(*value, std::bit_cast<float>(LatestInteger(other.Register())))) {
            otherEdit->setText(FormatFixed(*value, 2));
            const float shown = ParseSingle(otherEdit->text()).value_or(*value);
            other.Write([shown](TRegClass& partner) { partner.SetFloat(shown); });
        }
        item.SetFloat(*value);
        return true;
    });
}

QLineEdit* MaskedEdit(const QString& name, const QString& mask)
{
    auto* edit = Named<QLineEdit>(name);
    edit->setInputMask(mask);
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance("00:00:00WM") + 20);
    return edit;
}

} // namespace

QLineEdit* EditBox(const QString& name, int maxLength)
{
    auto* edit = Named<QLineEdit>(name);
    edit->setMaxLength(maxLength);
    return edit;
}

QComboBox* ComboBox(const QString& name, const QStringList& items)
{
    auto* combo = Named<QComboBox>(name);
    combo->addItems(items);
    return combo;
}

QCheckBox* CheckBox(const QString& name, const QString& caption)
{
    return Named<QCheckBox>(name, caption);
}

QLabel* WarningLabel(const QString& name, const QString& text)
{
    QLabel* label = ValueLabel(name, text);
    SetTextColour(label, Qt::red);
    KeepRoom(label);
    label->hide();
    return label;
}

QWidget* Packed(std::initializer_list<QWidget*> widgets)
{
    QWidget* row = SideBySide(widgets);
    static_cast<QBoxLayout*>(row->layout())->addStretch(1);
    return row;
}

void KeepRoom(QWidget* widget)
{
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

void SetTextColour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

void FillReadably(QWidget* widget, const QColor& background)
{
    FillWith(*widget, background);
    SetTextColour(widget, qGray(background.rgb()) < 128 ? Qt::white : Qt::black);
}

void SetControlText(QLineEdit* edit, const QString& text)
{
    if (edit->text() == text)
        return;
    edit->setText(text);
    edit->setCursorPosition(0);
}

void SetSpinValue(QSpinBox* spin, int value)
{
    if (spin->value() != value)
        spin->setValue(value);
}

void SetComboIndex(QComboBox* combo, int index)
{
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

std::int32_t LatestInteger(const TRegClass& item)
{
    std::uint32_t number = 0;
    for (const std::uint8_t byte : item.ConfigBytes())
        number = number << 8 | byte;
    return static_cast<std::int32_t>(number);
}

QString PreciseText(const TRegClass& item)
{
    return FormatFixed(item.AsFloat(), 4, 7);
}

DateTime TimeOf(const TRegClass& item)
{
    return UnitSecondsToDateTime(static_cast<std::uint32_t>(item.AsInteger()));
}

std::optional<float> ParseSingle(const QString& text)
{
    const std::optional<double> value = ParseFloat(text);
    if (!value || std::abs(*value) > std::numeric_limits<float>::max())
        return std::nullopt;
    return static_cast<float>(*value);
}

TBinding& BindFloat(TUnitScreen& screen, QLineEdit* edit, RegisterRef target)
{
    return ShowText(screen, edit, std::move(target)).CommittedBy(edit, [](TRegClass& item, const QString& text) {
        const std::optional<float> value = ParseSingle(text);
        if (value)
            item.SetFloat(*value);
        return value.has_value();
    });
}

void BindLimits(TUnitScreen& screen, const LimitField& low, const LimitField& high, QLabel* invalid)
{
    TBinding& lowLimit = ShowText(screen, low.edit, low.target);
    TBinding& highLimit = ShowText(screen, high.edit, high.target);
    BindLimit(lowLimit, low.edit, highLimit, high.edit, invalid, std::greater());
    BindLimit(highLimit, high.edit, lowLimit, low.edit, invalid, std::less());
    if (invalid)
        QObject::connect(&screen, &TUnitScreen::RecordChanged, invalid, &QWidget::hide);
}

QWidget* NextTimeMasks(TUnitScreen& screen, int nextTime, int interval)
{
    // In Qt's masks 0 is the digit that may be left out. The half of the day may be too: a time without it is in
    // 24-hour form, and "18:00:00" is the time it names rather than none.
    QLineEdit* time = MaskedEdit("mskTime", "09:99:99>aa;_");
    QLineEdit* date = MaskedEdit("mskDate", "09/09/9999;_");
    const auto show = [=](const TRegClass& item) {
        for (const auto& [edit, picture] : {std::pair{time, u"hh:nn:ssAM/PM"}, {date, u"mm/dd/yyyy"}}) {
            if (!edit->hasFocus())
                SetControlText(edit, FormatDateTime(picture, TimeOf(item)));
        }
    };
    // Filled in, a box may still hold no time or date, such as "13:00:00PM" or "02/30/2027". That is refused: the next
    // report goes back to what it was before the typing began ("13:00:00" on the way was a time), and leaving the box
    // says so and shows it again. Until both boxes are filled in, the next report is one interval from the unit's
    // clock.
    const auto isMalformed = [=](const QLineEdit* edit) {
        return edit->hasAcceptableInput() &&
               !(edit == time ? ParseTime(edit->text()).has_value() : ParseDate(edit->text()).has_value());
    };
    const auto before = std::make_shared<std::optional<std::int32_t>>();
    const auto write = [=, &screen](TRegClass& item) {
        if (!*before)
            *before = LatestInteger(item);
        if (isMalformed(time) || isMalformed(date))
            return;
        const auto day = date->hasAcceptableInput() ? ParseDate(date->text()) : std::nullopt;
        const auto hour = time->hasAcceptableInput() ? ParseTime(time->text()) : std::nullopt;
        const std::chrono::seconds period{static_cast<std::uint32_t>(LatestInteger(screen.Map()[interval]))};
        const DateTime next = day && hour ? *day + *hour : TimeOf(screen.Map()[reg::RealTimeClock]) + period;
        item.SetInteger(static_cast<std::int32_t>(DateTimeToUnitSeconds(next)));
    };
    screen.Watch(nextTime, show).EditedBy(time, write).EditedBy(date, write);
    for (const auto& [edit, what, picture] :
         {std::tuple{time, "time", u"hh:nn:ssAM/PM"}, {date, "date", u"mm/dd/yyyy"}}) {
        QObject::connect(
            edit, &QLineEdit::editingFinished, edit, [=, &screen, edit = edit, what = what, picture = picture] {
                const std::optional<std::int32_t> was = std::exchange(*before, std::nullopt);
                if (!isMalformed(edit))
                    return;
                const QString typed = edit->text();
                TRegClass& item = screen.Map()[nextTime];
                if (was && LatestInteger(item) != *was)
                    item.SetInteger(*was);
                {
                    const TUnitScreen::TFilling filling(screen);
                    SetControlText(edit, FormatDateTime(picture, UnitSecondsToDateTime(LatestInteger(item))));
                }
                ShowMessage(&screen,
                            QString("\"%1\" is not a %2. The next report time stays as it was.").arg(typed, what));
            });
    }
    return Packed({time, date});
}

} // namespace telvo::manager
