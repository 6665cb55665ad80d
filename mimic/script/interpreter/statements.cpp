#include "mimic/script/interpreter/interpreter.h"
#include "platform/core/text.h"

#include <QScopeGuard>
#include <QScopedValueRollback>

namespace telvo::script {

namespace {

/// What an exception handler's variable holds.
class TCaught : public TObject {
public:
    explicit TCaught(QString message) : FMessage(std::move(message)) {}

    QString TypeName() const override { return "Exception"; }
    bool Has(const QString& member) const override { return SameText(member, "Message"); }
    Variant Get(const QString& member, std::span<const Variant>) override
    {
        if (!Has(member))
            throw Fault::Of(FaultCode::NoSuchMember, member);
        return FMessage;
    }
    void Set(const QString& member, const Variant&) override { throw Fault::Of(FaultCode::NotAssignable, member); }

private:
    QString FMessage;
};

} // namespace

Flow TInterpreter::Execute(const Node& node, Frame& frame)
{
    if (FAborted)
        throw Abortion{node.at};
    return Located(node, [&] { return ExecuteKind(node, frame); });
}

Flow TInterpreter::ExecuteKind(const Node& node, Frame& frame)
{
    switch (node.kind) {
    case NodeKind::Block:
        return Block(node, frame);
    case NodeKind::If:
        return Choose(
            node.children, [&](const Node& condition) { return Holds(Evaluate(condition, frame)); }, frame);
    case NodeKind::Case:
        return Case(node, frame);
    case NodeKind::For:
        return For(node, frame);
    case NodeKind::ForEach:
        return ForEach(node, frame);
    case NodeKind::While:
    case NodeKind::Repeat:
        return While(node, frame);
    case NodeKind::With:
        return With(node, frame);
    case NodeKind::TryExcept:
    case NodeKind::TryFinally:
        return Try(node, frame);
    case NodeKind::Leave:
        return node.flow;
    case NodeKind::Raise:
        Raise(node, frame);
    case NodeKind::Assign:
        Assign(node.children[0], Evaluate(node.children[1], frame), frame);
        break;
    case NodeKind::Resize:
        Resize(node, frame);
        break;
    case NodeKind::OnError:
        frame.resumesNext = node.value.ToBool();
        FRuntime.lastError.reset();
        FRuntime.lastErrorSource.clear();
        break;
    default:
        Evaluate(node, frame);
    }
    return Flow::Next;
}

Flow TInterpreter::Block(const Node& node, Frame& frame)
{
    for (const Node& statement : node.children) {
        try {
            if (const Flow flow = Execute(statement, frame); flow != Flow::Next)
                return flow;
        } catch (const Fault& fault) {
            if (!frame.resumesNext)
                throw;
            FRuntime.lastError = fault;
        }
    }
    return Flow::Next;
}

Flow TInterpreter::Choose(Nodes branches, const std::function<bool(const Node&)>& applies, Frame& frame)
{
    for (; branches.size() >= 2; branches = branches.subspan(2)) {
        if (Located(branches[0], [&] { return applies(branches[0]); }))
            return Execute(branches[1], frame);
    }
    return branches.empty() ? Flow::Next : Execute(branches[0], frame);
}

Flow TInterpreter::Case(const Node& node, Frame& frame)
{
    const Variant subject = Evaluate(node.children[0], frame);
    const auto is = [&](Operator relation, const Node& other) {
        return Holds(Operate(relation, subject, Evaluate(other, frame)));
    };
    const auto matches = [&](const Node& label) {
        if (label.kind != NodeKind::Range)
            return is(Operator::Equal, label);
        return is(Operator::GreaterOrEqual, label.children[0]) && is(Operator::LessOrEqual, label.children[1]);
    };
    const auto applies = [&](const Node& labels) { return std::ranges::any_of(labels.children, matches); };
    return Choose(Nodes(node.children).subspan(1), applies, frame);
}

/// Runs the body once. Gives how the whole loop ends, if it does.
std::optional<Flow> TInterpreter::Iterate(const Node& loop, Frame& frame)
{
    const Flow flow = Execute(loop.children.back(), frame);
    if (flow == Flow::Next || flow == Flow::Continue)
        return std::nullopt;
    return flow == loop.flow ? Flow::Next : flow;
}

Flow TInterpreter::For(const Node& node, Frame& frame)
{
    const Node& counter = node.children[0];
    const auto number = [&](std::size_t part) {
        const Variant value = Evaluate(node.children[part], frame);
        return value.Is<Date>() ? value : value.ToNumber();
    };
    Variant value = number(1);
    const Variant last = number(2);
    const Variant step = number(3);
    const Operator beyond = step.ToDouble() < 0 ? Operator::Less : Operator::Greater;
    for (;; value = Operate(Operator::Add, Evaluate(counter, frame), step)) {
        Assign(counter, value, frame);
        if (Operate(beyond, value, last).ToBool())
            return Flow::Next;
        if (const auto end = Iterate(node, frame))
            return *end;
    }
}

Flow TInterpreter::ForEach(const Node& node, Frame& frame)
{
    const Variant array = Evaluate(node.children[1], frame);
    for (const Variant& item : array.ToArray().Items()) {
        Assign(node.children[0], item, frame);
        if (const auto end = Iterate(node, frame))
            return *end;
    }
    return Flow::Next;
}

Flow TInterpreter::While(const Node& node, Frame& frame)
{
    for (bool untested = node.kind == NodeKind::Repeat; untested || Holds(Evaluate(node.children[0], frame));
         untested = false) {
        if (const auto end = Iterate(node, frame))
            return *end;
    }
    return Flow::Next;
}

Flow TInterpreter::With(const Node& node, Frame& frame)
{
    frame.withObjects.push_back(Evaluate(node.children[0], frame).ToObject());
    const auto leave = qScopeGuard([&] { frame.withObjects.pop_back(); });
    return Execute(node.children[1], frame);
}

Flow TInterpreter::Try(const Node& node, Frame& frame)
{
    Flow flow = Flow::Next;
    std::optional<Fault> caught;
    try {
        flow = Execute(node.children[0], frame);
    } catch (const Fault& fault) {
        caught = fault;
    }
    if (node.kind == NodeKind::TryFinally) {
        const Flow cleanUp = Execute(node.children[1], frame);
        if (caught)
            throw *caught;
        return cleanUp == Flow::Next ? flow : cleanUp;
    }
    if (!caught)
        return flow;
    const QScopedValueRollback<const Fault*> handling(frame.handling, &*caught);
    if (node.children.size() > 2)
        Assign(node.children[2], ObjectPtr(std::make_shared<TCaught>(MessageOf(*caught))), frame);
    return Execute(node.children[1], frame);
}

void TInterpreter::Resize(const Node& node, Frame& frame)
{
    const auto place = PlaceOf(node.children[0], frame);
    if (place && place->variable->Is<ArrayPtr>()) {
        auto dimensions = Dimensions(node.children[1], frame);
        place->variable->ToWritableArray().Resize(std::move(dimensions));
    } else {
        Assign(node.children[0], Evaluate(node.children[1], frame), frame);
    }
}

void TInterpreter::Raise(const Node& node, Frame& frame)
{
    if (!node.children.empty())
        throw Fault(FaultCode::BadArgument, Evaluate(node.children[0], frame).ToText());
    throw frame.handling ? *frame.handling : Fault(FaultCode::BadArgument, "There is no exception to raise again");
}

} // namespace telvo::script
