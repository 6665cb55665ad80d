#include "mimic/script/interpreter/parser.h"

namespace telvo::script {

namespace {

constexpr int DeepestNesting = 200;
/// A chain of operators makes a tree tall without any nesting.
constexpr int TallestTree = 500;

Fault Redefined(const QString& name, Position at)
{
    return {FaultCode::Syntax, "Name redefined: " + name, at};
}

} // namespace

TParser::TParser(const QString& source, const Grammar& grammar)
    : FGrammar(grammar), FTokens(Tokenize(source, grammar.lexicon))
{
}

const Token& TParser::Peek(std::size_t ahead) const
{
    return FTokens[std::min(FNext + ahead, FTokens.size() - 1)];
}

const Token& TParser::Take()
{
    const Token& token = Peek();
    ++FNext;
    return token;
}

bool TParser::At(const char* spelling, std::size_t ahead) const
{
    return Peek(ahead).text.compare(QLatin1String(spelling), Qt::CaseInsensitive) == 0;
}

bool TParser::AtName() const
{
    return Peek().kind == TokenKind::Word && !FGrammar.keywords.contains(Peek().text, Qt::CaseInsensitive);
}

bool TParser::Accept(const char* spelling)
{
    if (!At(spelling))
        return false;
    Take();
    return true;
}

void TParser::Expect(const char* spelling)
{
    if (!Accept(spelling))
        Fail(QString("Expected '%1'").arg(spelling));
}

QString TParser::ExpectName()
{
    if (!AtName())
        Fail("Expected a name");
    return Take().text;
}

void TParser::Fail(const QString& message) const
{
    throw Fault(FaultCode::Syntax, message, Here());
}

const OperatorRule* TParser::RuleAhead(const std::vector<OperatorRule>& rules) const
{
    const auto found = std::ranges::find_if(rules, [this](const OperatorRule& rule) { return At(rule.spelling); });
    return found == rules.end() ? nullptr : &*found;
}

Node TParser::Expression(int precedence)
{
    const auto nesting = Deeper();
    Node left;
    if (const OperatorRule* prefix = RuleAhead(FGrammar.prefixes)) {
        const Position at = Take().at;
        left = Make(NodeKind::Unary, at, Expression(std::max(prefix->precedence, precedence)));
        left.operation = prefix->operation;
    } else {
        left = Operand();
    }
    for (;;) {
        const OperatorRule* infix = RuleAhead(FGrammar.infixes);
        if (!infix || infix->precedence <= precedence)
            return left;
        const Position at = Take().at;
        left = Make(NodeKind::Binary, at, std::move(left), Expression(infix->precedence));
        left.operation = infix->operation;
    }
}

Node TParser::NameNode()
{
    return {.kind = NodeKind::Name, .at = Here(), .name = ExpectName()};
}

Node TParser::LiteralNode(Variant value) const
{
    return {.kind = NodeKind::Literal, .at = Here(), .value = std::move(value)};
}

Node TParser::LiteralOrGroup()
{
    const Position at = Here();
    if (Peek().kind == TokenKind::Literal)
        return {.kind = NodeKind::Literal, .at = at, .value = Take().value};
    if (!Accept("("))
        Fail("Expected an expression");
    Node group = Make(NodeKind::Group, at, Expression());
    Expect(")");
    return group;
}

Node TParser::MemberOf(Node object)
{
    if (Peek().kind != TokenKind::Word)
        Fail("Expected a name");
    Node member = Make(NodeKind::Member, Here(), std::move(object));
    member.name = Take().text;
    return member;
}

Node TParser::Make(NodeKind kind, Position at, std::vector<Node> children)
{
    Node node{.kind = kind, .at = at, .children = std::move(children)};
    for (const Node& child : node.children)
        node.height = std::max(node.height, child.height + 1);
    if (node.height > TallestTree)
        throw Fault(FaultCode::Syntax, "The expression is too long", at);
    return node;
}

Node TParser::Negated(Node condition)
{
    // `Not` would turn 1 into -2, and both are true.
    const Position at = condition.at;
    return Make(NodeKind::Unless, at, std::move(condition));
}

Node TParser::Assignment(Node target)
{
    const Position at = target.at;
    return Make(NodeKind::Assign, at, std::move(target), Expression());
}

QScopedValueRollback<int> TParser::Deeper()
{
    if (FDepth >= DeepestNesting)
        Fail("Nested too deeply");
    return QScopedValueRollback(FDepth, FDepth + 1);
}

Node TParser::Loop(Flow exit, const std::function<Node()>& parse)
{
    FLoopExits.push_back(exit);
    Node loop = parse();
    FLoopExits.pop_back();
    loop.flow = exit;
    return loop;
}

Node TParser::Leave(Flow flow, Position at) const
{
    if (flow != Flow::Return && std::ranges::count(FLoopExits, flow == Flow::Continue ? Flow::Break : flow) == 0)
        throw Fault(FaultCode::Syntax, "There is no such loop to leave", at);
    return {.kind = NodeKind::Leave, .at = at, .flow = flow};
}

Variable& TParser::Declare(const QString& name, Position at)
{
    if (SlotOf(Scope().variables, name) || (!InRoutine() && SlotOf(FProgram.routines, name)))
        throw Redefined(name, at);
    return Scope().variables.emplace_back(Variable{name});
}

Variable& TParser::DeclareNext()
{
    const Position at = Here();
    return Declare(ExpectName(), at);
}

void TParser::BeginRoutine(bool isFunction)
{
    const Node name = NameNode();
    if (SlotOf(FProgram.routines, name.name) || SlotOf(FProgram.main.variables, name.name))
        throw Redefined(name.name, name.at);
    FRoutine = Routine{.name = name.name, .isFunction = isFunction};
}

void TParser::EndRoutine(std::optional<Node> body)
{
    if (body) {
        FRoutine->body = std::move(*body);
        FProgram.routines.push_back(std::move(*FRoutine));
    }
    FRoutine.reset();
}

} // namespace telvo::script
