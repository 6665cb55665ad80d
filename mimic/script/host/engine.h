#pragma once

#include "mimic/script/host/fault.h"
#include "mimic/script/host/variant.h"

#include <QHash>

#include <functional>

namespace telvo::script {

/// Why a script was refused or has ended. A missing procedure has no position.
struct ScriptError {
    QString message;
    Position at;
};

using Outcome = Result<void, ScriptError>;

/// What a script tells or asks the operator. `style` and the answer are the numbers of VBScript's `MsgBox`.
struct Prompt {
    QString text;
    int style = 0;
    QString title;
};

/// All that a script can reach outside itself.
struct Environment {
    /// Objects and constants. A script's own names hide them.
    QHash<QString, Variant> names;
    std::function<int(const Prompt&)> prompt;
};

/// One run of one script, in any language. Its globals last as long as it does.
class TEngine {
public:
    virtual ~TEngine() = default;

    /// Compiles `source` and runs none of it.
    virtual Outcome Check(const QString& source) const = 0;
    /// Compiles `source` and runs what stands outside its procedures. Call it once.
    virtual Outcome Load(const QString& source, Environment environment) = 0;
    /// Calls a procedure without arguments; also from inside a wait of another call.
    virtual Outcome Call(const QString& procedure) = 0;
    /// From any thread: makes the calls in progress, and all later ones, fail. The script cannot catch that.
    virtual void Abort() = 0;

protected:
    static ScriptError Missing(const QString& procedure) { return {"There is no procedure " + procedure}; }
    static ScriptError Aborted(Position at) { return {"The script was aborted", at}; }
};

} // namespace telvo::script
