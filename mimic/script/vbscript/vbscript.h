#pragma once

#include "mimic/script/interpreter/dialect.h"

#include <QStringList>

namespace telvo::script {

std::unique_ptr<TEngine> CreateVbScriptEngine();
const QStringList& VbScriptKeywords();

namespace vbscript {
Program Parse(const QString& source);
const Library& TextLibrary();
const Library& DateLibrary();
} // namespace vbscript

} // namespace telvo::script
