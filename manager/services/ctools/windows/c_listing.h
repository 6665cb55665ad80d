#pragma once

#include "common/code_editor/highlighter.h"
#include "platform/core/result.h"

#include <QFont>

class QWidget;

namespace telvo::manager {

Syntax CSyntax();

/// Prints C source on the current printer, coloured and with long lines wrapped. Pumps while its progress shows.
Result<> PrintListing(QWidget* parent, const QString& source, const QFont& font, int tabColumns);

} // namespace telvo::manager
