#include "mimic/script/interpreter/parser.h"

#include "mimic/script/vbscript/vbscript.h"

namespace telvo::script {

const QStringList& VbScriptKeywords()
{
    static const QStringList keywords =
        QString("And ByRef ByVal Call Case Class Const Dim Do Each Else ElseIf Empty End Eqv Exit False For Function "
                "GoTo If Imp In Is Loop Mod New Next Not Nothing Null On Option Or Preserve Private Public ReDim "
                "Resume Select Set Sub Then To True Until Wend While With Xor")
            .split(' ');
    return keywords;
}

namespace {

const Grammar& VbGrammar()
{
    using enum Operator;
    static const Grammar grammar = {
        .lexicon = {.quote = '"',
                    .lineComments = {"'", "Rem"},
                    .bases = {{"&H", 16}, {"&O", 8}},
                    .symbols = QString("<> <= >= < > = + - * / \\ ^ & ( ) , . :").split(' '),
                    .linesMatter = true,
                    .hashMarksDates = true},
        .keywords = VbScriptKeywords(),
        .prefixes = {{"Not", Not, 6}, {"-", Negate, 13}, {"+", Plus, 13}},
        .infixes = {{"Imp", Imp, 1},         {"Eqv", Eqv, 2},
                    {"Xor", Xor, 3},         {"Or", Or, 4},
                    {"And", And, 5},         {"=", Equal, 7},
                    {"<>", Unequal, 7},      {"<", Less, 7},
                    {"<=", LessOrEqual, 7},  {">=", GreaterOrEqual, 7},
                    {">", Greater, 7},       {"Is", Is, 7},
                    {"&", Concatenate, 8},   {"+", Add, 9},
                    {"-", Subtract, 9},      {"Mod", Modulo, 10},
                    {"\\", WholeDivide, 11}, {"*", Multiply, 12},
                    {"/", Divide, 12},       {"^", Power, 14}},
    };
    return grammar;
}

class TVbParser : public TParser {
public:
    explicit TVbParser(const QString& source) : TParser(source, VbGrammar()) {}

    Program ParseProgram()
    {
        SkipSeparators();
        FProgram.implicitVariables = !Accept("Option");
        if (!FProgram.implicitVariables)
            Expect("Explicit");
        std::vector<Node> statements;
        for (SkipSeparators(); Peek().kind != TokenKind::End; SkipSeparators()) {
            if (!AcceptRoutine())
                statements.push_back(Statement());
            ExpectStatementEnd();
        }
        FProgram.main.body = Make(NodeKind::Block, {1, 1}, std::move(statements));
        return std::move(FProgram);
    }

private:
    bool AtLineEnd() const { return Peek().kind == TokenKind::LineEnd || Peek().kind == TokenKind::End; }
    bool AtBlockEnd() const
    {
        static constexpr const char* Closers[] = {"End", "Else", "ElseIf", "Case", "Next", "Loop", "Wend"};
        return Peek().kind == TokenKind::End || std::ranges::any_of(Closers, [this](auto word) { return At(word); });
    }
    bool AtStatementEnd() const { return AtLineEnd() || At(":") || AtBlockEnd(); }

    void ExpectStatementEnd() const
    {
        if (!AtStatementEnd())
            Fail("Expected the end of the statement");
    }

    void SkipSeparators()
    {
        while (Peek().kind == TokenKind::LineEnd || At(":"))
            Take();
    }

    void ExpectEnd(const char* what)
    {
        if (!Accept("End") || !Accept(what))
            Fail(QString("Expected 'End %1'").arg(what));
    }

    bool AcceptRoutine()
    {
        const std::size_t word = At("Public") || At("Private") ? 1 : 0;
        const bool isFunction = At("Function", word);
        if (!isFunction && !At("Sub", word))
            return false;
        FNext += word + 1;
        BeginRoutine(isFunction);
        if (Accept("(") && !Accept(")")) {
            do
                Parameter();
            while (Accept(","));
            Expect(")");
        }
        Scope().parameterCount = Scope().variables.size();
        if (isFunction)
            Declare(Scope().name, Here());
        EndRoutine(Block());
        ExpectEnd(isFunction ? "Function" : "Sub");
        return true;
    }

    void Parameter()
    {
        const bool byReference = Accept("ByRef") || !Accept("ByVal");
        DeclareNext().byReference = byReference;
        if (Accept("("))
            Expect(")");
    }

    Node Block()
    {
        const Position at = Here();
        std::vector<Node> statements;
        for (SkipSeparators(); !AtBlockEnd(); SkipSeparators()) {
            statements.push_back(Statement());
            ExpectStatementEnd();
        }
        return Make(NodeKind::Block, at, std::move(statements));
    }

