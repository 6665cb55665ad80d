#include "manager/screens/frame/pager.h"

#include "manager/base/windows/controls.h"
#include "manager/screens/frame/fields.h"
#include "manager/screens/frame/screen.h"
#include "platform/ui/icons.h"

#include <QKeyEvent>
#include <QPushButton>

#include <algorithm>

namespace telvo::manager {

TPager::TPager(TUnitScreen& screen, const QString& noun, int pages, int recordsPerPage)
    : FScreen(screen),
      FPages(pages),
      FRecordsPerPage(recordsPerPage),
      btnPrevious(Button("btnPrevious", "Previous " + noun, [this] { Turn(-1); })),
      lblPage(ValueLabel("lblPage")),
      btnNext(Button("btnNext", "Next " + noun, [this] { Turn(1); }))
{
    setObjectName("udPage");
    btnPrevious->setIcon(IconOf(Icon::Previous));
    btnNext->setIcon(IconOf(Icon::Next));
    KeepRoom(btnPrevious);
    KeepRoom(btnNext);
    lblPage->setAlignment(Qt::AlignCenter);
    lblPage->setMinimumWidth(fontMetrics().horizontalAdvance(QString(" Page %1 of %1 ").arg(pages)));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins({});
    row->addWidget(btnPrevious);
    row->addWidget(lblPage);
    row->addWidget(btnNext);
    connect(&screen, &TUnitScreen::RecordChanged, this, &TPager::ShowPage);
    ShowPage();
}

void TPager::CatchKeys(std::initializer_list<QWidget*> except)
{
    FScreen.installEventFilter(this);
    for (QWidget* control : FScreen.findChildren<QWidget*>()) {
        // A list that has dropped down is a window of its own, and keeps its keys.
        if (control->window() == &FScreen && control->focusPolicy() != Qt::NoFocus)
            control->installEventFilter(this);
    }
    for (QWidget* control : except)
        control->removeEventFilter(this);
}

bool TPager::eventFilter(QObject*, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_PageUp && key != Qt::Key_PageDown)
        return false;
    Turn(key == Qt::Key_PageUp ? -1 : 1);
    return true;
}

int TPager::Page() const
{
    return FScreen.Record() / FRecordsPerPage;
}

void TPager::Turn(int pages)
{
    if (const int page = std::clamp(Page() + pages, 0, FPages - 1); page != Page())
        FScreen.SetRecord(page * FRecordsPerPage);
}

void TPager::ShowPage()
{
    btnPrevious->setVisible(Page() > 0);
    btnNext->setVisible(Page() < FPages - 1);
    lblPage->setText(QString("Page %1 of %2").arg(Page() + 1).arg(FPages));
}

} // namespace telvo::manager
