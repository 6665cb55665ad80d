#include "mimic/script/interpreter/operators.h"

#include "mimic/script/host/fault.h"

#include <cmath>
#include <compare>

namespace telvo::script {

namespace {

using enum Operator;

/// Nothing when the result needs a `double`.
std::optional<Integer> WholeResult(Operator operation, Integer left, Integer right)
{
    Integer result = 0;
    const bool overflows = operation == Add        ? __builtin_add_overflow(left, right, &result)
                           : operation == Subtract ? __builtin_sub_overflow(left, right, &result)
                                                   : __builtin_mul_overflow(left, right, &result);
    return overflows ? std::nullopt : std::optional(result);
}

Variant Arithmetic(Operator operation, const Variant& left, const Variant& right)
{
    const Variant a = left.ToNumber();
    const Variant b = right.ToNumber();
    if (a.Is<Integer>() && b.Is<Integer>()) {
        if (const auto whole = WholeResult(operation, *a.As<Integer>(), *b.As<Integer>()))
            return *whole;
    }
    if (operation == Multiply)
        return Finite(a.ToDouble() * b.ToDouble());
    const double result = Finite(a.ToDouble() + (operation == Add ? b.ToDouble() : -b.ToDouble()));
    const bool isDate = operation == Add ? left.Is<Date>() || right.Is<Date>() : left.Is<Date>() && !right.Is<Date>();
    return isDate ? Variant(Date{result}) : Variant(result);
}

Variant Division(Operator operation, const Variant& left, const Variant& right)
{
    if (operation == Divide ? right.ToDouble() == 0 : right.ToInteger() == 0)
        throw Fault::Of(FaultCode::DivisionByZero);
    if (operation == Divide)
        return Finite(left.ToDouble() / right.ToDouble());
    const Integer dividend = left.ToInteger();
    const Integer divisor = right.ToInteger();
    // The processor traps on the lowest integer divided by -1.
    if (divisor == -1)
        return operation == Modulo ? 0 : Arithmetic(Subtract, 0, dividend);
    return operation == Modulo ? dividend % divisor : dividend / divisor;
}

Variant Concatenation(const Variant& left, const Variant& right)
{
    if (left.Is<Null>() && right.Is<Null>())
        return Null();
    const QString start = left.Is<Null>() ? QString() : left.ToText();
    const QString end = right.Is<Null>() ? QString() : right.ToText();
    CheckedSize(start.size() + end.size());
    return start + end;
}

bool IsTextual(const Variant& left, const Variant& right)
{
    const auto fits = [](const Variant& value) { return value.Is<QString>() || value.Is<Empty>(); };
    return fits(left) && fits(right) && (left.Is<QString>() || right.Is<QString>());
}

std::partial_ordering Compare(const Variant& left, const Variant& right)
{
    if (left.Is<Integer>() && right.Is<Integer>())
        return *left.As<Integer>() <=> *right.As<Integer>();
    if ((left.Is<ObjectPtr>() && !left.TryNumber()) || (right.Is<ObjectPtr>() && !right.TryNumber()))
        return left == right ? std::partial_ordering::equivalent : std::partial_ordering::unordered;
    if (IsTextual(left, right))
        return left.ToText().compare(right.ToText()) <=> 0;
    if ((left.Is<Date>() || right.Is<Date>()) && left.TryDateTime() && right.TryDateTime())
        return left.ToDateTime() <=> right.ToDateTime();
    // A text that is no number comes after every number.
    if (left.Is<QString>() && !left.TryNumber())
        return std::partial_ordering::greater;
    if (right.Is<QString>() && !right.TryNumber())
        return std::partial_ordering::less;
    return left.ToDouble() <=> right.ToDouble();
}

bool Contains(const Variant& list, const Variant& value)
{
    return std::ranges::any_of(list.ToArray().Items(), [&](const Variant& item) { return Compare(item, value) == 0; });
}

/// The union or difference of two lists that stand for sets.
Variant Combine(Operator operation, const Variant& left, const Variant& right)
{
    std::vector<Variant> members;
    std::ranges::copy_if(left.ToArray().Items(), std::back_inserter(members),
                         [&](const Variant& member) { return !Contains(right, member); });
    if (operation == Add)
        std::ranges::copy(right.ToArray().Items(), std::back_inserter(members));
    return Variant::ListOf(std::move(members));
}

Integer Bitwise(Operator operation, Integer left, Integer right)
{
    switch (operation) {
    case And:
    case AndThen:
        return left & right;
    case Or:
    case OrElse:
        return left | right;
    case Xor:
        return left ^ right;
    case Eqv:
        return ~(left ^ right);
    default:
        return ~left | right;
    }
}

Variant Logic(Operator operation, const Variant& left, const Variant& right)
{
    // Null is "unknown": it spoils the result only where that depends on it.
    const auto with = [&](Integer unknown) {
        return Bitwise(operation, left.Is<Null>() ? unknown : left.ToInteger(),
                       right.Is<Null>() ? unknown : right.ToInteger());
    };
    const Integer bits = with(0);
    if ((left.Is<Null>() && right.Is<Null>()) || bits != with(-1))
        return Null();
    const auto isTruth = [](const Variant& value) { return value.Is<bool>() || value.Is<Null>(); };
    return isTruth(left) && isTruth(right) ? Variant(bits != 0) : Variant(bits);
}

Variant Shift(Operator operation, const Variant& left, const Variant& right)
{
    constexpr int CountMask = 63;
    const auto bits = std::uint64_t(left.ToInteger());
    const int count = right.ToInt32() & CountMask;
    return operation == ShiftLeft ? bits << count : bits >> count;
}

/// The operators whose result is Null when an operand is.
Variant Strict(Operator operation, const Variant& left, const Variant& right)
{
    switch (operation) {
    case Add:
        if (IsTextual(left, right))
            return Concatenation(left, right);
        [[fallthrough]];
    case Subtract:
        return left.Is<ArrayPtr>() ? Combine(operation, left, right) : Arithmetic(operation, left, right);
    case Multiply:
        return Arithmetic(operation, left, right);
    case Power:
        return Finite(std::pow(left.ToDouble(), right.ToDouble()));
    case ShiftLeft:
    case ShiftRight:
        return Shift(operation, left, right);
    case Equal:
        return Compare(left, right) == 0;
    case Unequal:
        return Compare(left, right) != 0;
    case Less:
        return Compare(left, right) < 0;
    case LessOrEqual:
        return Compare(left, right) <= 0;
    case Greater:
        return Compare(left, right) > 0;
    case GreaterOrEqual:
        return Compare(left, right) >= 0;
    case In:
        return Contains(right, left);
    default:
        return Division(operation, left, right);
    }
}

} // namespace

Variant Operate(Operator operation, const Variant& operand)
{
    if (operand.Is<Null>())
        return Null();
    if (operation == Not)
        return operand.Is<bool>() ? Variant(!operand.ToBool()) : Variant(~operand.ToInteger());
    return Arithmetic(operation == Negate ? Subtract : Add, 0, operand);
}

Variant Operate(Operator operation, const Variant& left, const Variant& right)
{
    switch (operation) {
    case Concatenate:
        return Concatenation(left, right);
    case Is:
        if (!left.Is<ObjectPtr>() || !right.Is<ObjectPtr>())
            throw Fault::Of(FaultCode::ObjectRequired);
        return left == right;
    case And:
    case AndThen:
    case Or:
    case OrElse:
    case Xor:
    case Eqv:
    case Imp:
        return Logic(operation, left, right);
    default:
        return left.Is<Null>() || right.Is<Null>() ? Null() : Strict(operation, left, right);
    }
}

bool Holds(const Variant& condition)
{
    return !condition.Is<Null>() && condition.ToBool();
}

double Finite(double number)
{
    if (!std::isfinite(number))
        throw Fault::Of(std::isnan(number) ? FaultCode::BadArgument : FaultCode::Overflow);
    return number;
}

} // namespace telvo::script
