#include "mimic/script/interpreter/lexer.h"

#include "platform/core/text.h"

namespace telvo::script {

namespace {

bool IsWordPart(QChar character)
{
    return character.isLetterOrNumber() || character == '_';
}

bool IsDigit(QChar character)
{
    return character >= '0' && character <= '9';
}

bool IsBlank(QChar character)
{
    return character.isSpace() && character != '\n';
}

class TLexer {
public:
    TLexer(const QString& source, const Lexicon& lexicon) : FSource(source), FLexicon(lexicon) {}

    Token Next()
    {
        const qsizetype previousEnd = FNext;
        do
            FStart = {FLine, int(FNext - FLineStart) + 1};
        while (SkipFiller());
        const qsizetype start = FNext;
        Token token{.at = FStart, .followsBlank = start > previousEnd};
        token.kind = Read(token.value);
        token.text = FSource.mid(start, FNext - start);
        return token;
    }

private:
    bool AtEnd() const { return FNext >= FSource.size(); }
    QChar Peek(qsizetype ahead = 0) const { return FNext + ahead < FSource.size() ? FSource[FNext + ahead] : QChar(); }
    [[noreturn]] void Fail(const QString& message) const { throw Fault(FaultCode::Syntax, message, FStart); }

    QChar Advance()
    {
        if (Peek() == '\n') {
            ++FLine;
            FLineStart = FNext + 1;
        }
        return FSource[FNext++];
    }

    bool Accept(const QString& text)
    {
        const bool found = QStringView(FSource).mid(FNext).startsWith(text, Qt::CaseInsensitive);
        FNext += found ? text.size() : 0;
        return found;
    }

    QString TakeWhile(bool (*fits)(QChar))
    {
        const qsizetype start = FNext;
        while (!AtEnd() && fits(Peek()))
            Advance();
        return FSource.mid(start, FNext - start);
    }

    bool SkipFiller()
    {
        if (IsBlank(Peek()) || (Peek() == '\n' && !FLexicon.linesMatter)) {
            Advance();
            return true;
        }
        if (FLexicon.linesMatter && Accept("_")) {
            TakeWhile(IsBlank);
            if (Peek() != '\n')
                Fail("Invalid character");
            Advance();
            return true;
        }
        return SkipComment();
    }

    bool SkipComment()
    {
        for (const QString& opening : FLexicon.lineComments) {
            if (!(opening[0].isLetter() && IsWordPart(Peek(opening.size()))) && Accept(opening)) {
                TakeWhile([](QChar character) { return character != '\n'; });
                return true;
            }
        }
        for (const auto& [opening, closing] : FLexicon.blockComments) {
            if (!Accept(opening))
                continue;
            for (; !Accept(closing); Advance()) {
                if (AtEnd())
                    Fail("Unterminated comment");
            }
            return true;
        }
        return false;
    }

    TokenKind Read(Variant& value)
    {
        if (AtEnd())
            return TokenKind::End;
        if (Peek() == '\n') {
            Advance();
            return TokenKind::LineEnd;
        }
        if (auto literal = ReadLiteral()) {
            value = std::move(*literal);
            return TokenKind::Literal;
        }
        if (!TakeWhile(IsWordPart).isEmpty())
            return TokenKind::Word;
        if (std::ranges::none_of(FLexicon.symbols, [this](const QString& symbol) { return Accept(symbol); }))
            Fail("Invalid character");
        return TokenKind::Symbol;
    }

    std::optional<Variant> ReadLiteral()
    {
        if (Peek() == '#' && FLexicon.hashMarksDates)
            return Valid(Variant(ReadQuoted()).TryDateTime(), "Invalid date");
        if (Peek() == '#' || Peek() == FLexicon.quote)
            return ReadText();
        return ReadNumber();
    }

    template <typename T>
    T Valid(const std::optional<T>& value, const char* complaint) const
    {
        if (!value)
            Fail(complaint);
        return *value;
    }

    /// Up to the next of the sign that it begins with; that sign twice stands for itself.
    QString ReadQuoted()
    {
        const QChar quote = Advance();
        for (QString text;; text += Advance()) {
            if (AtEnd() || Peek() == '\n')
                Fail("Unterminated string");
            if (Accept(quote) && Peek() != quote)
                return text;
        }
    }

    QString ReadText()
    {
        for (QString text;;) {
            if (Peek() == FLexicon.quote) {
                text += ReadQuoted();
            } else if (!FLexicon.hashMarksDates && Accept("#")) {
                const Variant code = Valid(ReadNumber(), "Invalid character code");
                if (!code.Is<Integer>() || !std::in_range<std::uint8_t>(code.ToInteger()))
                    Fail("Invalid character code");
                text += FromWindows1252(QByteArray(1, char(code.ToInteger())));
            } else {
                return text;
            }
        }
    }

    std::optional<Variant> ReadNumber()
    {
        const qsizetype start = FNext;
        for (const auto& [prefix, base] : FLexicon.bases) {
            if (!Accept(prefix))
                continue;
            bool isNumber = false;
            const quint32 bits = TakeWhile(IsWordPart).toUInt(&isNumber, base);
            if (isNumber) {
                Accept("&");
                return std::int32_t(bits);
            }
            // As in `text &Hour(Now)`.
            FNext = start;
        }
        TakeWhile(IsDigit);
        if (Peek() == '.' && IsDigit(Peek(1))) {
            Advance();
            TakeWhile(IsDigit);
        }
        if (FNext == start)
            return std::nullopt;
        const int sign = Peek(1) == '+' || Peek(1) == '-' ? 1 : 0;
        if (Peek().toUpper() == 'E' && IsDigit(Peek(1 + sign))) {
            FNext += 1 + sign;
            TakeWhile(IsDigit);
        }
        return Valid(Variant(FSource.mid(start, FNext - start)).TryNumber(), "Invalid number");
    }

    const QString& FSource;
    const Lexicon& FLexicon;
    qsizetype FNext = 0;
    qsizetype FLineStart = 0;
    int FLine = 1;
    Position FStart;
};

} // namespace

std::vector<Token> Tokenize(const QString& source, const Lexicon& lexicon)
{
    const QString text = QString(source).replace("\r\n", "\n").replace('\r', '\n');
    TLexer lexer(text, lexicon);
    std::vector<Token> tokens;
    do
        tokens.push_back(lexer.Next());
    while (tokens.back().kind != TokenKind::End);
    return tokens;
}

} // namespace telvo::script
