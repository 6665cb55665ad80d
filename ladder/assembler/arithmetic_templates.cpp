#include "ladder/assembler/arithmetic_templates.h"

namespace telvo::assembler {
namespace {

using namespace m68k;

struct Value {
    Source source;
    bool isFloat;
};

/// A constant has the type of the destination.
Value SourceValue(char type, Source point, bool floatDestination)
{
    if (type == 'c')
        return {floatDestination ? D4 : D2, floatDestination};
    return {point, type == 'f'};
}

/// No value is held in D0 or D1 across a call of the firmware, which may change both.
class TArithmeticWriter {
public:
    TArithmeticWriter(Operation operation, std::string_view types)
        : FOperation(operation),
          FTypes(types),
          FFloatDestination(types[2] == 'f'),
          FFirst(SourceValue(types[0], AtA1, FFloatDestination)),
          FSecond(SourceValue(types[1], AtA2, FFloatDestination))
    {
    }

    Words Write()
    {
        if (FFloatDestination)
            GuardForcedPoint();
        FCode.Emit(MoveWordToD1, D0);
        FCode.BranchTo(FOperation == Operation::Divide ? Label::End : Label::RungFalse, BranchIfZero);
        Compute();
        SetRungCondition();
        return FCode.Finish();
    }

private:
    void GuardForcedPoint()
    {
        FCode.Emit({0xB7FC, DataPage, 0x0FA4}); // CMPA.L #<last I/O point>,A3
        FCode.BranchTo(Label::Unguarded, BranchIfHigher);
        FCode.Emit({0x322B, 0x0006, 0x0C41, 0x0100}); // MOVE.W 6(A3),D1; CMPI.W #<forced>,D1
        FCode.BranchTo(Label::End, BranchIfNotLower);
        FCode.Place(Label::Unguarded);
    }

    void Compute()
    {
        // Sources of one type are computed in that type, mixed ones in the destination's.
        const bool inFloat = FFirst.isFloat == FSecond.isFloat ? FFirst.isFloat : FFloatDestination;
        const bool divides = FOperation == Operation::Divide;
        if (FOperation == Operation::Power)
            RaiseToPower();
        else if (inFloat)
            divides ? DivideFloats() : CombineFloats();
        else
            divides ? DivideIntegers() : CombineIntegers();
    }

    void CombineIntegers()
    {
        // At most one source is a float, so D0 is enough to hold the converted one.
        const Source first = AsInteger(FFirst);
        const Source second = AsInteger(FSecond);
        FCode.Emit(MoveWordToD1, first);
        FCode.Emit(FOperation == Operation::Add        ? AddToD1
                   : FOperation == Operation::Subtract ? SubtractFromD1
                                                       : MultiplyD1,
                   second);
        Store({D1, false});
    }

    void DivideIntegers()
    {
        BranchIfValueIsZero(FFirst, Label::ZeroDividend);
        if (FSecond.isFloat)
            BranchIfValueIsZero(FSecond, Label::RungFalse);
        const Source dividend = AsInteger(FFirst);
        // The divisor is tested after its conversion too: a fraction becomes 0, on which DIVS traps.
        FCode.Emit(MoveWordToD1, AsInteger(FSecond));
        FCode.BranchTo(Label::RungFalse, BranchIfZero);
        if (dividend != D0)
            FCode.Emit(MoveWordToD0, dividend);
        FCode.Emit({ExtendD0});
        FCode.Emit(DivideD0, D1);
        Store({D0, false});
    }

    void CombineFloats()
    {
        if (FOperation == Operation::Subtract)
            CallWithFloats(Firmware::Subtract, FFirst, FSecond);
        else
            CallWithFloats(FOperation == Operation::Add ? Firmware::Add : Firmware::Multiply, FSecond, FFirst);
        Store({D0, true});
        FCode.Emit({Release8});
    }

