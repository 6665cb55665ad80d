#pragma once

#include "mimic/script/host/fault.h"
#include "mimic/script/host/variant.h"

#include <QStringList>

namespace telvo::script {

/// How a language spells its tokens.
struct Lexicon {
    QChar quote;
    /// Signs, or words.
    QStringList lineComments;
    std::vector<std::pair<QString, QString>> blockComments;
    /// What stands before a number of another base.
    std::vector<std::pair<QString, int>> bases;
    /// The longer ones first.
    QStringList symbols;
    /// Whether the end of a line is a token, unless `_` stands before it.
    bool linesMatter = false;
    /// `#1/2/2024#` is a date; otherwise `#13` is a character.
    bool hashMarksDates = false;
};

enum class TokenKind { Word, Symbol, Literal, LineEnd, End };

struct Token {
    TokenKind kind = TokenKind::End;
    Position at;
    QString text;
    Variant value;
    bool followsBlank = false;
};

/// The last token is `End`. Throws a `Fault`.
std::vector<Token> Tokenize(const QString& source, const Lexicon& lexicon);

} // namespace telvo::script
