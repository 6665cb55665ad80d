#pragma once

#include <QByteArray>
#include <QString>

#include <iosfwd>

// Lets failed assertions show Qt's values as text.
void PrintTo(const QString& text, std::ostream* stream);
void PrintTo(const QByteArray& bytes, std::ostream* stream);
