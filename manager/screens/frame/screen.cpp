#include "manager/screens/frame/screen.h"

#include "manager/base/core/message_box.h"
#include "manager/base/core/private_messages.h"
#include "manager/base/core/status_log.h"
#include "manager/base/core/unit_ini.h"
#include "manager/base/windows/controls.h"
#include "manager/screens/frame/fields.h"
#include "platform/ui/desktop.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>

namespace telvo::manager {
namespace {

void ListControls(const QLayout* layout, QWidgetList& controls);

void ListControls(QWidget* widget, QWidgetList& controls)
{
    if (const auto* tabs = qobject_cast<QTabWidget*>(widget)) {
        controls << tabs->tabBar();
        for (int page = 0; page < tabs->count(); ++page)
            ListControls(tabs->widget(page), controls);
    } else if (widget->focusPolicy() & Qt::TabFocus) {
        controls << widget;
    } else {
        ListControls(widget->layout(), controls);
    }
}

void ListControls(const QLayout* layout, QWidgetList& controls)
{
    for (int position = 0; layout && position < layout->count(); ++position) {
        QLayoutItem* item = layout->itemAt(position);
        if (item->widget())
            ListControls(item->widget(), controls);
        else
            ListControls(item->layout(), controls);
    }
}

/// The tab order becomes that in which the controls were added to their layouts.
void OrderTabsByLayout(const QWidget& window)
{
    QWidgetList controls;
    ListControls(window.layout(), controls);
    for (qsizetype next = 1; next < controls.size(); ++next)
        QWidget::setTabOrder(controls[next - 1], controls[next]);
}

} // namespace

TUnitScreen::TUnitScreen(const ScreenContext& context, const QString& name, QString positionKey)
    : QDialog(context.owner),
      FUnit(context.unit),
      FAccess(FUnit->AccessCode()),
      FPositionKey(std::move(positionKey)),
      FLifetime(*this, context.ownerLife),
      FPolls(*FUnit),
      FWindow([this](const Message& message) { Receive(message); })
{
    setObjectName(name);
}

TUnitScreen::~TUnitScreen()
{
    // The controls outlive the bindings, and one that loses the focus as it goes would still call them.
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        edit->blockSignals(true);
}

void TUnitScreen::Open(const QString& caption, Placement placement, const std::function<void(const QString&)>& step)
{
    const auto done = [&](const char* text) {
        if (step)
            step(text);
    };
    const KeptAlive alive = KeepAlive();
    FCaption = caption;
    UpdateCaption();
    done("caption set...");
    // The slot forgets the screen when it is destroyed, and a page screen is built without page buttons.
    done("destroy method set...");
    done("page panel freed...");
    SetListening(true);
    AttachUnit();
    if (FClosed)
        return;
    FOpened = true;
    ShowAll();

    OrderTabsByLayout(*this);
    if (!testAttribute(Qt::WA_Resized))
        adjustSize();
    if (const QWidget* owner = parentWidget()) {
        const QRect frame = FrameOfWindow(*owner);
        // Where the unit window sits low, the screen is moved up to show whole.
        switch (placement) {
        case Placement::Own: {
            const QRect own(QPoint(), size().grownBy(FrameMarginsOf(*this)));
            MoveFrameTo(*this, own.translated(frame.center() - own.center()).topLeft());
            break;
        }
        case Placement::ClientTop:
            MoveFrameTo(*this, {frame.left(), owner->geometry().top()});
            break;
        case Placement::Below:
            MoveFrameTo(*this, {frame.left(), frame.bottom() + 1});
            break;
        }
    }
    RestorePosition(*this, *FUnit, FPositionKey);
    show();
    done("shown...");
}

void TUnitScreen::UpdateCaption()
{
    if (!FCaption.isEmpty())
        setWindowTitle(QString(FCaption).replace("%1", FUnit->Name()));
}

void TUnitScreen::done(int result)
{
    const KeptAlive alive = KeepAlive();
    if (!FClosed && CloseQuery(result))
        Dismiss();
}

void TUnitScreen::Dismiss()
{
    if (FClosed)
        return;
    CommitEdits();
    FormClose();
    CloseWindowsOf(*this);
    FClosed = true;
    SetListening(false);
    if (isVisible())
        SaveFormPosition(FUnit->Directory(), FPositionKey, PlaceOf(*this).topLeft());
    QDialog::done(Accepted);
    emit Closed();
    FLifetime.End();
}

void TUnitScreen::SetListening(bool listening)
{
    Map().RemoveReadListener(Handle());
    Map().RemoveWriteListener(Handle());
    FPolls.SetActive(listening && !FClosed);
    if (listening && !FClosed) {
        Map().AddReadListener(Handle());
        Map().AddWriteListener(Handle());
    }
}

void TUnitScreen::Receive(const Message& message)
{
    if (FClosed || !FOpened)
        return;
    const KeptAlive alive = KeepAlive();
    const int index = static_cast<int>(message.lParam);
    if (message.number == WM_REG_READ) {
        const TFilling filling(*this);
        return ShowRegister(index);
    }
    if (message.number == WM_REG_WRITE_DONE) {
        for (TBinding& binding : FBindings) {
            if (binding.Index() == index)
                binding.ShowWritten();
        }
    }
    HandleMessage(message);
}

void TUnitScreen::ShowAll()
{
    for (TBinding& binding : FBindings) {
        if (!binding.FOnReadsOnly)
            binding.Show();
        binding.Retarget();
    }
}

void TUnitScreen::ShowRegister(int index)
{
    for (TBinding& binding : FBindings) {
        if (binding.Index() == index)
            binding.ShowRead();
    }
}

void TUnitScreen::SetRecord(int record)
{
    CommitEdits();
    FRecord = record;
    const TFilling filling(*this);
    emit RecordChanged(record);
    if (FOpened)
        ShowAll();
}

void TUnitScreen::CommitEdits()
{
    for (TBinding& binding : FBindings)
        binding.Commit();
}

void TUnitScreen::QueueReads(std::initializer_list<int> indexes) const
{
    for (const int index : indexes)
        Map()[index].QueueRead();
}

TBinding& TUnitScreen::Watch(RegisterRef target, TBinding::Shower show)
{
    return FBindings.emplace_back(*this, std::move(target), std::move(show));
}

TBinding& TUnitScreen::Bind(QLineEdit* edit, RegisterRef target)
{
    return Watch(std::move(target), [edit](const TRegClass& item) { SetControlText(edit, item.AsString()); })
        .EditedBy(edit, [edit](TRegClass& item) { item.SetString(edit->text()); });
}

TBinding& TUnitScreen::Bind(QSpinBox* spin, RegisterRef target)
{
    return Watch(std::move(target), [spin](const TRegClass& item) { SetSpinValue(spin, item.AsInteger()); })
        .EditedBy(spin, [spin](TRegClass& item) { item.SetInteger(spin->value()); });
}

TBinding& TUnitScreen::Bind(QComboBox* combo, RegisterRef target)
{
    return Watch(std::move(target), [combo](const TRegClass& item) { SetComboIndex(combo, item.AsInteger()); })
        .EditedBy(combo, [combo](TRegClass& item) { item.SetInteger(combo->currentIndex()); });
}

TBinding& TUnitScreen::Bind(QCheckBox* box, RegisterRef target)
{
    return Watch(std::move(target), [box](const TRegClass& item) { box->setChecked(item.AsBoolean()); })
        .EditedBy(box, [box](TRegClass& item) { item.SetInteger(box->isChecked() ? 1 : 0); });
}

TBinding& TUnitScreen::Show(QLabel* label, RegisterRef target, std::function<QString(const TRegClass&)> text)
{
    return Watch(std::move(target),
                 [label, text = std::move(text)](const TRegClass& item) { label->setText(text(item)); });
}

QPushButton* TUnitScreen::Command(const QString& name, const QString& caption, Access level,
                                  std::function<void()> action)
{
    QPushButton* button = Button(name, caption, [this, level, action = std::move(action)] {
        if (FClosed || !Allows(level))
            return;
        const KeptAlive alive = KeepAlive();
        CommitEdits();
        action();
    });
    button->setEnabled(Allows(level));
    return button;
}

QLayout* TUnitScreen::ButtonRow(std::initializer_list<QWidget*> others)
{
    auto* row = new QHBoxLayout;
    for (QWidget* widget : others)
        row->addWidget(widget);
    row->addStretch();
    row->addWidget(Button("btnOK", "OK", [this] { accept(); }));
    return row;
}

TUnitScreen* TScreenSlot::Open(const std::function<TUnitScreen*()>& make, const QString& caption, Placement placement,
                               const std::function<void(const QString&)>& step)
{
    if (TUnitScreen* open = Screen()) {
        BringToFront(*open);
        return open;
    }
    const auto done = [&](const char* text) {
        if (step)
            step(text);
    };
    try {
        FScreen = make();
        // What the screen is for, its unit and its page, it is given as it is made.
        done("created...");
        done("linked...");
        done("page set...");
        FScreen->Open(caption, placement, step);
    } catch (const std::exception& exception) {
        done("EXCEPTION!");
        AddStatusMessage(1, MessageOf(exception));
        if (Screen()) {
            FScreen->Dismiss();
            done("Freed!");
        } else {
            done("Not Freed!");
        }
        ReportLowResources();
        return nullptr;
    }
    return Screen();
}

void CloseWindowsOf(QWidget& owner)
{
    for (TUnitScreen* screen : owner.findChildren<TUnitScreen*>(Qt::FindDirectChildrenOnly))
        screen->Dismiss();
    for (QDialog* dialog : owner.findChildren<QDialog*>()) {
        // Not its own `done`, which may refuse, or write.
        if (dialog->isVisible())
            dialog->QDialog::done(QDialog::Rejected);
    }
}

void RestorePosition(QWidget& window, const TOnlineUnit& unit, const QString& key)
{
    const QPoint place = LoadFormPosition(unit.Directory(), key, window.pos(), window.screen()->virtualSize());
    // A place off this screen shows at its edge, and is stored again as it was until the operator moves the window.
    const QPoint stored(ReadUnitIniInteger(unit.Directory(), key, "Left", place.x()),
                        ReadUnitIniInteger(unit.Directory(), key, "Top", place.y()));
    // A window that was never placed is left to the window manager, which keeps its title bar on the screen.
    if (place != window.pos() || stored != place || window.testAttribute(Qt::WA_Moved))
        RestorePlace(window, QRect(place, QSize()), QRect(stored, QSize()));
}

} // namespace telvo::manager
