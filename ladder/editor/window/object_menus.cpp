#include "ladder/editor/window/object_menus.h"

#include "kits/utility/telvo_utl.h"
#include "ladder/editor/dialogs/controls.h"
#include "ladder/editor/model/operands.h"
#include "ladder/editor/state/editor_state.h"
#include "ladder/editor/window/label_editor.h"
#include "ladder/editor/window/program_view.h"
#include "platform/core/number_text.h"

#include <QMenu>

#include <cstdint>
#include <utility>

namespace telvo::ladder {
namespace {

/// What the chooser offers for an instruction's operand.
UafSelectFilter FilterFor(LOType type, int slot)
{
    using namespace uaf_filter;
    constexpr UafSelectFilter Writable =
        Inputs | Outputs | LadderVariables | CVariables | TimerNumbers | CounterNumbers;
    constexpr UafSelectFilter Readable = Writable | Alarms | Diagnostics | GasFlowElement0 | GasFlowElement6;
    switch (KindOf(type).family) {
    case Family::Timer:
        return WholeTimers;
    case Family::Counter:
        return WholeCounters;
    case Family::Reset:
        return Outputs | Alarms | WholeTimers | WholeCounters;
    case Family::Compare:
        return Readable;
    case Family::Math:
        return slot == SlotCount(type) - 1 ? Writable : Readable;
    default:
        if (type == LOType::XIC || type == LOType::XIO)
            return Inputs | Outputs | Bits | CVariables | TimerFlags | CounterFlags | GasFlowElement0;
        return type == LOType::OSR ? Bits : Outputs | Bits;
    }
}

/// The chooser names a whole timer or counter by its channel; an operand needs an element too.
QString CompleteChoice(LOType type, const QString& choice)
{
    const QString channel = FirstFields(choice, 2);
    if (HasPreset(type))
        return channel + ',' + QString(KindOf(type).defaultOperands).section(',', 2);
    const bool resetsChannel = type == LOType::RES && (choice.startsWith('T') || choice.startsWith('N'));
    return resetsChannel ? channel + ",0" : choice;
}

void SelectDataPoint(TProgramView& view, TLadderInstruction& instruction, int slot)
{
    const QString choice = SelectUAF_Filter(view.State().Link.SelectedUnit(), FilterFor(instruction.Type, slot));
    if (choice.isEmpty())
        return;
    const UafCheck check = ValidateUaf(instruction.Type, CompleteChoice(instruction.Type, choice));
    if (!check)
        return Complain(&view, FormatText("UAF selection <%s> invalid", choice));
    if (instruction.Slots().isEmpty())
        instruction.SetOperands(check.Text());
    else
        instruction.SetSlot(slot, check.Text());
    view.Program().Modified = true;
    view.DrawProgram();
}

void EnterPreset(TProgramView& view, TLadderInstruction& instruction)
{
    const QString present = QString::number(GetUAFParam(instruction.Operands(), 4));
    const auto answer = AskText(&view, "TimerCounter", "Enter the preset value", present);
    if (!answer)
        return;
    const auto preset = ParseDecimal(answer->trimmed());
    if (!preset || !std::in_range<std::int16_t>(*preset))
        return Complain(&view, "Input out of range");
    instruction.SetOperands(FirstFields(instruction.Operands(), 3) + ',' + answer->trimmed());
    view.Program().Modified = true;
    view.DrawProgram();
}

class TObjectMenu : public QMenu {
public:
    explicit TObjectMenu(TProgramView& view) : QMenu(&view), FView(view)
    {
        setAttribute(Qt::WA_DeleteOnClose);
        if (TLadderInstruction* instruction = view.Program().CurrentInstruction())
            AddInstructionItems(*instruction);
        else if (TRungBranch* list = view.Program().CurrentList())
            AddListItems(*list);
    }

private:
    /// An item acts once the menu has gone and given the keyboard back, provided the selection is still the same.
    QAction* Add(const QString& caption, std::function<void(TProgramView&)> act, bool enabled = true)
    {
        const auto selection = [view = &FView] {
            return std::pair(view->Program().CurLO(), view->Program().CurrentList());
        };
        const auto run = [view = &FView, act = std::move(act), selection, before = selection()] {
            if (selection() == before && !view->State().IsLocked())
                act(*view);
        };
        QAction* item = addAction(caption);
        item->setEnabled(enabled);
        connect(item, &QAction::triggered, &FView,
                [view = &FView, run] { QMetaObject::invokeMethod(view, run, Qt::QueuedConnection); });
        return item;
    }