    void DivideFloats()
    {
        if (FTypes == "fif")
            BranchIfComparesToZero(FFirst, Label::ZeroDividend);
        else
            BranchIfValueIsZero(FFirst, Label::ZeroDividend);
        if (FTypes == "iff")
            BranchIfComparesToZero(FSecond, Label::RungFalse);
        else
            BranchIfValueIsZero(FSecond, Label::RungFalse);
        CallWithFloats(Firmware::Divide, FFirst, FSecond);
        FCode.Emit({Release8});
        Store({D0, true});
    }

    /// Builds three doubles on the stack: from the top, the base, the exponent and the result.
    void RaiseToPower()
    {
        FCode.Emit({ReserveStack, 16});
        // The arguments of the first conversion, padded to eight bytes, become the room for the base.
        ConvertToDoubleOnStack(FSecond);
        if (!FSecond.isFloat)
            FCode.Emit({Reserve2});
        ConvertToDoubleOnStack(FFirst);
        FCode.Emit({FFirst.isFloat ? Release8 : Release6, PushStackAddress, 16});
        FCode.Call(Firmware::Power);
        FCode.Emit({ReleaseStack, 20});
        FCode.Call(FFloatDestination ? Firmware::DoubleToFloat : Firmware::DoubleToInteger);
        Store({D0, FFloatDestination});
        FCode.Emit({Release8});
    }

    void SetRungCondition()
    {
        FCode.BranchTo(Label::RungTrue);
        FCode.Place(Label::RungFalse);
        FCode.Emit({ClearD0});
        FCode.BranchTo(Label::End);
        if (FOperation == Operation::Divide) {
            FCode.Place(Label::ZeroDividend);
            FCode.Emit({FFloatDestination ? ClearLongAtA3 : ClearWordAtA3});
        }
        FCode.Place(Label::RungTrue);
        FCode.Emit({LoadD0, 1});
    }

    void Push(Value value) { FCode.Emit(value.isFloat ? PushLong : PushWord, value.source); }

    /// Where the value is found in the wanted type: in D0 when it had to be converted.
    Source Convert(Value value, bool toFloat)
    {
        if (value.isFloat == toFloat)
            return value.source;
        Push(value);
        FCode.Call(toFloat ? Firmware::IntegerToFloat : Firmware::FloatToInteger);
        FCode.Emit({toFloat ? Release2 : Release4});
        return D0;
    }
    Source AsInteger(Value value) { return Convert(value, false); }
    Source AsFloat(Value value) { return Convert(value, true); }

    /// Fills the eight bytes on top of the stack, and leaves the call's arguments above them.
    void ConvertToDoubleOnStack(Value value)
    {
        Push(value);
        FCode.Emit({PushStackAddress, static_cast<Word>(value.isFloat ? 4 : 2)});
        FCode.Call(value.isFloat ? Firmware::FloatToDouble : Firmware::IntegerToDouble);
    }

    /// Leaves the arguments on the stack.
    void CallWithFloats(Firmware routine, Value firstArgument, Value secondArgument)
    {
        FCode.Emit(PushLong, AsFloat(secondArgument));
        FCode.Emit(PushLong, AsFloat(firstArgument));
        FCode.Call(routine);
    }

    void BranchIfValueIsZero(Value value, Label label)
    {
        FCode.Emit(value.isFloat ? TestLong : TestWord, value.source);
        FCode.BranchTo(label, BranchIfZero);
    }

    void BranchIfComparesToZero(Value value, Label label)
    {
        // The routine compares two floats, so the zero must not be left to what lies on the stack.
        FCode.Emit({PushZeroLong});
        Push(value);
        FCode.Call(Firmware::Compare);
        FCode.Emit({Release8});
        FCode.Emit(TestByte, D0);
        FCode.BranchTo(label, BranchIfZero);
    }

    void Store(Value result)
    {
        FCode.Emit(FFloatDestination ? StoreLongAtA3 : StoreWordAtA3, Convert(result, FFloatDestination));
    }

    Operation FOperation;
    std::string_view FTypes;
    bool FFloatDestination;
    Value FFirst;
    Value FSecond;
    TCodeBuilder FCode;
};

} // namespace

Words ArithmeticTemplate(Operation operation, std::string_view types)
{
    return TArithmeticWriter(operation, types).Write();
}

} // namespace telvo::assembler
