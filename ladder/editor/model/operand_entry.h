#pragma once

#include "ladder/editor/model/ladder_objects.h"

#include <functional>
#include <optional>

namespace telvo::ladder {

/// Whether the unit has the data point of an operand.
using UnitCheck = std::function<bool(const QString& operand)>;

/// One operand being typed, over as many attempts as that takes.
class TOperandEntry {
public:
    enum class Verdict { Stored, Invalid, NotInUnit };

    struct Outcome {
        Verdict verdict;
        // After an invalid entry:
        QString message;
        QString nextText;
    };

    /// The operand A, B or D; with no `slot`, the only one. With `channelOnly` a timer or counter offers just its
    /// channel, and keeps its preset.
    TOperandEntry(TLadderInstruction& instruction, std::optional<int> slot, bool channelOnly = false);

    QString InitialText() const;

    /// Only `Stored` changes the instruction.
    Outcome Enter(const QString& typed, const UnitCheck& unitHas);

private:
    Outcome Store(const QString& text);
    QString DefaultText() const;

    TLadderInstruction& FInstruction;
    std::optional<int> FSlot;
    QString FPresetTail;
    int FFailedEntries = 0;
};

} // namespace telvo::ladder