    void AddListItems(TRungBranch& list)
    {
        setObjectName(list.Start ? "pmBranch" : "pmRung");
        if (!list.Start) {
            TRung& rung = list.Rung();
            const bool isSaved = &rung != FView.Program().Rungs().back().get();
            const auto edit = [&rung](Label label) {
                return [&rung, label](TProgramView& view) { view.Editor().Edit(rung, label); };
            };
            Add("Rung Title", edit(Label::Title), isSaved);
            Add("Rung Comment", edit(Label::Comment), isSaved);
        }
        Add("Delete", &TProgramView::Delete);
        Add("Paste", &TProgramView::Paste);
        Add("Show info", [&list](TProgramView& view) {
            view.State().SetStatusText(Panel::Context, list.Info());
        })->setVisible(false);
    }

    void AddInstructionItems(TLadderInstruction& instruction)
    {
        AddEdit("Title", instruction, Label::Title)->setVisible(false);
        AddEdit("Comment", instruction, Label::Comment)->setVisible(false);
        const Family family = instruction.Kind().family;
        if (family == Family::Bit) {
            setObjectName("pmIO");
            AddEdit("Edit UAF", instruction, Label::Operand);
            AddSelect("Select Data Point  ...", instruction, SlotA, FView.State().Link.IsConnected());
        } else if (family == Family::Compare || family == Family::Math) {
            AddSlotItems(instruction, family == Family::Math);
        } else {
            AddChannelItems(instruction, family);
        }
        addSeparator();
        Add("Cut", &TProgramView::Cut);
        Add("Copy", &TProgramView::Copy);
        Add("Delete", &TProgramView::Delete);
        Add("Change", &TProgramView::Change);
        Add("ShowInfo", &TProgramView::ShowInfo)->setVisible(false);
    }

    void AddSlotItems(TLadderInstruction& instruction, bool isMath)
    {
        setObjectName(isMath ? "pmMath" : "pmCompare");
        for (int slot = SlotA; slot <= (isMath ? SlotD : SlotB); ++slot) {
            const bool exists = slot < instruction.Slots().size();
            const QString dots = !isMath && slot == SlotB ? ".." : "...";
            AddEdit("Edit " + SlotName(slot), instruction, static_cast<Label>(slot))->setEnabled(exists);
            AddSelect("Select " + SlotName(slot) + " Data Point  " + dots, instruction, slot,
                      exists && FView.State().Link.IsConnected());
        }
    }

    void AddChannelItems(TLadderInstruction& instruction, Family family)
    {
        setObjectName("pmTC");
        const auto [edit, select] = family == Family::Timer     ? std::pair("Edit Timer", "Select Timer ...")
                                    : family == Family::Counter ? std::pair("Edit Counter", "Select Counter ...")
                                                                : std::pair("Edit Reset", "Select DataPoint ...");
        AddEdit(edit, instruction, Label::Operand);
        AddSelect(select, instruction, SlotA, true);
        Add(
            "Set preset ...", [&instruction](TProgramView& view) { EnterPreset(view, instruction); },
            family != Family::Reset);
    }

    QAction* AddEdit(const QString& caption, TLadderInstruction& instruction, Label label)
    {
        return Add(caption,
                   [&instruction, label](TProgramView& view) { view.Editor().Edit(instruction, label, true); });
    }

    void AddSelect(const QString& caption, TLadderInstruction& instruction, int slot, bool enabled)
    {
        Add(
            caption, [&instruction, slot](TProgramView& view) { SelectDataPoint(view, instruction, slot); }, enabled);
    }

    TProgramView& FView;
};

} // namespace

void PopUpObjectMenu(TProgramView& view, QPoint globalPoint)
{
    if (view.Program().CurrentList())
        (new TObjectMenu(view))->popup(globalPoint);
}

} // namespace telvo::ladder
