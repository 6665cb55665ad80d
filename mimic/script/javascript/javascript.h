#pragma once

#include "mimic/script/host/engine.h"

#include <QStringList>

namespace telvo::script {

std::unique_ptr<TEngine> CreateJavaScriptEngine();
const QStringList& JavaScriptKeywords();

} // namespace telvo::script
