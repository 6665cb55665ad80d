#include "mimic/script/javascript/javascript.h"

#include "mimic/script/javascript/bridge.h"

#include <QRegularExpression>

namespace telvo::script {

namespace {

/// Tells the script's own lines in a stack trace from those of the code around it.
constexpr auto ScriptFile = "screen-script";

/// Each frame reads "function:line:column:file". Only syntax errors have a column.
Position PositionIn(const QStringList& trace)
{
    for (const QString& frame : trace) {
        if (frame.endsWith(ScriptFile)) {
            const QStringList fields = frame.split(':');
            return {std::max(fields.value(1).toInt(), 1), std::max(fields.value(2).toInt(), 1)};
        }
    }
    return {};
}

class TJavaScriptEngine : public TEngine {
public:
    Outcome Check(const QString& source) const override
    {
        // All of a text is compiled before any of it runs, and this one ends at its first statement.
        QJSEngine engine;
        QStringList trace;
        const QJSValue thrown = engine.evaluate("throw null;\n" + source, ScriptFile, 1, &trace);
        if (!thrown.isError())
            return {};
        const Position at = PositionIn(trace);
        return ScriptError{thrown.toString(), {std::max(at.line - 1, 1), std::max(at.column, 1)}};
    }

    Outcome Load(const QString& source, Environment environment) override
    {
        FBridge.emplace(FEngine, std::move(environment));
        return Run(source, ScriptFile);
    }

    Outcome Call(const QString& procedure) override
    {
        static const QRegularExpression Name(R"(\A[\p{L}_$][\p{L}\d_$]*\z)");
        if (FEngine.isInterrupted())
            return Aborted({});
        if (!Name.match(procedure).hasMatch() || FEngine.evaluate("typeof " + procedure).toString() != "function")
            return Missing(procedure);
        return Run(procedure + "()", "call");
    }

    void Abort() override { FEngine.setInterrupted(true); }

private:
    /// Only the trace tells a value that was thrown from one that was returned.
    Outcome Run(const QString& code, const QString& file)
    {
        QStringList trace;
        const QJSValue result = FEngine.evaluate(code, file, 1, &trace);
        if (FEngine.isInterrupted())
            return Aborted(PositionIn(trace));
        if (trace.isEmpty())
            return {};
        // The call that found the stack full has not reached any line yet.
        if (result.errorType() == QJSValue::RangeError && result.toString().contains("call stack"))
            trace.removeFirst();
        return ScriptError{result.toString(), PositionIn(trace)};
    }

    QJSEngine FEngine;
    std::optional<TBridge> FBridge;
};

} // namespace

std::unique_ptr<TEngine> CreateJavaScriptEngine()
{
    return std::make_unique<TJavaScriptEngine>();
}

const QStringList& JavaScriptKeywords()
{
    static const QStringList keywords =
        QString("break case catch class const continue default delete do else extends false finally for function if "
                "in instanceof let new null of return super switch this throw true try typeof undefined var void "
                "while with yield")
            .split(' ');
    return keywords;
}

} // namespace telvo::script
