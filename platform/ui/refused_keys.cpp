#include "platform/ui/refused_keys.h"

#include "platform/ui/desktop.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolTip>

#include <tuple>

namespace telvo {
namespace {

/// Delivers each typed character itself, and sees by the text, the cursor and the selection whether the box took it.
class TRefusalTeller : public QObject {
public:
    /// `acceptable`, where given, says whether the text is a value that the box keeps when editing ends.
    TRefusalTeller(QWidget& box, std::function<QLineEdit*()> line, std::function<QString()> range,
                   std::function<bool()> acceptable = {})
        : QObject(&box), FBox(box), FLine(std::move(line)), FRange(std::move(range)), FAcceptable(std::move(acceptable))
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (FDelivering || watched != &FBox)
            return false;
        // A number below the lowest is put back as it was when editing ends: on Return it is refused, and the box
        // keeps what was typed to be mended; on leaving the box that is said.
        const bool ending = event->type() == QEvent::FocusOut || IsReturn(event);
        if (ending && FAcceptable && !FAcceptable()) {
            Refused();
            return event->type() != QEvent::FocusOut;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const QLineEdit* line = FLine();
        const bool typed = !key->text().isEmpty() && key->text().front().isPrint() &&
                           !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (!typed || !line || line->isReadOnly())
            return false;

        const auto stateOf = [](const QLineEdit& edit) {
            return std::tuple(edit.text(), edit.cursorPosition(), edit.selectionStart(), edit.selectedText());
        };
        const auto before = stateOf(*line);
        FDelivering = true;
        QCoreApplication::sendEvent(&FBox, event);
        FDelivering = false;
        if (line = FLine(); line && stateOf(*line) == before)
            Refused();
        return true;
    }

private:
    static bool IsReturn(const QEvent* event)
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<const QKeyEvent*>(event)->key();
        return key == Qt::Key_Return || key == Qt::Key_Enter;
    }

    void Refused()
    {
        Beep();
        if (FTold)
            return;
        FTold = true;
        const QString range = FRange();
        FBox.setToolTip(FBox.toolTip().isEmpty() ? range : FBox.toolTip() + '\n' + range);
        QToolTip::showText(FBox.mapToGlobal(QPoint(0, FBox.height())), range, &FBox);
    }

    QWidget& FBox;
    std::function<QLineEdit*()> FLine;
    std::function<QString()> FRange;
    std::function<bool()> FAcceptable;
    bool FDelivering = false;
    bool FTold = false;
};

} // namespace

QString RangeText(qint64 lowest, qint64 highest)
{
    return QString("Enter a number from %1 to %2.").arg(lowest).arg(highest);
}

void SayWhyKeysAreRefused(QLineEdit& box, std::function<QString()> range)
{
    box.installEventFilter(new TRefusalTeller(
        box, [&box] { return &box; }, std::move(range)));
}

void SayWhyKeysAreRefused(QSpinBox& box)
{
    box.installEventFilter(new TRefusalTeller(
        box, [&box] { return box.findChild<QLineEdit*>(); }, [&box] { return RangeText(box.minimum(), box.maximum()); },
        [&box] { return box.hasAcceptableInput(); }));
}

} // namespace telvo
