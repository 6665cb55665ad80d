#include "ladder/editor/shell/palette.h"

#include "ladder/editor/dialogs/controls.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QToolButton>

#include <vector>

namespace telvo::ladder {
namespace {

constexpr QSize ButtonSize(50, 26);

struct Button {
    LOType type;
    const char* caption;
    const char* hint;
};

struct Page {
    const char* title;
    std::vector<Button> buttons;
};

using enum LOType;

const Page Pages[] = {
    {"Rung", {{NewRung, "NR", "New rung"}, {BranchStart, "BR", "New branch"}}},
    {"Input/Output",
     {{XIC, "]  [", "Examine if closed"},
      {XIO, "] / [", "Examine if open"},
      {OTE, "(   )", "Output energize"},
      {OTL, "( L )", "Output latch"},
      {OTU, "( U )", "Output unlatch"},
      {OSR, "OSR", "One shot rising"}}},
    {"Timer/Counter",
     {{TON, "TON", "Timer on"},
      {TOF, "TOF", "Timer off"},
      {RTO, "RTO", "Retentive timer on"},
      {CTU, "CTU", "Count up"},
      {CTD, "CTD", "Count down"},
      {RES, "RES", "Reset"}}},
    {"Compare",
     {{EQU, "EQU", "A = B"},
      {NEQ, "NEQ", "A <> B"},
      {LES, "LES", "A < B"},
      {LEQ, "LEQ", "A <= B"},
      {GRT, "GRT", "A > B"},
      {GEQ, "GEQ", "A >= B"}}},
    {"Math",
     {{ADD, "ADD", "D = A + B"},
      {SUB, "SUB", "D = A - B"},
      {MUL, "MUL", "D = A *  B"},
      {DIV, "DIV", "D = A / B"},
      {MOV, "MOV", " A -> B"},
      {XPY, "POW", "D = Squareroot(D)"}}},
};

} // namespace

TPalette::TPalette()
{
    setObjectName("Palette");
    setFocusPolicy(Qt::NoFocus);
    setUsesScrollButtons(false);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    for (const Page& page : Pages) {
        auto* sheet = new QWidget;
        auto* row = new QHBoxLayout(sheet);
        row->setContentsMargins(4, 3, 4, 3);
        for (const Button& entry : page.buttons) {
            const QString name = IsInstruction(entry.type) ? KindOf(entry.type).mnemonic : entry.caption;
            auto* button = Named<QToolButton>("btn" + name);
            button->setText(entry.caption);
            button->setToolTip(entry.hint);
            button->setMinimumSize(ButtonSize);
            button->setFocusPolicy(Qt::NoFocus);
            button->setProperty("LOType", static_cast<int>(entry.type));
            button->installEventFilter(this);
            row->addWidget(button);
        }
        row->addStretch();
        addTab(sheet, page.title);
    }
}

bool TPalette::eventFilter(QObject* watched, QEvent* event)
{
    auto* button = qobject_cast<QToolButton*>(watched);
    const auto* mouse = dynamic_cast<QMouseEvent*>(event);
    if (!button || !button->isEnabled() || !mouse)
        return QTabWidget::eventFilter(watched, event);

    const QPoint point = mouse->globalPosition().toPoint();
    if (event->type() == QEvent::MouseMove && button->isDown()) {
        emit DragMoved(point);
    } else if (mouse->button() == Qt::LeftButton && event->type() == QEvent::MouseButtonRelease) {
        button->setDown(false);
        emit DragEnded(point);
    } else if (mouse->button() == Qt::LeftButton) {
        emit DragBegan(static_cast<LOType>(button->property("LOType").toInt()));
        // A message box on the way takes the release.
        button->setDown(QGuiApplication::mouseButtons().testFlag(Qt::LeftButton));
    }
    return true;
}

} // namespace telvo::ladder
