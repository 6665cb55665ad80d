#pragma once

#include "platform/core/result.h"

namespace telvo::script {

/// A place in a script, counted from 1. Line 0 is nowhere.
struct Position {
    int line = 0;
    int column = 0;

    explicit operator bool() const { return line > 0; }
};

/// The numbers that VBScript programs know errors by.
enum class FaultCode {
    BadArgument = 5,
    Overflow = 6,
    OutOfMemory = 7,
    BadSubscript = 9,
    DivisionByZero = 11,
    TypeMismatch = 13,
    OutOfStack = 28,
    UseOfNull = 94,
    ObjectRequired = 424,
    NoSuchMember = 438,
    ArgumentCount = 450,
    Undefined = 500,
    NotAssignable = 501,
    Syntax = 1002,
};

/// An error in a script. Whoever throws one need not know the position: the engine fills it in.
class Fault : public Exception {
public:
    Fault(FaultCode faultCode, const QString& message, Position position = {})
        : Exception(message), code(faultCode), at(position)
    {
    }
    /// With the code's usual words, and what they are about, if anything.
    static Fault Of(FaultCode code, const QString& subject = {}, Position position = {});

    FaultCode code;
    Position at;
};

} // namespace telvo::script
