#pragma once

#include <QRegularExpression>
#include <QSyntaxHighlighter>

#include <vector>

namespace telvo {

/// What is coloured in a language. The patterns are regular expressions without capturing groups.
struct Syntax {
    QStringList keywords;
    Qt::CaseSensitivity keywordCase = Qt::CaseSensitive;
    /// What begins a comment that ends with the line.
    QString lineCommentPattern;
    /// The signs that open and close a comment of any number of lines.
    std::vector<std::pair<QString, QString>> blockComments;
    QString stringPattern;
    QString numberPattern = R"(\d[\w.]*)";
};

class THighlighter : public QSyntaxHighlighter {
public:
    THighlighter(QTextDocument* document, Syntax syntax);

protected:
    void highlightBlock(const QString& text) override;

private:
    /// Colours a comment from `start`, whose end is sought from `inside`, and returns that end.
    int BlockComment(const QString& text, int kind, int start, int inside);

    Syntax FSyntax;
    QRegularExpression FToken;
};

} // namespace telvo
