#pragma once

#include "mimic/script/interpreter/lexer.h"
#include "mimic/script/interpreter/syntax.h"

#include <QScopedValueRollback>

namespace telvo::script {

struct OperatorRule {
    const char* spelling;
    Operator operation;
    /// The higher, the tighter it binds.
    int precedence;
};

struct Grammar {
    Lexicon lexicon;
    /// The words that cannot be names.
    QStringList keywords;
    std::vector<OperatorRule> prefixes;
    std::vector<OperatorRule> infixes;
};

/// What the parsers share: the place among the tokens, operators by precedence, and declarations.
/// Every method throws a `Fault` at the first error.
class TParser {
public:
    virtual ~TParser() = default;

protected:
    TParser(const QString& source, const Grammar& grammar);

    const Token& Peek(std::size_t ahead = 0) const;
    const Token& Take();
    Position Here() const { return Peek().at; }
    /// Whether that word, in any letter case, or that symbol comes next.
    bool At(const char* spelling, std::size_t ahead = 0) const;
    bool AtName() const;
    bool Accept(const char* spelling);
    void Expect(const char* spelling);
    QString ExpectName();
    [[noreturn]] void Fail(const QString& message) const;

    Node Expression(int precedence = 0);
    virtual Node Operand() = 0;
    Node NameNode();
    Node LiteralNode(Variant value) const;
    /// A literal, or an expression in round brackets.
    Node LiteralOrGroup();
    /// After the dot.
    Node MemberOf(Node object);

    static Node Make(NodeKind kind, Position at, std::vector<Node> children = {});
    template <std::same_as<Node>... Children>
    static Node Make(NodeKind kind, Position at, Children... children)
    {
        std::vector<Node> list;
        (list.push_back(std::move(children)), ...);
        return Make(kind, at, std::move(list));
    }
    static Node Negated(Node condition);
    Node Assignment(Node target);

    /// Hold one in every method that can recurse, so that no text overflows the stack.
    [[nodiscard]] QScopedValueRollback<int> Deeper();
    /// Makes a loop that `exit` ends, and lets its body use `Leave` with that.
    Node Loop(Flow exit, const std::function<Node()>& parse);
    Node Leave(Flow flow, Position at) const;

    /// The routine being read.
    Routine& Scope() { return FRoutine ? *FRoutine : FProgram.main; }
    bool InRoutine() const { return FRoutine.has_value(); }
    Variable& Declare(const QString& name, Position at);
    Variable& DeclareNext();
    /// Reads the routine's name.
    void BeginRoutine(bool isFunction);
    /// Without a body it was only announced.
    void EndRoutine(std::optional<Node> body);

    Program FProgram;
    std::size_t FNext = 0;

private:
    const OperatorRule* RuleAhead(const std::vector<OperatorRule>& rules) const;

    const Grammar& FGrammar;
    std::vector<Token> FTokens;
    std::optional<Routine> FRoutine;
    std::vector<Flow> FLoopExits;
    int FDepth = 0;
};

} // namespace telvo::script
