#include "manager/services/webstatus/report/pages.h"

#include "manager/link/registers/value_texts.h"
#include "platform/core/date_text.h"
#include "platform/core/file_names.h"

#include <QStringList>

namespace telvo::manager {
namespace {

/// Of a telephone's display.
constexpr int WmlLineLength = 16;

/// The pages name no encoding, so what is not ASCII goes by its number.
QString Html(const QString& text)
{
    QString escaped;
    for (const char32_t code : text.toHtmlEscaped().toUcs4()) {
        if (code < ' ')
            escaped += ' ';
        else if (code <= '~')
            escaped += QChar(code);
        else
            escaped += QString("&#%1;").arg(static_cast<uint>(code));
    }
    return escaped;
}

/// A single "$" would begin a variable.
QString Wml(const QString& text)
{
    return Html(text).replace("$", "$$");
}

QByteArray Joined(const QStringList& lines)
{
    return lines.join("\r\n").toLatin1() + "\r\n";
}

QString StatusText(const ReportedAlarm& alarm)
{
    return AlarmStatusTexts().value(alarm.status, "Unknown");
}

QString StateText(const ReportedAlarm& alarm)
{
    return AlarmStateTexts().value(alarm.state, "Unknown");
}

bool SaysNoAlarms(const StatusReport& report)
{
    return report.settings.alarms == ListedAlarms::Existing && report.alarms.empty();
}

QString LogoTag(const Logo& logo, const QString& placement)
{
    const QString name = FileNameOf(logo.file);
    if (name.isEmpty())
        return {};
    const QString image = R"(<img src=")" + Html(name) + '"' + placement + R"( border="0">)";
    return logo.link.isEmpty() ? image : R"(<a href=")" + Html(logo.link) + R"(">)" + image + "</a>";
}

QStringList Heading(const StatusReport& report)
{
    QStringList lines{"<html>", "<head>", R"(<meta http-equiv="PRAGMA" content="NO-CACHE">)"};
    if (const qint64 minutes = report.settings.refreshRate; minutes > 0)
        lines += QString(R"(<meta http-equiv="REFRESH" content="%1">)").arg(minutes * 60);
    return lines +
           QStringList{
               R"(<meta name="GENERATOR" content="TELVO.EXE">)",
               "<title>Halvern Telvo 7000: '" + Html(report.unitName) + "'</title>",
               "</head>",
               R"(<body bgcolor="#FFFFFF">)",
               R"(<br><p align="left">)" + LogoTag(report.settings.ShownLogo(TopLogo), R"( align="left" hspace="0")"),
               "<br>&nbsp;&nbsp;<font size=6>",
               Html(report.unitName),
               "</font><br>",
               "<font size=6>&nbsp;&nbsp;</font>Report Time: " + DateTimeText(report.time) +
                   "</p><br>&nbsp;<br>&nbsp;<br>",
               "<center>",
           };
}

QString Cell(const QString& text)
{
    return "  <td>" + Html(text) + "&nbsp;</td>";
}

QString LastCell(const QString& text)
{
    return "  <td>" + Html(text) + "&nbsp;<br></td>";
}

QString StatusCell(const ReportedAlarm& alarm)
{
    const QString font =
        alarm.status != 0 ? "<font color=red><strong>%1</strong></font>" : "<font color=green>%1</font>";
    return "  <td><center>&nbsp;" + font.arg(StatusText(alarm)) + "&nbsp;</center></td>";
}

QString StateCell(const ReportedAlarm& alarm)
{
    const auto cell = [&](const QString& background, const QString& colour) {
        return QString("  <td%1><center>&nbsp;<font color=%2>%3</font>&nbsp;</center></td>")
            .arg(background, colour, StateText(alarm));
    };
    switch (static_cast<AlarmState>(alarm.state)) {
    case AlarmState::Waiting:
        return cell(" bgcolor=yellow", "red");
    case AlarmState::NotConfigured:
        return cell(" bgcolor=Fuchsia", "white");
    case AlarmState::Outstanding:
        return cell(" bgcolor=purple", "white");
    case AlarmState::Cleared:
        return cell(" bgcolor=blue", "white");
    case AlarmState::Alarm:
    case AlarmState::AlarmLow:
    case AlarmState::AlarmHigh:
        return cell(" bgcolor=red", "yellow");
    default:
        return cell({}, "green");
    }
}

QStringList AlarmTable(const StatusReport& report)
{
    if (report.settings.alarms == ListedAlarms::No)
        return {};
    QStringList lines{R"(<table border="0" cellpadding="2" width="700">)",
                      " <tr bgcolor=orange>",
                      "  <td><strong>Alarm</strong>&nbsp;</td>",
                      "  <td><strong>Description</strong>&nbsp;</td>",
                      "  <th>&nbsp;Status&nbsp;</th>",
                      "  <th>&nbsp;State&nbsp;</th>",
                      "  <td><strong>UAF</strong>&nbsp;</td>",
                      "  <td><strong>Value</strong>&nbsp;<br></td>",
                      " </tr>"};
    for (const ReportedAlarm& alarm : report.alarms) {
        lines << " <tr>" << Cell(QString("A,%1").arg(alarm.number)) << Cell(alarm.name) << StatusCell(alarm)
              << StateCell(alarm);
        if (const auto& source = alarm.source)
            lines << Cell(source->uaf + ": " + source->description) << LastCell(source->value);
        else
            lines << Cell("Not Defined") << LastCell("Not Defined");
        lines << " </tr>";
    }
    if (SaysNoAlarms(report)) {
        lines << " <tr bgcolor=green>"
              << "  <td colspan=6><center>&nbsp;No Existing Alarms&nbsp;</center></td>"
              << " </tr>";
    }
    return lines << "</table><br><br>";
}

QStringList PointTable(const StatusReport& report)
{
    QStringList lines{R"(<table border="0" cellpadding="2" width="350">)",
                      " <tr bgcolor=orange>",
                      "  <td><strong>UAF</strong>&nbsp;</td>",
                      "  <td><strong>Description</strong>&nbsp;</td>",
                      "  <td><strong>Value</strong>&nbsp;<br></td>",
                      " </tr>"};
    for (const ReportedPoint& point : report.points)
        lines << " <tr>" << Cell(point.uaf) << Cell(point.description) << LastCell(point.value) << " </tr>";
    if (!report.listsPoints) {
        lines << " <tr>"
              << "  <td colspan=6><center>&nbsp;<font color=red>No data points defined for this report!</font>&nbsp;"
                 "</center></td>"
              << " </tr>";
    }
    return lines << "</table>"
                 << "</center>";
}

QStringList Trailer(const StatusReport& report)
{
    return {R"(<br><br><p align="center">)" + LogoTag(report.settings.ShownLogo(BottomLogo), {}) + "</p>", "</body>",
            "</html>"};
}

QStringList WmlHeading(const StatusReport& report)
{
    QStringList lines{R"(<?xml version="1.0"?>)",
                      R"(<!DOCTYPE wml PUBLIC "-//WAPFORUM//DTD WML 1.1//EN")",
                      R"("http://www.wapforum.org/DTD/wml_1.1.xml">)",
                      "<wml>",
                      R"(<head><meta forua="true" http-equiv="Cache-Control" content="max-age=0"/></head>)",
                      R"(<card id="heading" title="Telvo 7000">)"};
    if (const qint64 minutes = report.settings.refreshRate; minutes > 0) {
        // The timer counts tenths of a second.
        lines << R"(<onevent type="ontimer"><refresh/></onevent>)"
              << QString(R"(<timer value="%1"/>)").arg(minutes * 600);
    }
    return lines << "<p><big><b>" + Wml(report.unitName) + "</b></big></p>"
                 << "<p>" + FormatDateTime(u"m/dd/yy h:nnam/pm", report.time) + "</p>";
}

QStringList WmlAlarm(const ReportedAlarm& alarm)
{
    const auto row = [](const QString& caption, const QString& text) -> QString {
        return "  <tr><td>" + caption + "</td><td>" + Wml(text) + "</td></tr>";
    };
    return {R"( <p align="center"><br/>)",
            "  " + Wml(alarm.name),
            R"( <table columns="2" align="LR">)",
            row("Status:", StatusText(alarm)),
            row("State:", StateText(alarm)),
            alarm.source ? row("Value:", alarm.source->value) : row("UAF", "Undefined"),
            " </table></p>"};
}

} // namespace

QByteArray HtmlPage(const StatusReport& report)
{
    return Joined(Heading(report) + AlarmTable(report) + PointTable(report) + Trailer(report));
}

QByteArray WmlPage(const StatusReport& report)
{
    QStringList lines = WmlHeading(report);
    for (const ReportedAlarm& alarm : report.alarms)
        lines << WmlAlarm(alarm);
    if (SaysNoAlarms(report))
        lines << R"(<p align="center"><br/><big>No Alarms</big></p>)";
    for (const ReportedPoint& point : report.points) {
        lines << "<p><br/>"
              << "  " + Wml(point.description.left(WmlLineLength)) + "<br/>"
              << "  " + Wml(point.value.left(WmlLineLength)) + "</p>";
    }
    if (!report.listsPoints)
        lines << R"(<p align="center">No data points defined for reporting.</p>)";
    return Joined(lines << "</card></wml>");
}

} // namespace telvo::manager