    Node RestOfLine()
    {
        const Position at = Here();
        std::vector<Node> statements;
        do {
            if (!AtStatementEnd())
                statements.push_back(Statement());
        } while (Accept(":"));
        return Make(NodeKind::Block, at, std::move(statements));
    }

    Node Statement()
    {
        using Rule = std::pair<const char*, Node (TVbParser::*)(Position)>;
        static constexpr Rule Rules[] = {
            {"Dim", &TVbParser::Dim},       {"Public", &TVbParser::Dim},  {"Private", &TVbParser::Dim},
            {"Const", &TVbParser::Const},   {"ReDim", &TVbParser::ReDim}, {"If", &TVbParser::If},
            {"Select", &TVbParser::Select}, {"For", &TVbParser::For},     {"Do", &TVbParser::Do},
            {"While", &TVbParser::While},   {"With", &TVbParser::With},   {"Exit", &TVbParser::Exit},
            {"On", &TVbParser::OnError},    {"Call", &TVbParser::Call},   {"Set", &TVbParser::Set},
            {"Erase", &TVbParser::Erase},
        };
        const auto nesting = Deeper();
        const Position at = Here();
        for (const auto& [keyword, parse] : Rules) {
            if (Accept(keyword))
                return (this->*parse)(at);
        }
        if (!AtName() && !At("."))
            Fail("Expected a statement");
        return AssignmentOrCall();
    }

    Node Dim(Position at)
    {
        if (Accept("Const"))
            return Const(at);
        do {
            Variable& variable = DeclareNext();
            if (At("("))
                variable.initial = ArrayBounds();
        } while (Accept(","));
        return Make(NodeKind::Block, at);
    }

    Node Const(Position at)
    {
        do {
            Variable& constant = DeclareNext();
            constant.isConstant = true;
            Expect("=");
            constant.initial = Expression();
        } while (Accept(","));
        return Make(NodeKind::Block, at);
    }

    Node ArrayBounds()
    {
        const Position at = Here();
        std::vector<Node> parts{LiteralNode({})};
        for (Node& last : Bracketed())
            parts.push_back(Make(NodeKind::Range, at, LiteralNode(0), std::move(last)));
        return Make(NodeKind::NewArray, at, std::move(parts));
    }

    Node ReDim(Position at)
    {
        const NodeKind kind = Accept("Preserve") ? NodeKind::Resize : NodeKind::Assign;
        std::vector<Node> statements;
        do {
            Node array = NameNode();
            array.declares = true;
            if (At(")", 1))
                Fail("Expected the size of the array");
            statements.push_back(Make(kind, at, std::move(array), ArrayBounds()));
        } while (Accept(","));
        return Make(NodeKind::Block, at, std::move(statements));
    }

    Node If(Position at)
    {
        std::vector<Node> parts{Expression()};
        Expect("Then");
        if (!AtLineEnd()) {
            parts.push_back(RestOfLine());
            if (Accept("Else"))
                parts.push_back(RestOfLine());
            if (At("End") && At("If", 1))
                ExpectEnd("If");
            return Make(NodeKind::If, at, std::move(parts));
        }
        parts.push_back(Block());
        while (Accept("ElseIf")) {
            parts.push_back(Expression());
            Expect("Then");
            parts.push_back(Block());
        }
        if (Accept("Else"))
            parts.push_back(Block());
        ExpectEnd("If");
        return Make(NodeKind::If, at, std::move(parts));
    }

    Node Select(Position at)
    {
        Expect("Case");
        std::vector<Node> parts{Expression()};
        SkipSeparators();
        for (bool isLast = false; !isLast && Accept("Case"); parts.push_back(Block())) {
            const Position labels = Here();
            isLast = Accept("Else");
            if (!isLast)
                parts.push_back(Make(NodeKind::List, labels, Expressions()));
        }
        ExpectEnd("Select");
        return Make(NodeKind::Case, at, std::move(parts));
    }

    Node For(Position at)
    {
        const bool isEach = Accept("Each");
        std::vector<Node> parts{NameNode()};
        Expect(isEach ? "In" : "=");
        parts.push_back(Expression());
        if (!isEach) {
            Expect("To");
            parts.push_back(Expression());
            parts.push_back(Accept("Step") ? Expression() : LiteralNode(1));
        }
        return Loop(Flow::ExitFor, [&] {
            parts.push_back(Block());
            Expect("Next");
            return Make(isEach ? NodeKind::ForEach : NodeKind::For, at, std::move(parts));
        });
    }

