#pragma once

#include "mimic/script/interpreter/dialect.h"

#include <QStringList>

namespace telvo::script {

std::unique_ptr<TEngine> CreatePascalEngine();
const QStringList& PascalKeywords();

namespace pascal {
Program Parse(const QString& source);
} // namespace pascal

} // namespace telvo::script
