#include "mimic/script/editor/languages.h"

#include <gmock/gmock.h>

namespace telvo::mimic {
namespace {

using enum TLanguage;

struct Example {
    QString source;
    /// What it shows, with "|" between; an error as "line:column message".
    const char* expected;
};

void Check(TLanguage language, std::initializer_list<Example> examples)
{
    for (const Example& example : examples) {
        QStringList shown;
        const auto show = [&](const script::Prompt& prompt) {
            shown << prompt.text;
            return 1;
        };
        const auto outcome = TraitsOf(language).createEngine()->Load(example.source, {.prompt = show});
        if (!outcome) {
            const script::Position at = outcome.Failure().at;
            shown << QString("%1:%2 %3").arg(at.line).arg(at.column).arg(outcome.Message());
        }
        EXPECT_EQ(shown.join('|'), example.expected) << example.source.left(200).toStdString();
    }
}

TEST(VbScript, GivesKnownResults)
{
    Check(
        VB_Script,
        {
            {R"(MsgBox 2 + 3 * 4 ^ 2 & " " & 7 \ 2 & -7 Mod 3 & " " & 1 / 4 & " " & 2 ^ -1)", "50 3-1 0.25 0.5"},
            {R"(MsgBox "1" + "2": MsgBox "1" + 2: MsgBox True + 1: MsgBox Empty & Null & "x")", "12|3|0|x"},
            {"MsgBox Not 1 = 2 And 3 > 2: MsgBox 6 Xor &H3: MsgBox Null And False: MsgBox IsNull(Null + 1)",
             "True|5|False|True"},
            {"Sub S(a, ByVal b): a = 1: b = 1: End Sub\nx = 0: y = 0: S x, y: MsgBox x & y\nx = 0: S (x), y: MsgBox x",
             "10|0"},
            {"Dim a(1)\nSub S(v): v = 9: End Sub\nCall S(a(1)): b = a: b(1) = 2: MsgBox a(1) & b(1)", "92"},
            {"Function F(n)\nIf n < 2 Then F = 1 Else F = n * F(n - 1)\nEnd Function\nMsgBox F(10)", "3628800"},
            {"Const N = 2\nDim g(N, 1): g(2, 1) = 5\nReDim d(0): d(0) = 7: ReDim Preserve d(3)\n"
             "MsgBox g(2, 1) & UBound(g, 2) & d(0) & UBound(d)",
             "5173"},
            {"For i = 9 To 1 Step -3: s = s & i: Next\nFor Each v In Array(1, 2, 3)\nDo\nIf v = 2 Then Exit For\n"
             "Loop Until 1\ns = s & v\nNext\nWhile i < 2: i = i + 1: Wend\nDo While i < 4: i = i + 1: Loop\nMsgBox s & "
             "i",
             "96314"},
            {"Select Case 3\nCase 1: MsgBox 1\nCase 2, 3 ' both\nMsgBox _\n 2\nCase Else\nMsgBox 3\nEnd Select\n"
             "If 0 Then\nRem no\nElseIf 1 Then\nMsgBox \"a\"\"b\"\nEnd If",
             "2|a\"b"},
            {"On Error Resume Next\nx = 1 / 0\nIf Err Then MsgBox Err.Number\nWith Err\n.Raise 77, , \"mine\"\n"
             "MsgBox .Description\n.Clear\nEnd With\nMsgBox Err.Number\nOn Error GoTo 0\nx = CInt(40000)",
             "11|mine|0|11:5 Overflow"},
            {R"(MsgBox Mid("pump", 2, 2) & InStr("pump", "m") & Replace("a-b-c", "-", "+", 1, 1) & Join(Split("x y"), ","))",
             "um3a+b-cx,y"},
            {"MsgBox FormatNumber(-1234.567, 1) & Round(2.5) & Int(-1.5) & Hex(RGB(1, 2, 3)) & TypeName(1.5)",
             "-1,234.62-230201Double"},
            {R"(d = #1/31/2024 1:05 PM#: MsgBox DateAdd("m", 1, d): MsgBox DateDiff("d", d, "3/1/2024") & WeekdayName(Weekday(d)))",
             "2/29/2024 1:05:00 PM|30Wednesday"},
            {"For i = 1 To 200000: a = Array(a): Next: MsgBox i", "200001"},
            {"Option Explicit\nDim a\nb = 1", "3:1 Unknown name: b"},
            {"Set f = CreateObject(\"x\")", "1:9 Unknown name: CreateObject"},
            {"Dim a(1)\na(2) = 1", "2:1 Subscript out of range"},
            {"Const C = 1\nC = 2", "2:1 Illegal assignment: C"},
            {"s = \"x\": Do: s = s & s: Loop", "1:20 Out of memory"},
            {"If 1 Then\nMsgBox 1\n", "3:1 Expected 'End If'"},
            {"Class A\nEnd Class", "1:1 Expected a statement"},
            {"x = " + QString(100000, '('), "1:204 Nested too deeply"},
            {"x = 1" + QString("+1").repeated(100000), "1:1004 The expression is too long"},
        });
}

TEST(Pascal, GivesKnownResults)
{
    Check(Delphi_Script,
          {
              {"begin ShowMessage(2 + 3 * 4 - 7 div 2 + 7 mod 4); ShowMessage(1 shl 4 or $F); ShowMessage('it''s'#33) "
               "end.",
               "14|31|it's!"},
              {"var i: Integer; b: Boolean; v; { none } begin ShowMessage(i); ShowMessage(b and (1 / i > 0)) end.",
               "0|False"},
              {"procedure P(var a: Integer; b); begin a := 1; b := 1; Exit; a := 2 end; var x, y: Integer;\n"
               "begin P(x, y); ShowMessage(x * 10 + y) end.",
               "10"},
              {"function F(n: Integer): Integer; begin if n < 2 then F := 1 else Result := n * F(n - 1) end;\n"
               "begin ShowMessage(F(10)) end.",
               "3628800"},
              {"const N = 3; var a: array[1..N, 0..1] of Integer; d: array of string; begin a[3, 1] := 4; Inc(a[3, 1], "
               "2);\n"
               "SetLength(d, 2); d[1] := 'cat'; d[1][1] := 'b'; ShowMessage(IntToStr(a[3, 1] + High(a)) + d[0] + d[1]) "
               "end.",
               "9bat"},
              {"var i, s; begin for i := 5 downto 1 do begin if i = 4 then Continue; if i = 2 then Break; s := s + "
               "IntToStr(i) "
               "end; repeat Inc(i) until i > 3; while i < 6 do Inc(i); ShowMessage(s + IntToStr(i)) end.",
               "536"},
              {"begin case 5 of 1, 2: ShowMessage(1); 3..6: ShowMessage(2); else ShowMessage(3) end; ShowMessage('c' "
               "in ['a'..'f']) end.",
               "2|True"},
              {"begin try try StrToInt('x') finally ShowMessage('f') end except on E: Exception do with E do "
               "ShowMessage(Message) end;\n"
               "try raise Exception.Create('mine') except raise end end.",
               "f|'x' is not a valid integer value|2:5 mine"},
              {"begin ShowMessage(Format('%3d%% %.1f %s %x', [7, 2.25, Copy('pump', Pos('u', 'pump'), 2), 255])) end.",
               "  7% 2.3 um FF"},
              {"var y, m, d; begin DecodeDate(EncodeDate(2024, 2, 28) + 2, y, m, d); ShowMessage(y + m + d) end.",
               "2028"},
              {"begin\n  x := 1\nend.", "2:3 Unknown name: x"},
              {"begin\n  ShowMessage(1)\n  ShowMessage(2)\nend.", "3:3 Expected ';' or 'end'"},
              {"begin Break end.", "1:7 There is no such loop to leave"},
              {"begin { open", "1:7 Unterminated comment"},
          });
}

TEST(JavaScript, ReportsWhateverIsThrown)
{
    Check(Java_Script, {
                           {"ShowMessage(1);\nthrow 7;", "1|2:1 7"},
                           {"try { null.x } catch (e) { ShowMessage('caught') }\nnew Error('only a value')", "caught"},
                       });
}

TEST(Languages, CheckRunsNothingAndErrorsKnowTheirLine)
{
    struct Sources {
        TLanguage language;
        const char* endless;
        const char* misspelt;
        const char* failing;
        const char* recursing;
    };
    const Sources all[] = {
        {VB_Script, "Do: Loop", "Sub Go\r\n\r\n x = )\r\nEnd Sub", "Sub Go\r\n\r\n Missing\r\nEnd Sub",
         "Sub Go\n\nGo\nEnd Sub"},
        {Java_Script, "for (;;) {}", "function Go() {\r\n\r\n x = )\r\n}", "function Go() {\r\n\r\n Missing();\r\n}",
         "function Go() {\n\nGo(); }"},
        {Delphi_Script, "begin while True do end.", "procedure Go;\r\nbegin\r\n x:= )\r\nend;",
         "procedure Go;\r\nbegin\r\n Missing\r\nend;", "procedure Go;\nbegin\nGo end;"},
    };
    for (const Sources& sources : all) {
        SCOPED_TRACE(sources.misspelt);
        const auto create = TraitsOf(sources.language).createEngine;
        EXPECT_TRUE(create()->Check(sources.endless));
        for (const script::Outcome& refused :
             {create()->Check(sources.misspelt), create()->Load(sources.misspelt, {})}) {
            EXPECT_EQ(refused.Failure().at.line, 3);
            EXPECT_EQ(refused.Failure().at.column, 6);
        }
        for (const char* source : {sources.failing, sources.recursing}) {
            const auto engine = create();
            ASSERT_TRUE(engine->Load(source, {}));
            EXPECT_EQ(engine->Call("Go").Failure().at.line, 3) << source;
            EXPECT_FALSE(engine->Call("Absent").Failure().at);
        }
    }
}

} // namespace
} // namespace telvo::mimic
