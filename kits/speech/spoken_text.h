#pragma once

#include <QString>

namespace telvo {

/// The plain words that the voice is given for a text: "INALARM -2.5" is "in alarm minus two point five".
QString SpokenText(const QString& text);
/// The names of the digits in a text.
QString SpokenDigits(const QString& text);

} // namespace telvo
