#pragma once

#include <QString>

namespace telvo::histview {

/// The statement in the SQL editor's text: without lines that begin with "/" and lines of two characters or fewer.
QString StatementOf(const QString& editorText);

} // namespace telvo::histview
