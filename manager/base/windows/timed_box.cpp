#include "manager/base/windows/timed_box.h"
#include "platform/ui/desktop.h"

#include "platform/core/timer.h"
#include "platform/ui/application.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/modal.h"

#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

#include <array>

namespace telvo::manager {

namespace {

struct ButtonKind {
    BoxButton button;
    const char* caption;
    BoxResult result;
};

constexpr std::array ButtonKinds{
    ButtonKind{BoxButton::Yes, "&Yes", BoxResult::Yes},
    ButtonKind{BoxButton::No, "&No", BoxResult::No},
    ButtonKind{BoxButton::Ok, "OK", BoxResult::Ok},
    ButtonKind{BoxButton::Cancel, "Cancel", BoxResult::Cancel},
    ButtonKind{BoxButton::Abort, "&Abort", BoxResult::Abort},
    ButtonKind{BoxButton::Retry, "&Retry", BoxResult::Retry},
    ButtonKind{BoxButton::Ignore, "&Ignore", BoxResult::Ignore},
    ButtonKind{BoxButton::All, "A&ll", BoxResult::All},
    ButtonKind{BoxButton::NoToAll, "N&o to All", BoxResult::NoToAll},
    ButtonKind{BoxButton::YesToAll, "Y&es to All", BoxResult::YesToAll},
    ButtonKind{BoxButton::Help, "&Help", BoxResult::Help},
};

/// In the order of `BoxType`.
constexpr std::array Icons{QMessageBox::Warning, QMessageBox::Critical, QMessageBox::Information, QMessageBox::Question,
                           QMessageBox::NoIcon};

/// Unlike a plain box it can end without any of its buttons having been pressed.
class TTimedBox : public QMessageBox {
public:
    TTimedBox(const MessageBoxRequest& request, QWidget* parent)
        : QMessageBox(parent), FCanCancel(request.buttons.testFlag(BoxButton::Cancel))
    {
        setIcon(Icons.at(static_cast<std::size_t>(request.type)));
        setWindowTitle(MessageBoxTitle(icon()));
        StayAboveOwnWindows(*this);
        // The boxes of a client's connect open over the client's window: a key typed there answers none of them, and
        // the program's main window is not raised with them.
        OpenOverTheOperatorsWindow(*this);
        setTextFormat(Qt::PlainText);
        setText(request.text);
        for (const ButtonKind& kind : ButtonKinds) {
            if (request.buttons.testFlag(kind.button))
                AddButton(kind);
        }
        if (request.timeout > NoTimeout)
            Timer::SingleShot(request.timeout, this, [this] { QDialog::done(Rejected); });
    }

    BoxResult Answer() const { return FAnswer; }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->matches(QKeySequence::Cancel))
            close();
        else
            QMessageBox::keyPressEvent(event);
    }

    void closeEvent(QCloseEvent* event) override
    {
        if (FCanCancel && isVisible())
            FAnswer = BoxResult::Cancel;
        QDialog::closeEvent(event);
    }

private:
    void AddButton(const ButtonKind& kind)
    {
        // One role for all keeps them in the order of the table.
        QPushButton* button = addButton(kind.caption, ActionRole);
        connect(button, &QPushButton::clicked, this, [this, result = kind.result] { FAnswer = result; });
        if (!defaultButton())
            setDefaultButton(button);
    }

    const bool FCanCancel;
    BoxResult FAnswer = BoxResult::Ok;
};

} // namespace

BoxResult PresentMessageBox(const MessageBoxRequest& request)
{
    TModal<TTimedBox> box(request, DialogParent(nullptr));
    box.Run();
    // Nobody saw the box, or it was taken away: that is no consent.
    if (TApplication::IsTerminating() || !box.Exists())
        return BoxResult::None;
    return box->Answer();
}

} // namespace telvo::manager
