#include "viewers/readings/user_sql.h"

#include <QStringList>

namespace telvo::histview {

QString StatementOf(const QString& editorText)
{
    constexpr qsizetype ShortestLine = 3;
    QStringList lines = editorText.split('\n');
    lines.removeIf([](const QString& line) { return line.startsWith('/') || line.size() < ShortestLine; });
    return lines.join('\n');
}

} // namespace telvo::histview