    std::optional<Node> LoopCondition()
    {
        if (Accept("While"))
            return Expression();
        return Accept("Until") ? std::optional(Negated(Expression())) : std::nullopt;
    }

    Node Do(Position at)
    {
        return Loop(Flow::ExitDo, [&] {
            std::optional<Node> before = LoopCondition();
            Node body = Block();
            Expect("Loop");
            if (before)
                return Make(NodeKind::While, at, std::move(*before), std::move(body));
            return Make(NodeKind::Repeat, at, LoopCondition().value_or(LiteralNode(true)), std::move(body));
        });
    }

    Node While(Position at)
    {
        Node condition = Expression();
        Node loop = Make(NodeKind::While, at, std::move(condition), Block());
        Expect("Wend");
        return loop;
    }

    Node With(Position at)
    {
        Node object = Expression();
        const QScopedValueRollback inside(FInWith, true);
        Node with = Make(NodeKind::With, at, std::move(object), Block());
        ExpectEnd("With");
        return with;
    }

    Node Exit(Position at)
    {
        if (Accept("For"))
            return Leave(Flow::ExitFor, at);
        if (Accept("Do"))
            return Leave(Flow::ExitDo, at);
        if (!InRoutine() || !Accept(Scope().isFunction ? "Function" : "Sub"))
            Fail("Invalid 'Exit' statement");
        return Leave(Flow::Return, at);
    }

    Node OnError(Position at)
    {
        Expect("Error");
        const bool resumes = !Accept("GoTo");
        if (resumes)
            Expect("Resume");
        Expect(resumes ? "Next" : "0");
        return {.kind = NodeKind::OnError, .at = at, .value = resumes};
    }

    Node Call(Position at)
    {
        Node callee = Reference();
        return callee.kind == NodeKind::Apply ? callee : Make(NodeKind::Apply, at, std::move(callee));
    }

    Node Set(Position)
    {
        Node target = Reference();
        Expect("=");
        return Assignment(std::move(target));
    }

    Node Erase(Position at)
    {
        return Make(NodeKind::Apply, at, Node{.kind = NodeKind::Name, .at = at, .name = "Erase"}, NameNode());
    }

    Node AssignmentOrCall()
    {
        std::size_t lastBracket = 0;
        Node callee = Reference(&lastBracket);
        if (Accept("="))
            return Assignment(std::move(callee));
        if (callee.kind == NodeKind::Apply) {
            if (callee.children.size() != 2)
                return callee;
            // As in `Show (a + b) * 2, c`: the bracket only began the first argument.
            FNext = lastBracket;
            callee = Node(std::move(callee.children[0]));
        }
        return Applied(std::move(callee), AtStatementEnd() ? std::vector<Node>() : Expressions());
    }

    static Node Applied(Node callee, std::vector<Node> arguments)
    {
        const Position at = callee.at;
        arguments.insert(arguments.begin(), std::move(callee));
        return Make(NodeKind::Apply, at, std::move(arguments));
    }

    /// One that is left out is empty.
    std::vector<Node> Expressions()
    {
        std::vector<Node> list;
        do
            list.push_back(At(",") ? LiteralNode({}) : Expression());
        while (Accept(","));
        return list;
    }

    std::vector<Node> Bracketed()
    {
        Expect("(");
        std::vector<Node> list = At(")") ? std::vector<Node>() : Expressions();
        Expect(")");
        return list;
    }

    /// A name with its members and brackets.
    Node Reference(std::size_t* lastBracket = nullptr)
    {
        if (At(".") && !FInWith)
            Fail("There is no 'With' for this member");
        const Position at = Here();
        Node node = Accept(".") ? MemberOf(Make(NodeKind::WithObject, at)) : NameNode();
        for (;;) {
            if (At("(")) {
                if (lastBracket)
                    *lastBracket = FNext;
                node = Applied(std::move(node), Bracketed());
            } else if (!Peek().followsBlank && Accept(".")) {
                node = MemberOf(std::move(node));
            } else {
                return node;
            }
        }
    }

    Node Operand() override
    {
        static const std::pair<const char*, Variant> Words[] = {
            {"True", true}, {"False", false}, {"Empty", {}}, {"Null", Null()}, {"Nothing", ObjectPtr()}};
        for (const auto& [word, value] : Words) {
            if (Accept(word))
                return LiteralNode(value);
        }
        return AtName() || At(".") ? Reference() : LiteralOrGroup();
    }

    bool FInWith = false;
};

} // namespace

Program vbscript::Parse(const QString& source)
{
    return TVbParser(source).ParseProgram();
}

} // namespace telvo::script
