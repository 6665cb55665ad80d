#include "mimic/script/interpreter/parser.h"

#include "mimic/script/pascal/pascal.h"
#include "platform/core/text.h"

namespace telvo::script {

const QStringList& PascalKeywords()
{
    static const QStringList keywords =
        QString("and array begin case class const div do downto else end except finally for function goto if "
                "implementation in interface mod nil not of or procedure program raise record repeat shl shr then to "
                "try type unit until uses var while with xor")
            .split(' ');
    return keywords;
}

namespace {

const Grammar& PascalGrammar()
{
    using enum Operator;
    static const Grammar grammar = {
        .lexicon = {.quote = '\'',
                    .lineComments = {"//"},
                    .blockComments = {{"{", "}"}, {"(*", "*)"}},
                    .bases = {{"$", 16}},
                    .symbols = QString(":= <> <= >= .. < > = + - * / ( ) [ ] , . : ;").split(' ')},
        .keywords = PascalKeywords(),
        .prefixes = {{"not", Not, 4}, {"-", Negate, 4}, {"+", Plus, 4}},
        .infixes = {{"=", Equal, 1},
                    {"<>", Unequal, 1},
                    {"<", Less, 1},
                    {"<=", LessOrEqual, 1},
                    {">", Greater, 1},
                    {">=", GreaterOrEqual, 1},
                    {"in", In, 1},
                    {"+", Add, 2},
                    {"-", Subtract, 2},
                    {"or", OrElse, 2},
                    {"xor", Xor, 2},
                    {"*", Multiply, 3},
                    {"/", Divide, 3},
                    {"div", WholeDivide, 3},
                    {"mod", Modulo, 3},
                    {"and", AndThen, 3},
                    {"shl", ShiftLeft, 3},
                    {"shr", ShiftRight, 3}},
    };
    return grammar;
}

/// A type only decides what a variable holds at first.
Variant InitialValue(const QString& type)
{
    static const std::pair<QString, Variant> Types[] = {
        {"Integer Byte Word Cardinal LongInt LongWord ShortInt SmallInt Int64 TColor", 0},
        {"Real Single Double Extended Currency TDateTime", 0.0},
        {"String AnsiString WideString ShortString Char", ""},
        {"Boolean", false},
    };
    for (const auto& [names, value] : Types) {
        if (names.split(' ').contains(type, Qt::CaseInsensitive))
            return value;
    }
    return {};
}

class TPascalParser : public TParser {
public:
    explicit TPascalParser(const QString& source) : TParser(source, PascalGrammar()) {}

    Program ParseProgram()
    {
        while (AcceptHeading() || AcceptDeclarations() || AcceptRoutine()) {
        }
        if (At("begin"))
            FProgram.main.body = Statement();
        else
            Accept("end");
        if (!Accept("."))
            Accept(";");
        if (Peek().kind != TokenKind::End)
            Fail("Expected a declaration");
        return std::move(FProgram);
    }

private:
    /// What only a compiler of several files would need.
    bool AcceptHeading()
    {
        if (Accept("program") || Accept("unit") || Accept("uses")) {
            Names();
            Expect(";");
            return true;
        }
        if (!At("interface") && !At("implementation"))
            return false;
        FInInterface = SameText(Take().text, "interface");
        return true;
    }

    std::vector<Node> Names()
    {
        std::vector<Node> names;
        do
            names.push_back(NameNode());
        while (Accept(","));
        return names;
    }

    bool AcceptDeclarations()
    {
        const bool constants = Accept("const");
        if (!constants && !Accept("var"))
            return false;
        do {
            const std::vector<Node> names = Names();
            std::optional<Node> initial = OptionalType();
            if (constants || At("=") || At(":=")) {
                if (!Accept(":="))
                    Expect("=");
                initial = Expression();
            }
            for (const Node& name : names)
                Declare(name.name, name.at) = {name.name, initial, constants};
            Expect(";");
        } while (AtName());
        return true;
    }

    std::optional<Node> OptionalType() { return Accept(":") ? std::optional(Type()) : std::nullopt; }

