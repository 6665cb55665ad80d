#pragma once

#include "viewers/core/result_set.h"

class QPainter;
class QPrinter;

namespace telvo::viewers {

enum class PageNumber { AfterLastColumn, AfterDescription };

/// Prints the result in the painter's font, with the field names atop each page. A page's first record sets its
/// columns' widths. `printed` is called after each record.
void PrintResults(const ResultSet& result, QPrinter& printer, QPainter& painter, PageNumber numberPlace,
                  const std::function<void()>& printed);

} // namespace telvo::viewers
