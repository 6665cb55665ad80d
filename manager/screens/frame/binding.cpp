#include "manager/screens/frame/binding.h"

#include "manager/screens/frame/screen.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include <utility>

namespace telvo::manager {
namespace {

void OnChange(QWidget* control, const std::function<void()>& changed)
{
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        QObject::connect(edit, &QLineEdit::textChanged, edit, changed);
    else if (auto* spin = qobject_cast<QSpinBox*>(control))
        QObject::connect(spin, &QSpinBox::valueChanged, spin, changed);
    else if (auto* combo = qobject_cast<QComboBox*>(control))
        QObject::connect(combo, &QComboBox::currentIndexChanged, combo, changed);
    else if (auto* picker = qobject_cast<QDateTimeEdit*>(control))
        QObject::connect(picker, &QDateTimeEdit::dateTimeChanged, picker, changed);
    else if (auto* choice = qobject_cast<QRadioButton*>(control))
        QObject::connect(choice, &QRadioButton::toggled, choice, [changed](bool on) { on ? changed() : void(); });
    else if (auto* box = qobject_cast<QAbstractButton*>(control))
        QObject::connect(box, &QAbstractButton::toggled, box, changed);
    else
        throw Exception(control->objectName() + " is no control that edits a register");
}

} // namespace

RegisterRef::RegisterRef(int index) : FIndex([index](int) { return index; }) {}

RegisterRef::RegisterRef(reg::Family family, int offset)
    : FIndex([=](int record) { return family.HasElement(record + offset) ? family(record + offset) : reg::None; })
{
}

RegisterRef::RegisterRef(std::function<int()> index) : FIndex([index = std::move(index)](int) { return index(); }) {}

TBinding::TBinding(TUnitScreen& screen, RegisterRef target, Shower show)
    : FScreen(screen), FTarget(std::move(target)), FShow(std::move(show))
{
}

TBinding& TBinding::EditedBy(QWidget* control, Writer write)
{
    AddControl(control);
    OnChange(control, [this, write = std::move(write)] { Write(write); });
    return *this;
}

TBinding& TBinding::CommittedBy(QLineEdit* edit, TextWriter write)
{
    AddControl(edit);
    const auto commit = [this, edit, write = std::move(write)] {
        bool taken = true;
        Write([&](TRegClass& item) { taken = write(item, edit->text()); });
        if (!taken)
            Show();
    };
    QObject::connect(edit, &QLineEdit::textEdited, edit, [this, commit] { FUncommitted = commit; });
    QObject::connect(edit, &QLineEdit::editingFinished, edit, [this] { Commit(); });
    return *this;
}

void TBinding::AddControl(QWidget* control)
{
    FControls.push_back(control);
    control->setEnabled(IsEditable());
}

TBinding& TBinding::Needs(Access level)
{
    FLevel = level;
    for (QWidget* control : FControls)
        control->setEnabled(IsEditable());
    return *this;
}

TBinding& TBinding::PolledEvery(std::chrono::milliseconds period)
{
    FPeriod = period;
    return *this;
}

TBinding& TBinding::OnReadsOnly()
{
    FOnReadsOnly = true;
    return *this;
}

TBinding& TBinding::Then(std::function<void()> rule)
{
    FRules.push_back(std::move(rule));
    return *this;
}

int TBinding::Index() const
{
    return FTarget.At(FScreen.Record());
}

TRegClass& TBinding::Register() const
{
    return FScreen.Map()[Index()];
}

bool TBinding::IsEditable() const
{
    return FScreen.Allows(FLevel);
}

void TBinding::Show()
{
    if (Index() == reg::None)
        return;
    const TUnitScreen::TFilling filling(FScreen);
    FUncommitted = nullptr;
    FEdited = false;
    FBehind = Register().WritePending();
    FShow(Register());
    RunRules();
}

void TBinding::ShowRead()
{
    // What the operator has entered is newer than a reading that crossed it on the line.
    if (!FUncommitted && !(FEdited && Register().WritePending()))
        Show();
}

void TBinding::ShowWritten()
{
    if (FBehind && !FUncommitted)
        Show();
}

void TBinding::Write(const Writer& write)
{
    if (FScreen.IsFilling() || FScreen.IsClosed() || !IsEditable() || Index() == reg::None)
        return;
    FEdited = true;
    FBehind = false;
    write(Register());
    RunRules();
}

void TBinding::Commit()
{
    if (const std::function<void()> commit = std::exchange(FUncommitted, nullptr))
        commit();
}

void TBinding::Retarget()
{
    if (!FPeriod || Index() == FPolled)
        return;
    FScreen.Polls().Add(Index(), *FPeriod);
    FScreen.Polls().Remove(std::exchange(FPolled, Index()));
}

void TBinding::RunRules() const
{
    for (const auto& rule : FRules)
        rule();
}

} // namespace telvo::manager