    /// Gives the type's initial value.
    Node Type()
    {
        const auto nesting = Deeper();
        const Position at = Here();
        if (!Accept("array"))
            return LiteralNode(InitialValue(ExpectName()));
        std::vector<Node> parts;
        if (Accept("[")) {
            parts = Members();
            if (!std::ranges::all_of(parts, [](const Node& part) { return part.kind == NodeKind::Range; }))
                Fail("Expected '..'");
            Expect("]");
        } else {
            parts.push_back(Make(NodeKind::Range, at, LiteralNode(0), LiteralNode(-1)));
        }
        Expect("of");
        parts.insert(parts.begin(), Type());
        return Make(NodeKind::NewArray, at, std::move(parts));
    }

    bool AcceptRoutine()
    {
        const bool isFunction = Accept("function");
        if (!isFunction && !Accept("procedure"))
            return false;
        BeginRoutine(isFunction);
        if (Accept("(") && !Accept(")")) {
            do
                Parameters();
            while (Accept(";"));
            Expect(")");
        }
        Scope().parameterCount = Scope().variables.size();
        if (isFunction) {
            Variable& result = Declare("Result", Here());
            result.initial = OptionalType();
        }
        Expect(";");
        EndRoutine(FInInterface ? std::nullopt : RoutineBody());
        return true;
    }

    void Parameters()
    {
        const bool byReference = Accept("var") || (Peek(1).kind == TokenKind::Word && Accept("out"));
        const bool isConstant = !byReference && Accept("const");
        for (const Node& name : Names())
            Declare(name.name, name.at) = {.name = name.name, .isConstant = isConstant, .byReference = byReference};
        OptionalType();
    }

    std::optional<Node> RoutineBody()
    {
        std::optional<Node> body;
        if (!Accept("forward")) {
            while (AcceptDeclarations()) {
            }
            Expect("begin");
            body = Compound(Here());
        }
        Expect(";");
        return body;
    }

    Node Statements()
    {
        const Position at = Here();
        std::vector<Node> statements;
        do
            statements.push_back(Statement());
        while (Accept(";"));
        return Make(NodeKind::Block, at, std::move(statements));
    }

    void ExpectAfterStatements(const char* word)
    {
        if (!Accept(word))
            Fail(QString("Expected ';' or '%1'").arg(word));
    }

    Node Statement()
    {
        using Rule = std::pair<const char*, Node (TPascalParser::*)(Position)>;
        static constexpr Rule Rules[] = {
            {"begin", &TPascalParser::Compound}, {"if", &TPascalParser::If},       {"case", &TPascalParser::Case},
            {"for", &TPascalParser::For},        {"while", &TPascalParser::While}, {"repeat", &TPascalParser::Repeat},
            {"with", &TPascalParser::With},      {"try", &TPascalParser::Try},     {"raise", &TPascalParser::Raise},
        };
        static constexpr std::pair<const char*, Flow> Jumps[] = {
            {"Exit", Flow::Return}, {"Break", Flow::Break}, {"Continue", Flow::Continue}};
        const auto nesting = Deeper();
        const Position at = Here();
        for (const auto& [keyword, parse] : Rules) {
            if (Accept(keyword))
                return (this->*parse)(at);
        }
        for (const auto& [word, flow] : Jumps) {
            if (Accept(word))
                return Leave(flow, at);
        }
        return AtName() ? AssignmentOrCall() : Make(NodeKind::Block, at);
    }

    Node AssignmentOrCall()
    {
        Node target = Operand();
        if (!Accept(":="))
            return target;
        if (target.kind == NodeKind::Name && Scope().isFunction && SameText(target.name, Scope().name))
            target.name = "Result";
        return Assignment(std::move(target));
    }

    Node Compound(Position)
    {
        Node block = Statements();
        ExpectAfterStatements("end");
        return block;
    }

    Node If(Position at)
    {
        std::vector<Node> parts;
        for (;;) {
            parts.push_back(Expression());
            Expect("then");
            parts.push_back(Statement());
            if (!Accept("else"))
                break;
            if (!Accept("if")) {
                parts.push_back(Statement());
                break;
            }
        }
        return Make(NodeKind::If, at, std::move(parts));
    }

