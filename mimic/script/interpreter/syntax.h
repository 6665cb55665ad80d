#pragma once

#include "mimic/script/host/fault.h"
#include "mimic/script/host/variant.h"
#include "mimic/script/interpreter/operators.h"

// The tree that both parsers build, and the interpreter walks.

namespace telvo::script {

struct Builtin;

/// With the children that each has.
enum class NodeKind {
    Literal,
    Name,
    Member,     ///< object
    WithObject, ///< of the innermost `With`
    Apply,      ///< a routine, method, array or text; then arguments or indices
    Unary,      ///< operand
    Binary,     ///< left, right
    Unless,     ///< a condition, whose opposite it is
    Group,      ///< an expression in brackets, which is never passed by reference
    List,       ///< values and ranges
    Range,      ///< first, last
    NewArray,   ///< filler, then a range for each dimension

    Block,      ///< statements
    Assign,     ///< target, value
    Resize,     ///< target, new array: keeps the items
    If,         ///< condition and statement in turn; perhaps one more statement
    Case,       ///< subject; list and statement in turn; perhaps one more statement
    For,        ///< variable, first, last, step, body
    ForEach,    ///< variable, array, body
    While,      ///< condition, body
    Repeat,     ///< condition, body: tested afterwards
    With,       ///< object, body
    Leave,      ///< by `flow`
    OnError,    ///< `value` says whether to resume
    TryExcept,  ///< body, handler; perhaps the variable that gets the exception
    TryFinally, ///< body, clean-up
    Raise,      ///< message; none to raise again
};

/// How a statement ends.
enum class Flow { Next, Continue, Break, ExitFor, ExitDo, Return };

/// What a name turned out to mean.
enum class Binding { Unknown, Local, Global, Constant, Routine, Builtin };

struct Node {
    NodeKind kind = NodeKind::Block;
    Position at;
    std::vector<Node> children;
    QString name;
    Variant value;
    Operator operation = Operator::Add;
    /// For a loop, the flow that ends it.
    Flow flow = Flow::Next;
    /// For a name: whether it declares a variable if there is none, even where variables must be declared.
    bool declares = false;
    int height = 1;

    Binding binding = Binding::Unknown;
    std::size_t slot = 0;
    bool isWritable = false;
    const Builtin* builtin = nullptr;
};

struct Variable {
    QString name;
    std::optional<Node> initial;
    bool isConstant = false;
    bool byReference = false;
};

struct Routine {
    QString name;
    /// The parameters first, then a function's result.
    std::vector<Variable> variables;
    std::size_t parameterCount = 0;
    bool isFunction = false;
    Node body;
};

struct Program {
    /// What stands outside the routines. Its variables are the globals.
    Routine main;
    std::vector<Routine> routines;
    /// Whether using a name is enough to declare it.
    bool implicitVariables = false;
};

/// The place of the variable or routine of that name, in any letter case.
template <typename Named>
std::optional<std::size_t> SlotOf(const std::vector<Named>& list, const QString& name)
{
    for (std::size_t slot = 0; slot < list.size(); ++slot) {
        if (list[slot].name.compare(name, Qt::CaseInsensitive) == 0)
            return slot;
    }
    return std::nullopt;
}

} // namespace telvo::script
