#include "mimic/script/interpreter/interpreter.h"

#include <ranges>

namespace telvo::script {

namespace {

/// Texts count from 1.
qsizetype OffsetIn(const QString& text, std::span<const Integer> indices)
{
    if (indices.size() != 1 || indices[0] < 1 || indices[0] > text.size())
        throw Fault::Of(FaultCode::BadSubscript);
    return indices[0] - 1;
}

/// Of whole numbers, or of characters.
void AppendRange(std::vector<Variant>& items, const Variant& first, const Variant& last)
{
    const bool isText = first.Is<QString>();
    const auto code = [isText](const Variant& end) -> Integer {
        return isText && end.ToText().size() == 1 ? end.ToText()[0].unicode() : end.ToInt32();
    };
    CheckedSize(std::ssize(items) + std::max<Integer>(code(last) - code(first), 0));
    for (Integer member = code(first), end = code(last); member <= end; ++member)
        items.push_back(isText ? Variant(QString(QChar(char16_t(member)))) : Variant(member));
}

} // namespace

Variant TInterpreter::Evaluate(const Node& node, Frame& frame)
{
    return Located(node, [&] { return EvaluateKind(node, frame); });
}

Variant TInterpreter::EvaluateKind(const Node& node, Frame& frame)
{
    const Nodes parts = node.children;
    switch (node.kind) {
    case NodeKind::Name:
    case NodeKind::Member:
        return Apply(node, {}, frame);
    case NodeKind::Apply:
        return Apply(parts[0], parts.subspan(1), frame);
    case NodeKind::WithObject:
        return frame.withObjects.back();
    case NodeKind::Unary:
        return Operate(node.operation, Evaluate(parts[0], frame));
    case NodeKind::Binary:
        return Binary(node, frame);
    case NodeKind::Unless:
        return !Holds(Evaluate(parts[0], frame));
    case NodeKind::Group:
        return Evaluate(parts[0], frame);
    case NodeKind::List:
        return List(node, frame);
    case NodeKind::NewArray:
        return std::make_shared<TArray>(Dimensions(node, frame), Evaluate(parts[0], frame));
    default:
        return node.value;
    }
}

std::vector<Variant> TInterpreter::EvaluateAll(Nodes nodes, Frame& frame)
{
    std::vector<Variant> values;
    for (const Node& node : nodes)
        values.push_back(Evaluate(node, frame));
    return values;
}

Variant TInterpreter::Apply(const Node& callee, Nodes arguments, Frame& frame)
{
    if (callee.kind == NodeKind::Name)
        return ApplyName(callee, arguments, frame);
    if (callee.kind == NodeKind::Member) {
        const Variant object = Evaluate(callee.children[0], frame);
        return object.ToObject()->Get(callee.name, EvaluateAll(arguments, frame));
    }
    const Variant whole = Evaluate(callee, frame);
    return Element(whole, EvaluateIndices(arguments, frame));
}

Variant TInterpreter::ApplyName(const Node& name, Nodes arguments, Frame& frame)
{
    if (const ObjectPtr object = WithObjectHaving(name, frame))
        return object->Get(name.name, EvaluateAll(arguments, frame));
    switch (name.binding) {
    case Binding::Unknown:
        throw Fault::Of(FaultCode::Undefined, name.name, name.at);
    case Binding::Routine:
        return CallRoutine(FProgram.routines[name.slot], arguments, frame);
    case Binding::Builtin:
        return CallBuiltin(*name.builtin, arguments, frame);
    default:
        const Variant& value = name.binding == Binding::Constant ? name.value : VariableOf(name, frame);
        return arguments.empty() ? value : Element(value, EvaluateIndices(arguments, frame));
    }
}

Variant TInterpreter::Binary(const Node& node, Frame& frame)
{
    const Variant left = Evaluate(node.children[0], frame);
    if (const bool* truth = left.As<bool>(); truth && node.operation == (*truth ? Operator::OrElse : Operator::AndThen))
        return left;
    return Operate(node.operation, left, Evaluate(node.children[1], frame));
}

Variant TInterpreter::List(const Node& node, Frame& frame)
{
    std::vector<Variant> items;
    for (const Node& item : node.children) {
        if (item.kind == NodeKind::Range) {
            const std::vector<Variant> ends = EvaluateAll(item.children, frame);
            AppendRange(items, ends[0], ends[1]);
        } else {
            items.push_back(Evaluate(item, frame));
        }
    }
    return Variant::ListOf(std::move(items));
}

std::vector<TArray::Dimension> TInterpreter::Dimensions(const Node& newArray, Frame& frame)
{
    std::vector<TArray::Dimension> dimensions;
    for (const Node& range : Nodes(newArray.children).subspan(1)) {
        const Integer first = Evaluate(range.children[0], frame).ToInt32();
        dimensions.push_back({first, Evaluate(range.children[1], frame).ToInt32() - first + 1});
    }
    return dimensions;
}

TInterpreter::Indices TInterpreter::EvaluateIndices(Nodes nodes, Frame& frame)
{
    Indices indices;
    for (const Node& node : nodes)
        indices.push_back(Evaluate(node, frame).ToInteger());
    return indices;
}

Variant TInterpreter::Element(const Variant& whole, const Indices& indices) const
{
    if (const auto* text = whole.As<QString>(); text && FDialect.indexesText)
        return text->mid(OffsetIn(*text, indices), 1);
    return whole.ToArray().At(indices);
}

ObjectPtr TInterpreter::WithObjectHaving(const Node& name, const Frame& frame) const
{
    if (FDialect.withOpensScope) {
        for (const ObjectPtr& object : frame.withObjects | std::views::reverse) {
            if (object->Has(name.name))
                return object;
        }
    }
    return nullptr;
}

Variant& TInterpreter::VariableOf(const Node& name, Frame& frame)
{
    return *(name.binding == Binding::Global ? *FGlobals : frame).variables[name.slot];
}

std::optional<TInterpreter::Place> TInterpreter::PlaceOf(const Node& node, Frame& frame)
{
    if (node.isWritable && !WithObjectHaving(node, frame))
        return Place{&VariableOf(node, frame)};
    if (node.kind != NodeKind::Apply)
        return std::nullopt;
    auto place = PlaceOf(node.children[0], frame);
    if (place && node.children.size() > 1)
        place->steps.push_back(EvaluateIndices(Nodes(node.children).subspan(1), frame));
    return place;
}

Variant TInterpreter::Read(const Place& place) const
{
    Variant value = *place.variable;
    for (const Indices& step : place.steps)
        value = Element(value, step);
    return value;
}

void TInterpreter::Write(const Place& place, Variant value) const
{
    Variant* target = place.variable;
    for (const Indices& step : place.steps) {
        if (target->Is<QString>() && FDialect.indexesText) {
            *target = target->ToText().replace(OffsetIn(target->ToText(), step), 1, value.ToText().left(1));
            return;
        }
        target = &target->ToWritableArray().At(step);
    }
    *target = std::move(value);
}

void TInterpreter::Assign(const Node& target, Variant value, Frame& frame)
{
    if (const auto place = PlaceOf(target, frame))
        return Write(*place, std::move(value));
    if (target.kind == NodeKind::Member)
        return Evaluate(target.children[0], frame).ToObject()->Set(target.name, value);
    if (const ObjectPtr object = WithObjectHaving(target, frame))
        return object->Set(target.name, value);
    const bool isUnknown = target.kind == NodeKind::Name && target.binding == Binding::Unknown;
    throw Fault::Of(isUnknown ? FaultCode::Undefined : FaultCode::NotAssignable, target.name, target.at);
}

} // namespace telvo::script
