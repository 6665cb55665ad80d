#include "mimic/script/editor/languages.h"

#include "mimic/script/javascript/javascript.h"
#include "mimic/script/pascal/pascal.h"
#include "mimic/script/vbscript/vbscript.h"
#include "platform/core/file_names.h"
#include "platform/core/files.h"
#include "platform/core/text.h"

#include <QStringDecoder>

namespace telvo::mimic {

QString LanguageTraits::HelpFile() const
{
    return !helpName.isEmpty() && FileExists(ProgramFile(helpName)) ? ProgramFile(helpName) : QString();
}

const LanguageTraits& TraitsOf(TLanguage language)
{
    static const LanguageTraits traits[] = {
        {
            .createEngine = script::CreateVbScriptEngine,
            .syntax = {script::VbScriptKeywords(),
                       Qt::CaseInsensitive,
                       R"('|(?i:rem)\b)",
                       {},
                       R"("[^"]*"?)",
                       R"(\d[\w.]*|&[hH][[:xdigit:]]+\b)"},
            .openTitle = "Open a VBScript source file",
            .saveTitle = "Save the VBScript source file",
            .extension = "vbs",
            .filter = "VBS files (*.vbs)|*.VBS",
            .helpName = "Docs\\VBS55.CHM",
        },
        {
            .createEngine = script::CreateJavaScriptEngine,
            .syntax = {script::JavaScriptKeywords(),
                       Qt::CaseSensitive,
                       "//",
                       {{"/*", "*/"}},
                       R"("(?:\\.|[^"])*"?|'(?:\\.|[^'])*'?)"},
            .openTitle = "Open a JavaScript source file",
            .saveTitle = "Save the JavaScript source file",
            .extension = "js",
            .filter = "JS files (*.js)|*.JS",
            .helpName = "Docs\\JS55.CHM",
        },
        {
            .createEngine = script::CreatePascalEngine,
            .syntax = {script::PascalKeywords(),
                       Qt::CaseInsensitive,
                       "//",
                       {{"{", "}"}, {"(*", "*)"}},
                       R"('[^']*'?|#\d+)",
                       R"(\d[\w.]*|\$[[:xdigit:]]+)"},
            .openTitle = "Open a DelhiScript source file",
            .saveTitle = "Save the DelhiScript source file",
            .extension = "pas",
            .filter = "PAS files (*.pas)|*.PAS",
        },
    };
    return traits[int(language)];
}

Result<QString> ReadScriptFile(const QString& path)
{
    const Result<QByteArray> bytes = ReadFile(path);
    if (!bytes)
        return bytes.Failure();
    if (const auto encoding = QStringConverter::encodingForData(*bytes))
        return QString(QStringDecoder(*encoding)(*bytes));
    return FromWindows1252(*bytes);
}

Result<> SaveScriptFile(const QString& path, const QString& text)
{
    const QByteArray narrow = ToWindows1252(text);
    return SaveFile(path, FromWindows1252(narrow) == text ? narrow : (QChar(QChar::ByteOrderMark) + text).toUtf8());
}

} // namespace telvo::mimic
