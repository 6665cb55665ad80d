#include "ladder/editor/window/accessible_view.h"

#include "ladder/editor/model/instruction_face.h"
#include "ladder/editor/window/program_view.h"

#include <QAccessibleWidget>
#include <QPointer>

namespace telvo::ladder {
namespace {

/// The instruction at `index` in the order of the program file, else nothing.
const TLadderInstruction* InstructionOf(TProgramView& view, int index)
{
    const TLadderInstruction* found = nullptr;
    for (const auto& rung : view.Program().Rungs()) {
        ForEachInstruction(*rung, [&](TLadderInstruction& instruction) {
            if (index-- == 0)
                found = &instruction;
        });
        if (found)
            break;
    }
    return found;
}

/// Every instruction of the program, those of its branches too, as `InstructionOf` counts them.
int InstructionCount(TProgramView& view)
{
    int count = 0;
    for (const auto& rung : view.Program().Rungs())
        ForEachInstruction(*rung, [&](TLadderInstruction& /*instruction*/) { ++count; });
    return count;
}

/// What the lamps of an instruction and the rows beneath them show: "lit" or "unlit" for the mnemonic, then the
/// cells of a timer or counter with those that are lit marked, then the rows.
QString StateOf(const InstructionFace& face)
{
    QStringList parts{face.mnemonic.lit ? "lit" : "unlit"};
    for (const Lamp& cell : face.cells)
        parts << (cell.lit ? cell.text + " lit" : cell.text);
    return (parts + face.rows).join(", ");
}

/// One instruction of a view, found by its place in the program each time, since the program changes under it.
class TAccessibleInstruction : public QAccessibleInterface {
public:
    TAccessibleInstruction(TProgramView* view, int index) : FView(view), FIndex(index) {}

    bool isValid() const override { return Instruction() != nullptr; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return FView ? FView->window()->windowHandle() : nullptr; }
    QVector<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation /*match*/) const override
    {
        return {};
    }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }
    QAccessibleInterface* parent() const override
    {
        return FView ? QAccessible::queryAccessibleInterface(FView.data()) : nullptr;
    }
    QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }

    QString text(QAccessible::Text kind) const override
    {
        const TLadderInstruction* instruction = Instruction();
        if (!instruction)
            return {};
        const InstructionFace face = FaceOf(*instruction);
        if (kind == QAccessible::Name)
            return QStringList{face.mnemonic.text, face.operand}.join(' ').trimmed();
        if (kind == QAccessible::Value)
            return StateOf(face);
        if (kind == QAccessible::Description)
            return instruction->Title;
        return {};
    }
    void setText(QAccessible::Text /*kind*/, const QString& /*text*/) override {}

    QRect rect() const override
    {
        const TLadderInstruction* instruction = Instruction();
        if (!instruction)
            return {};
        const QRect onSheet = FView->Layout().PlaceOf(*instruction);
        return {FView->viewport()->mapToGlobal(onSheet.topLeft() - FView->ScrollPosition()), onSheet.size()};
    }
    QAccessible::Role role() const override { return QAccessible::Graphic; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invalid = !isValid();
        return state;
    }

private:
    const TLadderInstruction* Instruction() const { return FView ? InstructionOf(*FView, FIndex) : nullptr; }

    QPointer<TProgramView> FView;
    int FIndex;
};

/// The view with its widgets, and then its instructions.
class TAccessibleView : public QAccessibleWidget {
public:
    explicit TAccessibleView(TProgramView* view) : QAccessibleWidget(view, QAccessible::Client), FView(view) {}

    ~TAccessibleView() override
    {
        for (const QAccessible::Id id : FInstructions)
            QAccessible::deleteAccessibleInterface(id);
    }
    TAccessibleView(const TAccessibleView&) = delete;
    TAccessibleView& operator=(const TAccessibleView&) = delete;

    int childCount() const override { return QAccessibleWidget::childCount() + InstructionCount(*FView); }

    QAccessibleInterface* child(int index) const override
    {
        const int widgets = QAccessibleWidget::childCount();
        if (index < widgets)
            return QAccessibleWidget::child(index);
        const auto instruction = static_cast<std::size_t>(index - widgets);
        if (index < 0 || index >= childCount())
            return nullptr;
        // Each part once: the registry owns them, and hands them out by id.
        while (FInstructions.size() <= instruction) {
            FInstructions.push_back(QAccessible::registerAccessibleInterface(
                new TAccessibleInstruction(FView, static_cast<int>(FInstructions.size()))));
        }
        return QAccessible::accessibleInterface(FInstructions[instruction]);
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto found = std::ranges::find_if(
            FInstructions, [child](QAccessible::Id id) { return QAccessible::accessibleInterface(id) == child; });
        if (found == FInstructions.end())
            return QAccessibleWidget::indexOfChild(child);
        return QAccessibleWidget::childCount() + static_cast<int>(found - FInstructions.begin());
    }

    void TellChangedLamps()
    {
        const int widgets = QAccessibleWidget::childCount();
        const int count = InstructionCount(*FView);
        std::vector<QString> states;
        states.reserve(static_cast<std::size_t>(count));
        for (int index = 0; index < count; ++index) {
            QAccessibleInterface* part = child(widgets + index);
            const QString& state = states.emplace_back(part ? part->text(QAccessible::Value) : QString());
            if (part && states.size() <= FStates.size() && FStates[states.size() - 1] != state) {
                QAccessibleValueChangeEvent change(part, state);
                QAccessible::updateAccessibility(&change);
            }
        }
        FStates = std::move(states);
    }

private:
    TProgramView* FView;
    mutable std::vector<QAccessible::Id> FInstructions;
    /// What the lamps showed at the last `TellChangedLamps`.
    std::vector<QString> FStates;
};

QAccessibleInterface* InterfaceOf(const QString& /*className*/, QObject* object)
{
    auto* view = qobject_cast<TProgramView*>(object);
    return view ? new TAccessibleView(view) : nullptr;
}

} // namespace

void TellChangedLamps(TProgramView& view)
{
    // Nobody hears without an assistive tool, and asking for the view's interface would make one.
    if (!QAccessible::isActive())
        return;
    if (auto* face = dynamic_cast<TAccessibleView*>(QAccessible::queryAccessibleInterface(&view)))
        face->TellChangedLamps();
}

void MakeProgramViewsAccessible()
{
    [[maybe_unused]] static const bool installed = [] {
        QAccessible::installFactory(&InterfaceOf);
        return true;
    }();
}

} // namespace telvo::ladder
