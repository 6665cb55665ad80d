#pragma once

#include "mimic/script/interpreter/dialect.h"

#include <QVarLengthArray>

#include <atomic>

namespace telvo::script {

/// Walks the tree of either interpreted language. Others make one with `CreateInterpreter`.
class TInterpreter : public TEngine {
public:
    explicit TInterpreter(const Dialect& dialect) : FDialect(dialect) {}

    Outcome Check(const QString& source) const override;
    Outcome Load(const QString& source, Environment environment) override;
    Outcome Call(const QString& procedure) override;
    void Abort() override { FAborted = true; }

private:
    using Nodes = std::span<const Node>;
    using Indices = QVarLengthArray<Integer, 2>;

    /// No `std::exception`, so that no handler of the script's sees it.
    struct Abortion {
        Position at;
    };

    /// One call of a routine.
    struct Frame {
        explicit Frame(const Routine& routine);

        std::vector<Variant> values;
        /// Each points into `values`, or at the variable that was passed by reference.
        std::vector<Variant*> variables;
        std::vector<ObjectPtr> withObjects;
        bool resumesNext = false;
        /// The exception whose handler is running.
        const Fault* handling = nullptr;
    };

    /// A variable, or an element within it. It stays valid whatever the script does to the array meanwhile.
    struct Place {
        Variant* variable;
        std::vector<Indices> steps;
    };

    /// Gives what `work` throws the node's position, unless it has one.
    template <typename Work>
    static auto Located(const Node& node, Work work)
    {
        try {
            return work();
        } catch (Fault& fault) {
            if (!fault.at)
                fault.at = node.at;
            throw;
        } catch (const std::exception& exception) {
            throw Fault(FaultCode::BadArgument, MessageOf(exception), node.at);
        }
    }

    // interpreter.cpp
    static Outcome Attempt(const std::function<void()>& work);
    void RunBody(const Routine& routine, Frame& frame);
    Variant CallRoutine(const Routine& routine, Nodes arguments, Frame& caller);
    Variant CallBuiltin(const Builtin& builtin, Nodes arguments, Frame& caller);

    // expressions.cpp
    Variant Evaluate(const Node& node, Frame& frame);
    Variant EvaluateKind(const Node& node, Frame& frame);
    std::vector<Variant> EvaluateAll(Nodes nodes, Frame& frame);
    Variant Apply(const Node& callee, Nodes arguments, Frame& frame);
    Variant ApplyName(const Node& name, Nodes arguments, Frame& frame);
    Variant Binary(const Node& node, Frame& frame);
    Variant List(const Node& node, Frame& frame);
    std::vector<TArray::Dimension> Dimensions(const Node& newArray, Frame& frame);
    Indices EvaluateIndices(Nodes nodes, Frame& frame);
    Variant Element(const Variant& whole, const Indices& indices) const;
    ObjectPtr WithObjectHaving(const Node& name, const Frame& frame) const;
    Variant& VariableOf(const Node& name, Frame& frame);
    std::optional<Place> PlaceOf(const Node& node, Frame& frame);
    Variant Read(const Place& place) const;
    void Write(const Place& place, Variant value) const;
    void Assign(const Node& target, Variant value, Frame& frame);

    // statements.cpp
    Flow Execute(const Node& node, Frame& frame);
    Flow ExecuteKind(const Node& node, Frame& frame);
    Flow Block(const Node& node, Frame& frame);
    Flow Choose(Nodes branches, const std::function<bool(const Node&)>& applies, Frame& frame);
    Flow Case(const Node& node, Frame& frame);
    std::optional<Flow> Iterate(const Node& loop, Frame& frame);
    Flow For(const Node& node, Frame& frame);
    Flow ForEach(const Node& node, Frame& frame);
    Flow While(const Node& node, Frame& frame);
    Flow With(const Node& node, Frame& frame);
    Flow Try(const Node& node, Frame& frame);
    void Resize(const Node& node, Frame& frame);
    [[noreturn]] void Raise(const Node& node, Frame& frame);

    const Dialect& FDialect;
    Program FProgram;
    Runtime FRuntime;
    std::optional<Frame> FGlobals;
    int FCallDepth = 0;
    std::atomic<bool> FAborted = false;
};

} // namespace telvo::script
