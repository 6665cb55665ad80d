#include "bench/support/benchmark.h"
#include "mimic/script/editor/languages.h"

namespace telvo::mimic {

TELVO_BENCHMARK(ScriptLoops)
{
    struct Loop {
        const char* figure;
        TLanguage language;
        const char* source;
    };
    const Loop loops[] = {
        {"vbscript_million_loop", TLanguage::VB_Script,
         "Sub Go: s = 0: For i = 1 To 1000000: s = s + i Mod 7: Next: MsgBox s: End Sub"},
        {"javascript_million_loop", TLanguage::Java_Script,
         "function Go() { var s = 0; for (var i = 1; i <= 1000000; i++) s += i % 7; ShowMessage(s); }"},
        {"pascal_million_loop", TLanguage::Delphi_Script,
         "procedure Go; var i, s: Integer; begin for i := 1 to 1000000 do s := s + i mod 7; ShowMessage(s) end;"},
    };
    for (const Loop& loop : loops) {
        QString sum;
        const auto note = [&](const script::Prompt& prompt) {
            sum = prompt.text;
            return 1;
        };
        const auto engine = TraitsOf(loop.language).createEngine();
        engine->Load(loop.source, {.prompt = note}).OrThrow();
        const double seconds = bench::BestSecondsFor(3, [&] { engine->Call("Go").OrThrow(); });
        bench::Require(sum == "2999998", "the loop's sum");
        bench::Report(loop.figure, seconds * 1000, "ms");
    }
}

} // namespace telvo::mimic
