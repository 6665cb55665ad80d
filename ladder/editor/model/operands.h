#pragma once

#include "ladder/editor/model/object_types.h"

#include <QStringList>

#include <optional>

// The grammar of operands: data points ("I,0,3", "T,4,3,150") and constants.
namespace telvo::ladder {

/// How far an operand text got through `ValidateUaf`.
struct UafCheck {
    bool valid = false;
    /// Where the check stopped, counted from 1 in the text without its blanks.
    int position = 1;
    /// Source, group, element and preset as typed, as far as they were accepted.
    QStringList fields;

    /// The accepted fields, without blanks and without whatever followed them.
    QString Text() const { return fields.join(','); }
    explicit operator bool() const { return valid; }
};

/// Checks a data point against the sources, ranges and elements that an instruction takes.
UafCheck ValidateUaf(LOType type, const QString& text);

/// The message for a failed check.
QString InvalidUafText(LOType type, const UafCheck& check);

/// An integer in decimal digits, with an optional sign.
std::optional<int> ParseDecimal(const QString& text);

/// Whether the text is a constant: a real number if it has a point, else an integer.
bool CheckNumericOperand(const QString& text);

/// A typed constant as it is stored; empty when it is none or too large. Text with a comma stays as it is.
QString NormalizeNumber(const QString& text);

/// A constant with six decimals and no exponent.
QString FixedText(double value);

/// The first `count` comma-separated fields.
QString FirstFields(const QString& operand, int count);

/// The letter of an opcode that stands for this operand: (I)nteger, (F)loat, (C)onstant or (A)larm.
QString OperandTypeLetter(LOType type, const QString& operand);

/// The one operand text of a compare or math instruction: "ICZ,N,0,6,100".
QString BuildOperands(LOType type, const QStringList& operands);

/// The operands in such a text; as many as the instruction has, the missing ones empty.
QStringList ParseOperands(LOType type, const QString& text);

} // namespace telvo::ladder
