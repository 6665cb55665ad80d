#pragma once

#include "common/code_editor/highlighter.h"
#include "mimic/script/host/engine.h"

namespace telvo::mimic {

enum class TLanguage { VB_Script, Java_Script, Delphi_Script };

/// How scripts of one language are run, shown and kept.
struct LanguageTraits {
    std::unique_ptr<script::TEngine> (*createEngine)();
    Syntax syntax;
    QString openTitle;
    QString saveTitle;
    QString extension;
    QString filter;
    QString helpName;

    /// Empty unless it exists.
    QString HelpFile() const;
};

const LanguageTraits& TraitsOf(TLanguage language);

/// Scripts are in Windows-1252, unless they begin with the byte order mark of UTF-8 or UTF-16.
Result<QString> ReadScriptFile(const QString& path);
/// Uses UTF-8 only for a text that Windows-1252 cannot hold.
Result<> SaveScriptFile(const QString& path, const QString& text);

} // namespace telvo::mimic
