#pragma once

#include "mimic/script/host/engine.h"
#include "mimic/script/interpreter/syntax.h"

#include <random>

namespace telvo::script {

/// What lasts between the statements of one run, beside its variables.
struct Runtime {
    Environment environment;
    /// The last error that was passed over, until the script clears it.
    std::optional<Fault> lastError;
    QString lastErrorSource;
    /// Every run draws the same numbers until it asks for others.
    std::mt19937 random;
};

/// The arguments of a built-in function.
struct Arguments {
    std::vector<Variant> values;
    Runtime& runtime;

    /// One that was left out is empty.
    const Variant& operator[](std::size_t index) const;
    bool Has(std::size_t index) const { return !(*this)[index].Is<Empty>(); }
    QString Text(std::size_t index) const { return (*this)[index].ToText(); }
    double Real(std::size_t index) const { return (*this)[index].ToDouble(); }
    DateTime Time(std::size_t index) const { return (*this)[index].ToDateTime(); }
    /// Has 32 bits, so sums of a few cannot overflow.
    Integer Whole(std::size_t index, int fallback = 0) const { return Has(index) ? values[index].ToInt32() : fallback; }
    /// As `Whole`, and refused outside `lowest` to `highest`.
    int Within(std::size_t index, int lowest, int highest, int fallback = 0) const;
};

struct Builtin {
    enum Trait {
        /// The result is Null when an argument is.
        PassesNull = 1,
        /// What it leaves in those arguments is stored in the caller's variables.
        ChangesFirst = 2,
        ChangesSecond = 4,
        ChangesAllButFirst = 0xFC,
    };

    const char* name;
    std::size_t fewest;
    std::size_t most;
    Variant (*run)(Arguments&);
    int traits = 0;

    bool Changes(std::size_t argument) const { return traits > PassesNull && (traits >> (argument + 1) & 1); }
};

using Library = std::vector<Builtin>;

/// All that sets one interpreted language apart from the other.
struct Dialect {
    Program (*parse)(const QString& source);
    std::vector<const Library*> libraries;
    QHash<QString, Variant> constants;
    /// Whether, inside `with`, a bare name may be a member of the object.
    bool withOpensScope = false;
    /// Whether `text[1]` is a text's first character.
    bool indexesText = false;
};

std::unique_ptr<TEngine> CreateInterpreter(const Dialect& dialect);

/// The functions that both languages have, and parts of those that differ only in name.
const Library& CommonLibrary();
Variant UpperCase(Arguments& arguments);
Variant LowerCase(Arguments& arguments);
Variant TrimLeft(Arguments& arguments);
Variant TrimRight(Arguments& arguments);
Variant SquareRoot(Arguments& arguments);
Variant Logarithm(Arguments& arguments);
Variant ArcTangent(Arguments& arguments);
Variant CharacterCode(Arguments& arguments);
/// At least 0, and below 1.
double RandomFraction(Runtime& runtime);
/// An `Integer` where it fits one.
Variant WholeNumber(double whole);

template <int CalendarFields::*Field>
Variant CalendarField(Arguments& arguments)
{
    return arguments.Time(0).Fields().*Field;
}

template <typename T>
Variant HasType(Arguments& arguments)
{
    return arguments[0].Is<T>();
}

} // namespace telvo::script
