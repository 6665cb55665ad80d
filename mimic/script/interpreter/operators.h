#pragma once

#include "mimic/script/host/variant.h"

namespace telvo::script {

enum class Operator {
    Add,
    Subtract,
    Multiply,
    Divide,
    Power,
    WholeDivide,
    Modulo,
    ShiftLeft,
    ShiftRight,
    Concatenate,
    Equal,
    Unequal,
    Less,
    LessOrEqual,
    Greater,
    GreaterOrEqual,
    Is,
    In,
    And,
    Or,
    /// As `And` and `Or`, but a Boolean on the left that settles the matter spares the right.
    AndThen,
    OrElse,
    Xor,
    Eqv,
    Imp,
    Not,
    Negate,
    Plus,
};

Variant Operate(Operator operation, const Variant& operand);
Variant Operate(Operator operation, const Variant& left, const Variant& right);

/// Whether a condition is met; Null is not.
bool Holds(const Variant& condition);

/// `number`, unless it is infinite or no number.
double Finite(double number);

} // namespace telvo::script
