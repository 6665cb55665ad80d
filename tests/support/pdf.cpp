#include "tests/support/pdf.h"

#include "platform/core/file_names.h"
#include "platform/core/ini_file.h"
#include "tests/support/files.h"
#include "tests/support/process.h"
#include "tests/support/sandbox.h"

#include <QRegularExpression>

namespace telvo::test {
namespace {

QString RunPoppler(const QString& tool, const QStringList& arguments)
{
    const RunResult result = RunProgram(tool, arguments);
    if (result.exitCode != 0)
        throw Exception(tool + ": " + result.errors);
    return result.output;
}

} // namespace

void PrintToPdf()
{
    UpdateIni(SettingsPath(), [](TIniDocument& ini) {
        ini.WriteString("Devices", "PrintFolder", ScratchPath("printed"));
    }).OrThrow();
}

QStringList PrintedFiles()
{
    return FindFiles(ScratchPath("printed/*.pdf"));
}

QStringList PdfPages(const QString& path)
{
    QStringList pages = RunPoppler("pdftotext", {"-layout", HomePath(path), "-"}).split('\f');
    pages.removeLast();
    return pages;
}

QString PdfText(const QString& path)
{
    return PdfPages(path).join('\n');
}

QStringList PdfWordsOffThePage(const QString& path)
{
    static const QRegularExpression item(
        R"re(<page width="([\d.]+)" height="([\d.]+)">|<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" )re"
        R"re(yMax="([-\d.]+)">([^<]*)</word>)re");
    const QString boxes = RunPoppler("pdftotext", {"-bbox", HomePath(path), "-"});
    QStringList off;
    int page = 0;
    double width = 0;
    double height = 0;
    for (const QRegularExpressionMatch& match : item.globalMatch(boxes)) {
        if (match.hasCaptured(1) && !match.captured(1).isEmpty()) {
            ++page;
            width = match.captured(1).toDouble();
            height = match.captured(2).toDouble();
            continue;
        }
        const double xMin = match.captured(3).toDouble();
        const double yMin = match.captured(4).toDouble();
        if (xMin < 0 || yMin < 0 || match.captured(5).toDouble() > width || match.captured(6).toDouble() > height)
            off << QString("page %1: %2").arg(page).arg(match.captured(7));
    }
    return off;
}

QImage PdfPicture(const QString& path, int page)
{
    const QString picture = UniqueScratchPath("pictures", "page");
    RunPoppler("pdftoppm", {"-r", "96", "-f", QString::number(page), "-singlefile", HomePath(path), picture});
    return QImage(picture + ".ppm");
}

} // namespace telvo::test
