#include "manager/services/ctools/core/c_source.h"

#include "manager/base/core/unit_ini.h"
#include "manager/link/registers/register_names.h"
#include "platform/core/file_names.h"
#include "platform/core/files.h"
#include "platform/core/number_text.h"
#include "platform/core/text.h"

#include <algorithm>
#include <vector>

namespace telvo::manager {
namespace {

constexpr auto LastSourceFile = "last.dat";
constexpr auto VariablesFile = "cvar.dat";

constexpr std::pair<char, const char*> PointWords[] = {
    {'A', "Alarm"}, {'B', "Bit"},     {'C', "C_variable"}, {'D', "Diagnostic"}, {'G', "Gas_flow"},
    {'I', "Input"}, {'N', "Counter"}, {'O', "Output"},     {'T', "Timer"},      {'V', "Ladder_variable"}};

/// Gathers names from the characters that stand outside comments.
class TDeclarations {
public:
    void Take(QChar character, QChar next)
    {
        if (FSizeText)
            TakeSize(character);
        else if (character == '[')
            FSizeText.emplace();
        else if (character == ',' || character == ';')
            EndDeclarator();
        else if (character > ' ' && character != '/' && character != '*' && character != ']')
            TakeName(character, next);
    }

    const QStringList& Names() const { return FNames; }

private:
    void TakeSize(QChar character)
    {
        if (character != ']') {
            *FSizeText += character;
            return;
        }
        FSizes.push_back(ParseInteger(FSizeText->trimmed()).value_or(0));
        FSizeText.reset();
    }

    void TakeName(QChar character, QChar next)
    {
        static const QStringList types{"int", "float", "char"};
        FName += character;
        if (!next.isLetterOrNumber() && next != '_' && types.contains(FName, Qt::CaseInsensitive))
            FName.clear();
    }

    void EndDeclarator()
    {
        if (std::ranges::any_of(FSizes, [](int size) { return size <= 0; }))
            FSizes.clear();
        QStringList elements{FName};
        for (const int size : FSizes)
            elements = Indexed(elements, size);
        FNames += elements.mid(0, Room());
        FName.clear();
        FSizes.clear();
    }

    QStringList Indexed(const QStringList& arrays, int size) const
    {
        QStringList elements;
        for (const QString& array : arrays) {
            for (int index = 0; index < size && elements.size() < Room(); ++index)
                elements << array + '[' + QString::number(index) + ']';
        }
        return elements;
    }

    qsizetype Room() const { return reg::CVariable.count - FNames.size(); }

    QStringList FNames;
    QString FName;
    std::vector<int> FSizes;
    /// Between a pair of brackets.
    std::optional<QString> FSizeText;
};

} // namespace

std::optional<QStringList> ParseVariables(const QString& source, const std::function<void(qsizetype)>& reached)
{
    TDeclarations declarations;
    bool inComment = false;
    for (qsizetype position = 0; position < source.size(); ++position) {
        if (reached)
            reached(position);
        const QChar character = source[position];
        const QChar next = position + 1 < source.size() ? source[position + 1] : QChar();
        if (QStringView(source).sliced(position).startsWith(inComment ? u"*/" : u"/*")) {
            inComment = !inComment;
            ++position;
        } else if (!inComment) {
            if (character == '{')
                return declarations.Names();
            declarations.Take(character, next);
        }
    }
    return std::nullopt;
}

QStringList CKeywords()
{
    QStringList words = QString("auto break case char const continue default do double else enum extern float for goto "
                                "if int long register return short signed sizeof static struct switch typedef union "
                                "unsigned void volatile while Reset")
                            .split(' ');
    for (const auto& [letter, word] : PointWords)
        words << word;
    return words;
}

QString CNameOfPoint(const QString& uafText)
{
    for (const auto& [letter, word] : PointWords) {
        if (uafText.startsWith(QChar(letter)))
            return word + uafText.mid(1);
    }
    return uafText;
}

QString ReadLastCSource(const QString& unitDir)
{
    return IsUnitDir(unitDir) ? FromWindows1252(ReadFile(JoinPath(unitDir, LastSourceFile)).ValueOr({})) : QString();
}

Result<> KeepCSource(const QString& unitDir, const QString& source, const QStringList& variables)
{
    if (!IsUnitDir(unitDir))
        return {};
    QString lines;
    for (const QString& name : variables)
        lines += name + "\r\n";
    if (Result<> saved = SaveFile(JoinPath(unitDir, VariablesFile), ToWindows1252(lines)); !saved)
        return saved;
    return SaveFile(JoinPath(unitDir, LastSourceFile), ToWindows1252(source));
}

} // namespace telvo::manager
