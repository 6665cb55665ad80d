#include "mimic/script/host/fault.h"

#include <map>

namespace telvo::script {

Fault Fault::Of(FaultCode code, const QString& subject, Position position)
{
    using enum FaultCode;
    static const std::map<FaultCode, QString> Texts = {
        {BadArgument, "Invalid procedure call or argument"},
        {Overflow, "Overflow"},
        {OutOfMemory, "Out of memory"},
        {BadSubscript, "Subscript out of range"},
        {DivisionByZero, "Division by zero"},
        {TypeMismatch, "Type mismatch"},
        {OutOfStack, "Out of stack space"},
        {UseOfNull, "Invalid use of Null"},
        {ObjectRequired, "Object required"},
        {NoSuchMember, "No such property or method"},
        {ArgumentCount, "Wrong number of arguments"},
        {Undefined, "Unknown name"},
        {NotAssignable, "Illegal assignment"},
    };
    const auto known = Texts.find(code);
    const QString text = known == Texts.end() ? "Unknown runtime error" : known->second;
    return {code, subject.isEmpty() ? text : text + ": " + subject, position};
}

} // namespace telvo::script
