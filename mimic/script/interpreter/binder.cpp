#include "mimic/script/interpreter/binder.h"

#include "platform/core/text.h"

namespace telvo::script {

namespace {

class TBinder {
public:
    TBinder(Program& program, const Dialect& dialect, const Environment& environment) : FProgram(program)
    {
        for (const auto* names : {&dialect.constants, &environment.names}) {
            for (auto entry = names->begin(); entry != names->end(); ++entry)
                FConstants.insert(entry.key().toUpper(), entry.value());
        }
        for (const Library* library : dialect.libraries) {
            for (const Builtin& builtin : *library)
                FBuiltins.insert(QString(builtin.name).toUpper(), &builtin);
        }
    }

    void BindRoutine(Routine& routine)
    {
        FRoutine = &routine;
        for (Variable& variable : routine.variables) {
            if (variable.initial)
                BindInitial(*variable.initial);
        }
        BindNode(routine.body);
    }

private:
    /// Initial values are worked out before any statement runs, when variables hold nothing yet.
    void BindInitial(Node& node)
    {
        if (node.kind == NodeKind::Name && BindName(node) && node.isWritable)
            throw Fault(FaultCode::Syntax, "Expected a constant", node.at);
        for (Node& child : node.children)
            BindInitial(child);
    }

    void BindNode(Node& node)
    {
        if (node.kind == NodeKind::Name && !BindName(node) && (FProgram.implicitVariables || node.declares)) {
            FRoutine->variables.push_back({node.name});
            BindName(node);
        }
        // A handler's variable comes last, and must be known in the handler.
        if (node.kind == NodeKind::TryExcept && node.children.back().declares)
            BindNode(node.children.back());
        for (Node& child : node.children) {
            if (node.kind == NodeKind::Apply && child.kind == NodeKind::Name && &child == &node.children.front())
                BindCallee(child);
            else if (node.kind != NodeKind::Member || child.kind != NodeKind::Name)
                BindNode(child);
            else
                BindName(child);
        }
    }

    /// Never declares a variable, and takes a function's own name for a call rather than for its result.
    void BindCallee(Node& node)
    {
        if (!FRoutine->isFunction || !SameText(node.name, FRoutine->name) || !BindToRoutine(node))
            BindName(node);
    }

    bool BindName(Node& node)
    {
        if (BindToVariable(node, *FRoutine) || BindToVariable(node, FProgram.main) || BindToRoutine(node))
            return true;
        const QString key = node.name.toUpper();
        if (FConstants.contains(key)) {
            node.binding = Binding::Constant;
            node.value = FConstants[key];
        } else if (FBuiltins.contains(key)) {
            node.binding = Binding::Builtin;
            node.builtin = FBuiltins[key];
        }
        return node.binding != Binding::Unknown;
    }

    bool BindToVariable(Node& node, const Routine& scope) const
    {
        const auto slot = SlotOf(scope.variables, node.name);
        if (slot) {
            node.binding = &scope == &FProgram.main ? Binding::Global : Binding::Local;
            node.slot = *slot;
            node.isWritable = !scope.variables[*slot].isConstant;
        }
        return slot.has_value();
    }

    bool BindToRoutine(Node& node) const
    {
        const auto slot = SlotOf(FProgram.routines, node.name);
        if (slot) {
            node.binding = Binding::Routine;
            node.slot = *slot;
        }
        return slot.has_value();
    }

    Program& FProgram;
    Routine* FRoutine = nullptr;
    QHash<QString, Variant> FConstants;
    QHash<QString, const Builtin*> FBuiltins;
};

} // namespace

void Bind(Program& program, const Dialect& dialect, const Environment& environment)
{
    TBinder binder(program, dialect, environment);
    // First, because what it declares by use is global.
    binder.BindRoutine(program.main);
    for (Routine& routine : program.routines)
        binder.BindRoutine(routine);
}

} // namespace telvo::script
