#include "platform/ui/date_time_typing.h"

#include "platform/ui/desktop.h"

#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>

#include <chrono>
#include <optional>

namespace telvo {
namespace {

using namespace std::chrono_literals;

constexpr auto HalfADay = std::chrono::duration_cast<std::chrono::seconds>(12h);
constexpr int LastHour = 23;

/// While a value is typed, a separator moves on to the next field and a field's first character replaces what it
/// held. The box itself would take the separator for the start of a field that the digits
/// before it had already left, and go on filling the wrong one. In the field of the half of the day, "A" and "P" set
/// it, as in a time picker; the box itself takes neither letter alone.
class TWholeValueTyping : public QObject {
public:
    explicit TWholeValueTyping(QDateTimeEdit& box) : QObject(&box), FBox(box)
    {
        // A click lands on the box's line, not on the box.
        if (QLineEdit* line = box.findChild<QLineEdit*>())
            line->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut || event->type() == QEvent::MouseButtonPress ||
            event->type() == QEvent::MouseButtonDblClick)
            FField.reset();
        if (event->type() != QEvent::KeyPress || watched != &FBox)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool typed = !key->text().isEmpty() && key->text().front().isPrint() &&
                           !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (!typed) {
            FField.reset();
            return false;
        }
        // Typing begins in the first field over a wider selection, else in the field of the cursor: after Tab, which
        // selects the first field, after a click in a field or a double-click on it alike.
        if (!FField)
            FField = Field{SeveralFieldsSelected() ? 0 : FBox.currentSectionIndex()};
        const QChar character = key->text().front();

        if (!character.isLetterOrNumber()) {
            if (FField->typed && FField->index + 1 < FBox.sectionCount())
                FField = Field{FField->index + 1};
            Select(FField->index);
            return true;
        }
        if (FField->typed && FBox.currentSectionIndex() != FField->index)
            FField = Field{FBox.currentSectionIndex()};
        if (!FField->typed)
            Select(FField->index);
        FField->typed = true;
        if (FBox.sectionAt(FField->index) == QDateTimeEdit::HourSection &&
            FBox.displayedSections().testFlag(QDateTimeEdit::AmPmSection))
            return TakeHourDigit(character);
        return FBox.sectionAt(FField->index) == QDateTimeEdit::AmPmSection && TakeHalfOfDay(character);
    }

private:
    struct Field {
        int index = 0;
        bool typed = false;
        /// Typed into the field of the hour.
        QString digits;
    };

    /// A time typed without "AM" or "PM" is in 24-hour form: "18" is 6 PM and "05" 5 AM, whatever half the
    /// box showed. The box itself keeps its half and takes "18" as 1, refusing the 8. A letter typed after the
    /// seconds still sets the half.
    bool TakeHourDigit(QChar digit)
    {
        if (!digit.isDigit())
            return true;
        const QString digits = FField->digits + digit;
        const int hour = digits.toInt();
        if (hour > LastHour) {
            Beep();
            return true;
        }
        FField->digits = digits;
        const QTime time = FBox.time();
        FBox.setTime(QTime(hour, time.minute(), time.second(), time.msec()));
        const bool isWhole = digits.size() == 2 || hour * 10 > LastHour;
        if (isWhole && FField->index + 1 < FBox.sectionCount())
            FField = Field{FField->index + 1};
        Select(FField->index);
        return true;
    }

    bool SeveralFieldsSelected() const
    {
        const QLineEdit* line = FBox.findChild<QLineEdit*>();
        return line && line->selectedText().size() > FBox.sectionText(FBox.currentSection()).size();
    }

    void Select(int index)
    {
        FBox.setCurrentSectionIndex(index);
        FBox.setSelectedSection(FBox.sectionAt(index));
    }

    /// Takes every letter: the first of "AM" or "PM" sets that half, and the rest of the word changes nothing.
    bool TakeHalfOfDay(QChar letter)
    {
        if (!letter.isLetter())
            return false;
        const auto startsWith = [&](const QString& text) { return text.startsWith(letter, Qt::CaseInsensitive); };
        const QTime time = FBox.time();
        const bool afternoon = time.hour() >= 12;
        const int index = FBox.currentSectionIndex();
        if (startsWith(FBox.locale().pmText()) && !afternoon)
            FBox.setTime(time.addSecs(HalfADay.count()));
        else if (startsWith(FBox.locale().amText()) && afternoon)
            FBox.setTime(time.addSecs(-HalfADay.count()));
        Select(index);
        return true;
    }

    QDateTimeEdit& FBox;
    std::optional<Field> FField;
};

} // namespace

void TypeOverWholeSelection(QDateTimeEdit& box)
{
    box.installEventFilter(new TWholeValueTyping(box));
}

} // namespace telvo
