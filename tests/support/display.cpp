#include "tests/support/display.h"

#include "platform/core/result.h"
#include "tests/support/files.h"
#include "tests/support/sandbox.h"

#include <QRandomGenerator>
#include <QtEndian>

#include <csignal>

namespace telvo::test {
namespace {

// The fields of an XWD file's header, each a big-endian 32-bit number.
enum XwdField { HeaderSize = 0, Width = 4, Height = 5, BytesPerLine = 12, ColourCount = 19 };
constexpr int XwdColourSize = 12;

/// What the monitors are said to measure: as much as makes them 96 dots an inch, so that no program scales its
/// windows for a dense screen.
constexpr double MillimetresPerPixel = 25.4 / 96;

std::vector<QRect> SideBySide(const std::vector<QSize>& monitors)
{
    std::vector<QRect> places;
    int left = 0;
    for (const QSize& size : monitors) {
        places.emplace_back(QPoint(left, 0), size);
        left += size.width();
    }
    return places;
}

QSize Spanning(const std::vector<QRect>& places)
{
    QRect all;
    for (const QRect& place : places)
        all |= place;
    return all.size();
}

void Xrandr(const QStringList& arguments)
{
    const RunResult result = RunProgram("xrandr", arguments);
    if (result.exitCode != 0)
        throw Exception(QString("xrandr %1: %2").arg(arguments.join(' '), result.errors));
}

QString MonitorName(std::size_t index)
{
    return QString("Monitor%1").arg(index + 1);
}

/// Splits the X screen into monitors, as RandR does for a desktop that spans several. The first takes the place of
/// the X server's own, so that none but these remain, and is the main one.
void SetMonitors(const std::vector<QRect>& places)
{
    const RunResult listed = RunProgram("xrandr", {"--query"});
    QString output;
    for (const QString& line : listed.output.split('\n')) {
        if (line.contains(" connected"))
            output = line.section(' ', 0, 0);
    }
    if (output.isEmpty())
        throw Exception("The X server tells of no output to put monitors on: " + listed.output);
    for (std::size_t index = 0; index < places.size(); ++index) {
        const QRect& place = places[index];
        const QString geometry = QString("%1/%2x%3/%4+%5+%6")
                                     .arg(place.width())
                                     .arg(qRound(place.width() * MillimetresPerPixel))
                                     .arg(place.height())
                                     .arg(qRound(place.height() * MillimetresPerPixel))
                                     .arg(place.x())
                                     .arg(place.y());
        // A star makes it the main one.
        Xrandr({"--setmonitor", (index == 0 ? "*" : "") + MonitorName(index), geometry, index == 0 ? output : "none"});
    }
}

/// Writes an authority file with one random cookie, for any display, and returns its path. The server given it lets
/// in only the clients that hold the cookie, so that nothing else on the machine, such as a program meant for another
/// display of the same number, can reach the programs under test or close their windows.
QString WriteAuthority(const QString& folder)
{
    const auto field = [](const QByteArray& bytes) {
        QByteArray sized(2, '\0');
        qToBigEndian<quint16>(static_cast<quint16>(bytes.size()), sized.data());
        return sized + bytes;
    };
    QByteArray cookie(16, '\0');
    QRandomGenerator::system()->generate(cookie.begin(), cookie.end());
    // Any address and any display number: the family "wild", an empty address and an empty number.
    const QByteArray entry =
        QByteArray::fromHex("ffff") + field({}) + field({}) + field("MIT-MAGIC-COOKIE-1") + field(cookie);
    const QString path = folder + "authority";
    WriteFile(path, entry);
    return path;
}

} // namespace

TDisplay::TDisplay(QSize size, QMargins panels) : TDisplay(size, panels, {QRect(QPoint(), size).marginsRemoved(panels)})
{
}

TDisplay::TDisplay(const std::vector<QSize>& monitors)
    : TDisplay(Spanning(SideBySide(monitors)), {}, SideBySide(monitors))
{
}

TDisplay::TDisplay(QSize size, QMargins panels, std::vector<QRect> areas)
    : FFolder(ScratchPath("display/")),
      FAvailableAreas(std::move(areas)),
      FAuthority(WriteAuthority(FFolder)),
      FServer("Xvfb", {"-displayfd", "1", "-auth", FAuthority, "-screen", "0",
                       QString("%1x%2x24").arg(size.width()).arg(size.height()), "-dpi", "96", "-nolisten", "tcp",
                       "-noreset", "-fbdir", FFolder}),
      FPlatformBefore(qgetenv("QT_QPA_PLATFORM"))
{
    qputenv("DISPLAY", ':' + FServer.ReadLine().toLatin1());
    qputenv("XAUTHORITY", QFile::encodeName(FAuthority));
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("QT_XCB_GL_INTEGRATION", "none");
    if (FAvailableAreas.size() > 1)
        SetMonitors(FAvailableAreas);
    // The margins are what the window manager tells the programs to keep free, as it does for a panel.
    const QString settings = FFolder + "openbox.xml";
    WriteFile(settings, QString(R"(<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <margins><top>%1</top><bottom>%2</bottom><left>%3</left><right>%4</right></margins>
  <theme>
    <titleLayout>NLIMC</titleLayout>
    <font place="ActiveWindow"><name>%5</name><size>%6</size><weight>bold</weight></font>
    <font place="InactiveWindow"><name>%5</name><size>%6</size><weight>bold</weight></font>
  </theme>
  <keyboard><keybind key="A-F5"><action name="Unmaximize"/></keybind></keyboard>
</openbox_config>
)")
                            .arg(panels.top())
                            .arg(panels.bottom())
                            .arg(panels.left())
                            .arg(panels.right())
                            .arg(TitleFont().family())
                            .arg(TitleFont().pointSize())
                            .toUtf8());
    FWindowManager.emplace("openbox", QStringList{"--config-file", settings, "--startup", "echo ready"});
    FWindowManager->ReadUntil("ready");
}

TDisplay::~TDisplay()
{
    qunsetenv("DISPLAY");
    qunsetenv("XAUTHORITY");
    qputenv("QT_QPA_PLATFORM", FPlatformBefore);
    FWindowManager.reset();
    // Asked rather than killed, so that it removes its socket.
    FServer.Signal(SIGTERM);
    std::ignore = WaitFor([this] { return !FServer.IsRunning(); });
}

void TDisplay::RemoveLastMonitor()
{
    if (FAvailableAreas.size() < 2)
        throw Exception("The main monitor stays");
    Xrandr({"--delmonitor", MonitorName(FAvailableAreas.size() - 1)});
    FAvailableAreas.pop_back();
}

QFont TDisplay::TitleFont()
{
    QFont font("DejaVu Sans", 8);
    font.setBold(true);
    return font;
}

QString TDisplay::Xdotool(const QStringList& arguments) const
{
    const RunResult result = RunProgram("xdotool", arguments);
    if (result.exitCode != 0)
        throw Exception(QString("xdotool %1: %2").arg(arguments.join(' '), result.errors));
    return result.output.trimmed();
}

QString TDisplay::Activate(const QString& title) const
{
    QString id;
    const auto isActive = [&] {
        id = RunProgram("xdotool", {"search", "--onlyvisible", "--name", title}).output.section('\n', 0, 0);
        return !id.isEmpty() && RunProgram("xdotool", {"windowactivate", id, "getactivewindow"}).output.trimmed() == id;
    };
    if (!WaitFor(isActive))
        throw Exception("No window can be activated that is called " + title);
    return id;
}

QImage TDisplay::Capture() const
{
    const QByteArray dump = ReadFile(FFolder + "Xvfb_screen0");
    const auto field = [&](XwdField index) { return qFromBigEndian<qint32>(dump.constData() + 4 * index); };
    const auto* pixels =
        reinterpret_cast<const uchar*>(dump.constData()) + field(HeaderSize) + field(ColourCount) * XwdColourSize;
    return QImage(pixels, field(Width), field(Height), field(BytesPerLine), QImage::Format_RGB32)
        .convertToFormat(QImage::Format_RGB888);
}

QStringList Stacking()
{
    const QString listed = RunProgram("xprop", {"-root", "_NET_CLIENT_LIST_STACKING"}).output;
    QStringList windows;
    for (const QString& id : listed.section('#', 1).split(',', Qt::SkipEmptyParts))
        windows << QString::number(id.trimmed().toULong(nullptr, 16));
    return windows;
}

} // namespace telvo::test
