#include "common/code_editor/highlighter.h"

namespace telvo {

namespace {

/// The groups of the token pattern. One for each kind of block comment follows.
enum Group { LineComment = 1, String, Number, Word, FirstBlockComment };

constexpr QRgb CommentColour = 0x1B7F3B;
constexpr QRgb StringColour = 0xA31515;
constexpr QRgb NumberColour = 0x7A3E9D;
constexpr QRgb KeywordColour = 0x000080;

QString Captured(const QString& pattern, const QString& rest = {})
{
    return pattern.isEmpty() ? "((?!))" : "((?:" + pattern + ')' + rest + ')';
}

} // namespace

THighlighter::THighlighter(QTextDocument* document, Syntax syntax)
    : QSyntaxHighlighter(document), FSyntax(std::move(syntax))
{
    QStringList groups = {Captured(FSyntax.lineCommentPattern, ".*"), Captured(FSyntax.stringPattern),
                          Captured(FSyntax.numberPattern), Captured(R"(\w+)")};
    for (const auto& signs : FSyntax.blockComments)
        groups << Captured(QRegularExpression::escape(signs.first));
    FToken.setPattern(groups.join('|'));
}

void THighlighter::highlightBlock(const QString& text)
{
    QTextCharFormat keyword;
    keyword.setForeground(QColor(KeywordColour));
    keyword.setFontWeight(QFont::Bold);

    // A line's state is the kind of comment that it leaves open.
    setCurrentBlockState(-1);
    int next = previousBlockState() < 0 ? 0 : BlockComment(text, previousBlockState(), 0, 0);
    for (QRegularExpressionMatch token; (token = FToken.match(text, next)).hasMatch();) {
        const int start = int(token.capturedStart());
        const int group = token.lastCapturedIndex();
        next = int(token.capturedEnd());
        if (group >= FirstBlockComment)
            next = BlockComment(text, group - FirstBlockComment, start, next);
        else if (group != Word)
            setFormat(start, next - start,
                      QColor(group == String   ? StringColour
                             : group == Number ? NumberColour
                                               : CommentColour));
        else if (FSyntax.keywords.contains(token.captured(), FSyntax.keywordCase))
            setFormat(start, next - start, keyword);
    }
}

int THighlighter::BlockComment(const QString& text, int kind, int start, int inside)
{
    const QString& closing = FSyntax.blockComments[kind].second;
    const qsizetype found = text.indexOf(closing, inside);
    if (found < 0)
        setCurrentBlockState(kind);
    const int end = int(found < 0 ? text.size() : found + closing.size());
    setFormat(start, end - start, QColor(CommentColour));
    return end;
}

} // namespace telvo
