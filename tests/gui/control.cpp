#include "tests/gui/control.h"

#include "platform/core/result.h"
#include "tests/gui/driver.h"
#include "tests/rig/window_agent/lookup.h"
#include "tests/support/display.h"
#include "tests/support/wait.h"

#include <QDir>

#include <ostream>

namespace telvo::test {
namespace {

QList<Entry> EntriesIn(const QVariant& list)
{
    QList<Entry> entries;
    for (const QVariant& item : list.toList()) {
        const QVariantMap entry = item.toMap();
        entries << Entry{entry["text"].toString(),    entry["name"].toString(),  entry["enabled"].toBool(),
                         entry["checkable"].toBool(), entry["checked"].toBool(), entry["submenu"].toBool()};
    }
    return entries;
}

} // namespace

QVariant TControl::Do(const QString& operation, const QVariantList& arguments) const
{
    return FDriver->Perform(operation, FPath, arguments);
}

void TControl::UseMouse(const QString& operation, Mouse mouse, const QVariantList& places) const
{
    Do(operation, QVariantList{static_cast<int>(mouse.button), mouse.modifiers.toInt(), mouse.twice} + places);
}

void TControl::Click(Mouse mouse) const
{
    UseMouse("click", mouse, {QVariant()});
}

void TControl::ClickAt(QPoint point, Mouse mouse) const
{
    UseMouse("click", mouse, {point});
}

void TControl::ClickItem(const QString& text, Mouse mouse) const
{
    UseMouse("click", mouse, {text});
}

void TControl::ClickCell(int row, int column, Mouse mouse) const
{
    UseMouse("click", mouse, QVariantList(1, QVariant(QVariantList{row, column})));
}

void TControl::Drag(QPoint from, QPoint to, Mouse mouse) const
{
    UseMouse("drag", mouse, {from, to});
}

void TControl::SetChecked(bool checked) const
{
    if (IsChecked() != checked)
        Click();
}

void TControl::Pick(const QString& text) const
{
    Do("pick", {text});
}

void TControl::Type(const QString& text) const
{
    Do("type", {text});
}

void TControl::SetText(const QString& text) const
{
    Do("replace", {text});
}

void TControl::Press(const QString& keys) const
{
    Do("press", {keys});
}

void TControl::Menu(const QStringList& path) const
{
    Do("menu", {QVariant(path)});
}

void TControl::PopupMenu(const QStringList& path, std::optional<QPoint> point, Mouse mouse) const
{
    const auto picked = std::make_shared<bool>(false);
    // Ahead of the scripts for whatever the entry goes on to ask.
    FDriver->FScripts.push_front({"QMenu", [path, picked](const TControl& menu) {
                                      *picked = true;
                                      menu.Menu(path);
                                  }});
    UseMouse("click", mouse, {point ? QVariant(*point) : QVariant()});
    if (!WaitFor([&] { return *picked; }))
        throw Exception(FPath.join(" > ") + " shows no menu");
}

void TControl::Resize(QSize size) const
{
    Do("resize", {size});
}

void TControl::Close() const
{
    Do("close");
}

void TControl::Activate() const
{
    Do("activate");
}

bool TControl::IsShown() const
{
    return FDriver->Try("property", FPath, {"visible"})["value"].toBool();
}

QString TControl::Text() const
{
    return Do("text").toString();
}

QString TControl::Value() const
{
    return Do("value").toString();
}

void PrintTo(const PaintedPart& part, std::ostream* stream)
{
    *stream << '"' << part.name.toStdString() << "\": \"" << part.value.toStdString() << '"';
}

QList<PaintedPart> TControl::PaintedParts() const
{
    QList<PaintedPart> parts;
    for (const QVariant& part : Do("parts").toList())
        parts << PaintedPart{part.toMap()["name"].toString(), part.toMap()["value"].toString()};
    return parts;
}

QStringList TControl::Items() const
{
    return Do("items").toStringList();
}

QList<QStringList> TControl::Rows() const
{
    QList<QStringList> rows;
    for (const QVariant& row : Do("rows").toList())
        rows << row.toStringList();
    return rows;
}

QVariant TControl::Property(const QString& name) const
{
    return Do("property", {name});
}

QRect TControl::Place() const
{
    return Do("place").toRect();
}

QVariant TControl::MenuProperty(const QStringList& path, const QString& name) const
{
    return Do("menu property", {QVariant(path), name});
}

QList<Entry> TControl::MenuEntries(const QStringList& path) const
{
    return EntriesIn(Do("menu entries", {QVariant(path)}));
}

QList<Entry> TControl::Buttons() const
{
    return EntriesIn(Do("buttons"));
}

std::optional<ButtonPlace> TControl::DefaultButton() const
{
    const QVariantMap button = Do("default button").toMap();
    if (button.isEmpty())
        return {};
    return ButtonPlace{button["name"].toString(), button["place"].toRect(), button["shown"].toRect(),
                       button["default"].toBool(), button["enabled"].toBool()};
}

QImage TControl::Picture() const
{
    return Do("picture").value<QImage>();
}

void TControl::Screenshot(const QString& name) const
{
    SaveScreenshot(Picture(), name);
}

TControl TControl::WaitUntilShown() const
{
    if (!WaitFor([this] { return Property("visible").toBool(); }))
        throw Exception(FPath.join(" > ") + " stays hidden");
    return *this;
}

void TControl::WaitUntilGone() const
{
    if (!WaitFor([this] { return !IsShown(); }))
        throw Exception(FPath.join(" > ") + " stays shown");
}

void TControl::WaitForText(const QString& text) const
{
    QString shown;
    if (!WaitFor([&] { return (shown = Text()) == text || agent::CaptionIs(shown, text); }))
        throw Exception(QString("%1 shows \"%2\", not \"%3\"").arg(FPath.join(" > "), shown, text));
}

void SaveScreenshot(const QImage& picture, const QString& name)
{
    const QString folder = qEnvironmentVariable("TELVO_SCREENSHOTS");
    if (!folder.isEmpty() && !(QDir().mkpath(folder) && picture.save(folder + '/' + name + ".png")))
        throw Exception("Cannot save a screenshot in " + folder);
}

void SaveScreenshot(const TDisplay& display, const QString& name)
{
    constexpr std::chrono::seconds DrawingTime{5};
    if (qEnvironmentVariable("TELVO_SCREENSHOTS").isEmpty())
        return;
    QImage screen = display.Capture();
    static_cast<void>(WaitFor(
        [&] {
            QImage again = display.Capture();
            const bool same = again == screen;
            screen = std::move(again);
            return same;
        },
        DrawingTime));
    SaveScreenshot(screen, name);
}

} // namespace telvo::test