    Node Case(Position at)
    {
        std::vector<Node> parts{Expression()};
        Expect("of");
        do {
            const Position labels = Here();
            parts.push_back(Make(NodeKind::List, labels, Members()));
            Expect(":");
            parts.push_back(Statement());
        } while (Accept(";") && !At("else") && !At("end"));
        if (Accept("else"))
            parts.push_back(Statements());
        ExpectAfterStatements("end");
        return Make(NodeKind::Case, at, std::move(parts));
    }

    Node For(Position at)
    {
        std::vector<Node> parts{NameNode()};
        Expect(":=");
        parts.push_back(Expression());
        const bool descends = Accept("downto");
        if (!descends)
            Expect("to");
        parts.push_back(Expression());
        parts.push_back(LiteralNode(descends ? -1 : 1));
        return LoopWithBody(NodeKind::For, at, std::move(parts));
    }

    Node While(Position at) { return LoopWithBody(NodeKind::While, at, {Expression()}); }

    Node LoopWithBody(NodeKind kind, Position at, std::vector<Node> parts)
    {
        Expect("do");
        return Loop(Flow::Break, [&] {
            parts.push_back(Statement());
            return Make(kind, at, std::move(parts));
        });
    }

    Node Repeat(Position at)
    {
        return Loop(Flow::Break, [&] {
            Node body = Statements();
            ExpectAfterStatements("until");
            return Make(NodeKind::Repeat, at, Negated(Expression()), std::move(body));
        });
    }

    Node With(Position at)
    {
        const auto nesting = Deeper();
        Node object = Expression();
        if (Accept(","))
            return Make(NodeKind::With, at, std::move(object), With(at));
        Expect("do");
        return Make(NodeKind::With, at, std::move(object), Statement());
    }

    Node Try(Position at)
    {
        Node body = Statements();
        if (Accept("finally"))
            return Make(NodeKind::TryFinally, at, std::move(body), Compound(at));
        ExpectAfterStatements("except");
        std::optional<Node> variable;
        if (Accept("on")) {
            if (At(":", 1)) {
                variable = NameNode();
                variable->declares = true;
                Expect(":");
            }
            Expect("Exception");
            Expect("do");
        }
        std::vector<Node> parts{std::move(body), Compound(at)};
        if (variable)
            parts.push_back(std::move(*variable));
        return Make(NodeKind::TryExcept, at, std::move(parts));
    }

    Node Raise(Position at)
    {
        if (!Accept("Exception"))
            return Make(NodeKind::Raise, at);
        Expect(".");
        Expect("Create");
        return Make(NodeKind::Raise, at, LiteralOrGroup());
    }

    /// Values and ranges.
    std::vector<Node> Members()
    {
        std::vector<Node> members;
        do {
            const Position at = Here();
            Node first = Expression();
            members.push_back(Accept("..") ? Make(NodeKind::Range, at, std::move(first), Expression()) : first);
        } while (Accept(","));
        return members;
    }

    Node Applied(Node callee, const char* closer)
    {
        const Position at = callee.at;
        std::vector<Node> parts{std::move(callee)};
        if (!At(closer)) {
            do
                parts.push_back(Expression());
            while (Accept(","));
        }
        Expect(closer);
        return Make(NodeKind::Apply, at, std::move(parts));
    }

    Node Primary()
    {
        const Position at = Here();
        if (Accept("nil"))
            return LiteralNode(ObjectPtr());
        if (!Accept("["))
            return AtName() ? NameNode() : LiteralOrGroup();
        Node list = Make(NodeKind::List, at, At("]") ? std::vector<Node>() : Members());
        Expect("]");
        return list;
    }

    Node Operand() override
    {
        for (Node node = Primary();;) {
            if (Accept("("))
                node = Applied(std::move(node), ")");
            else if (Accept("["))
                // The brackets make a property give its value first, rather than take the index.
                node = Applied(node.kind == NodeKind::Member ? Make(NodeKind::Group, node.at, node) : node, "]");
            else if (Accept("."))
                node = MemberOf(std::move(node));
            else
                return node;
        }
    }

    bool FInInterface = false;
};

} // namespace

Program pascal::Parse(const QString& source)
{
    return TPascalParser(source).ParseProgram();
}

} // namespace telvo::script
