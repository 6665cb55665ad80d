#include "mimic/script/interpreter/interpreter.h"

#include "mimic/script/interpreter/binder.h"

#include <QScopedValueRollback>

#include <pthread.h>

namespace telvo::script {

namespace {

constexpr int DeepestCalls = 2000;
/// Enough for the tallest tree, and for a wait at its top that serves the whole program.
constexpr std::uintptr_t StackReserve = 2 << 20;

/// Counting calls is not enough: one call may take little stack or much, and scripts run inside each other's waits.
bool IsStackLow()
{
    thread_local const std::uintptr_t bottom = [] {
        void* lowest = nullptr;
        std::size_t size = 0;
        if (pthread_attr_t attributes; pthread_getattr_np(pthread_self(), &attributes) == 0) {
            pthread_attr_getstack(&attributes, &lowest, &size);
            pthread_attr_destroy(&attributes);
        }
        return std::uintptr_t(lowest);
    }();
    return std::uintptr_t(__builtin_frame_address(0)) < bottom + StackReserve;
}

} // namespace

std::unique_ptr<TEngine> CreateInterpreter(const Dialect& dialect)
{
    return std::make_unique<TInterpreter>(dialect);
}

TInterpreter::Frame::Frame(const Routine& routine) : values(routine.variables.size())
{
    variables.reserve(values.size());
    for (Variant& value : values)
        variables.push_back(&value);
}

Outcome TInterpreter::Attempt(const std::function<void()>& work)
{
    try {
        work();
        return {};
    } catch (const Fault& fault) {
        return ScriptError{MessageOf(fault), fault.at};
    } catch (const Abortion& abortion) {
        return Aborted(abortion.at);
    }
}

Outcome TInterpreter::Check(const QString& source) const
{
    return Attempt([&] {
        Program program = FDialect.parse(source);
        Bind(program, FDialect, {});
    });
}

Outcome TInterpreter::Load(const QString& source, Environment environment)
{
    return Attempt([&] {
        Program program = FDialect.parse(source);
        Bind(program, FDialect, environment);
        FProgram = std::move(program);
        FRuntime.environment = std::move(environment);
        RunBody(FProgram.main, FGlobals.emplace(FProgram.main));
    });
}

Outcome TInterpreter::Call(const QString& procedure)
{
    const auto slot = SlotOf(FProgram.routines, procedure);
    if (!slot)
        return Missing(procedure);
    return Attempt([&] { CallRoutine(FProgram.routines[*slot], {}, *FGlobals); });
}

void TInterpreter::RunBody(const Routine& routine, Frame& frame)
{
    // Constants first: the size of an array may name one that is declared further down.
    for (const bool constants : {true, false}) {
        for (std::size_t slot = routine.parameterCount; slot < routine.variables.size(); ++slot) {
            const Variable& variable = routine.variables[slot];
            if (variable.initial && variable.isConstant == constants)
                frame.values[slot] = Evaluate(*variable.initial, frame);
        }
    }
    Execute(routine.body, frame);
}

Variant TInterpreter::CallRoutine(const Routine& routine, Nodes arguments, Frame& caller)
{
    if (arguments.size() != routine.parameterCount)
        throw Fault::Of(FaultCode::ArgumentCount, routine.name);
    if (FCallDepth >= DeepestCalls || IsStackLow())
        throw Fault::Of(FaultCode::OutOfStack);

    // An array may move while the routine runs, so an element is lent as a copy, and stored if it was changed.
    struct Loan {
        std::size_t slot;
        Place place;
        Variant value;
    };
    std::vector<Loan> loans;
    Frame frame(routine);
    for (std::size_t slot = 0; slot < arguments.size(); ++slot) {
        auto place = routine.variables[slot].byReference ? PlaceOf(arguments[slot], caller) : std::nullopt;
        if (!place) {
            frame.values[slot] = Evaluate(arguments[slot], caller);
        } else if (place->steps.empty()) {
            frame.variables[slot] = place->variable;
        } else {
            frame.values[slot] = Read(*place);
            loans.push_back({slot, std::move(*place), frame.values[slot]});
        }
    }

    const QScopedValueRollback deeper(FCallDepth, FCallDepth + 1);
    RunBody(routine, frame);
    for (const Loan& loan : loans) {
        if (frame.values[loan.slot] != loan.value)
            Write(loan.place, frame.values[loan.slot]);
    }
    return routine.isFunction ? frame.values[routine.parameterCount] : Variant();
}

Variant TInterpreter::CallBuiltin(const Builtin& builtin, Nodes arguments, Frame& caller)
{
    if (arguments.size() < builtin.fewest || arguments.size() > builtin.most)
        throw Fault::Of(FaultCode::ArgumentCount, builtin.name);
    Arguments given{EvaluateAll(arguments, caller), FRuntime};
    if (builtin.traits & Builtin::PassesNull && std::ranges::any_of(given.values, &Variant::Is<Null>))
        return Null();
    Variant result = builtin.run(given);
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        if (builtin.Changes(index))
            Assign(arguments[index], std::move(given.values[index]), caller);
    }
    return result;
}

} // namespace telvo::script
