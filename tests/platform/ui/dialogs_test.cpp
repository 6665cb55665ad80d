#include "platform/ui/choosers.h"
#include "platform/ui/desktop.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/printing.h"
#include "tests/gui/driver.h"
#include "tests/support/files.h"
#include "tests/support/pdf.h"
#include "tests/support/wait.h"

#include <QBoxLayout>
#include <QDialog>
#include <QMessageBox>
#include <QPainter>
#include <QPixmapCache>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <gmock/gmock.h>

#include <utility>

namespace telvo::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// The style caches what it draws by palette: windows with palettes of their own would each leave pictures behind.
TEST(Look, EveryWidgetSharesTheSuitesLightPalette)
{
    const TGui gui;
    QDialog first;
    QPushButton second("OK");
    EXPECT_EQ(first.palette().cacheKey(), second.palette().cacheKey());
    const QPalette light = QApplication::style()->standardPalette();
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::WindowText, QPalette::Button})
        EXPECT_EQ(second.palette().color(role), light.color(role)) << role;
}

// A widget under one that sets colours has a palette of its own, so what the style drew for it serves no other.
TEST(Look, WhatWasDrawnForAWindowIsForgottenWithIt)
{
    const TGui gui;
    QPixmap picture(8, 8);
    picture.fill(Qt::red);
    ASSERT_TRUE(QPixmapCache::insert("drawn", picture));
    auto* window = new QDialog;
    window->show();
    ASSERT_TRUE(WaitFor([&] { return window->isVisible(); }));
    EXPECT_TRUE(QPixmapCache::find("drawn", &picture));
    delete window;
    EXPECT_FALSE(QPixmapCache::find("drawn", &picture));
}

TEST(MessageBoxes, ABoxThatGoesUnansweredGivesTheSafeAnswer)
{
    TGui gui;
    gui.When("Save?", [](const TControl& box) { box.Press("Esc"); });
    EXPECT_EQ(AskYesNoCancel(nullptr, "Save?"), QMessageBox::Cancel);

    auto* parent = new QWidget;
    gui.When("Erase?", [parent](const TControl&) { delete parent; });
    EXPECT_FALSE(Confirm(parent, "Erase?"));
}

TEST(Choosers, FiltersAndFoldersIgnoreLetterCase)
{
    TGui gui;
    for (const char* name : {"Data/a.ldr", "Data/B.LDR", "Data/c.txt", "Data/plain"})
        WriteFile(name, "");
    gui.When("Load", [](const TControl& dialog) {
        const auto shows = [&](const QStringList& names) {
            return WaitFor([&] { return dialog["treeView"].Items() == names; });
        };
        EXPECT_TRUE(shows({"a.ldr", "B.LDR"}));
        dialog["fileTypeCombo"].Pick("All");
        EXPECT_TRUE(shows({"a.ldr", "B.LDR", "c.txt", "plain"}));
        dialog["fileNameEdit"].SetText("plain\n");
    });
    const FileChoice choice{.title = "Load", .filter = "Ladder (*.ldr)|*.LDR|All|*.*", .folder = "DATA\\"};
    EXPECT_EQ(ChooseFileToOpen(nullptr, choice), HomePath("Data/plain"));

    gui.AnswerFile("b.ldr");
    gui.Answer("B.LDR already exists", "No");
    EXPECT_EQ(ChooseFileToSave(nullptr, choice), std::nullopt);

    gui.AnswerFile(HomePath("Data"));
    EXPECT_EQ(ChooseFolder(nullptr, "Where", ""), HomePath("Data"));
}

TEST(Choosers, ColourAndFont)
{
    TGui gui;
    gui.When("QColorDialog", [](const TControl& dialog) { dialog["HTML:"].SetText("#102030\n"); });
    EXPECT_EQ(ChooseColour(nullptr, Qt::red), QColor(0x10, 0x20, 0x30));
    gui.Answer("QFontDialog");
    EXPECT_EQ(ChooseFont(nullptr, QFont("Liberation Mono", 20), {4, 12}).value().pointSize(), 12);
}

TEST(Desktop, ASavedPlaceIsKeptOnScreenAndStoredUntilTheWindowIsMoved)
{
    const std::pair<QRect, QRect> cases[] = {
        {{40, 50, 300, 200}, {40, 50, 300, 200}},
        {{-32000, -32000, 300, 200}, {0, 0, 300, 200}},
        {{5000, 900, 300, 200}, {1300, 800, 300, 200}},
        {{10, 10, 4000, 3000}, {0, 0, 1600, 1000}},
    };
    for (const auto& [saved, expected] : cases) {
        SCOPED_TRACE(testing::PrintToString(saved));
        QWidget window;
        RestorePlace(window, saved);
        window.show();
        // Once the frame is known, as the window is first shown.
        EXPECT_TRUE(WaitFor([&] { return window.frameGeometry() == expected; }));
        EXPECT_EQ(PlaceOf(window), saved);
        // Moved by the operator, it is where it stands.
        window.move(expected.topLeft() + QPoint(1, 1));
        EXPECT_TRUE(
            WaitFor([&] { return PlaceOf(window) == QRect(expected.topLeft() + QPoint(1, 1), expected.size()); }));
    }
}

TEST(Desktop, AStoredPlaceThatTheProgramsOwnRuleMovedIsStoredAgainUntilTheWindowIsMoved)
{
    // Off this screen, the program puts the window at its corner instead, and the place stays stored.
    const QRect stored(5000, 900, 300, 200);
    const QRect place(1, 1, 300, 200);
    QWidget window;
    RestorePlace(window, place, stored);
    window.show();
    EXPECT_TRUE(WaitFor([&] { return window.frameGeometry() == place; }));
    EXPECT_EQ(PlaceOf(window), stored);
    window.move(place.topLeft() + QPoint(1, 1));
    EXPECT_TRUE(WaitFor([&] { return PlaceOf(window) == place.translated(1, 1); }));

    // Only a position stored, as a screen's Top and Left are; a later place of the program's own forgets it.
    QWidget screen;
    screen.resize(200, 100);
    RestorePlace(screen, QRect({0, 0}, QSize()), QRect({-40, 3000}, QSize()));
    screen.show();
    EXPECT_TRUE(WaitFor([&] { return screen.frameGeometry().topLeft() == QPoint(0, 0); }));
    const QSize frame = screen.frameGeometry().size();
    EXPECT_EQ(PlaceOf(screen), QRect({-40, 3000}, frame));
    MoveFrameTo(screen, {10, 20});
    EXPECT_TRUE(WaitFor([&] { return PlaceOf(screen) == QRect({10, 20}, frame); }));
}

TEST(Desktop, AShownWindowThatTheProgramEnlargesIsMovedBackWithinTheAvailableAreaUnlessItKeepsItsClientSize)
{
    for (const bool keepsClientSize : {false, true}) {
        SCOPED_TRACE(keepsClientSize ? "keeps its client size" : "a window like most");
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        layout->setSizeConstraint(QLayout::SetFixedSize);
        auto* always = new QWidget;
        always->setFixedSize(300, 100);
        // Such as the port status window's snooper, shown by a button.
        auto* more = new QWidget;
        more->setFixedSize(300, 400);
        more->hide();
        layout->addWidget(always);
        layout->addWidget(more);
        if (keepsClientSize)
            KeepClientSize(window);
        MoveFrameTo(window, {100, 800});
        window.show();
        // Once it has been framed and placed, as it first shows.
        ASSERT_TRUE(WaitFor([&] { return window.windowHandle()->isExposed() && window.frameGeometry().top() == 800; }));
        more->show();
        const QRect area = window.screen()->availableGeometry();
        EXPECT_TRUE(WaitFor([&] { return window.frameGeometry().height() > 500; }));
        if (keepsClientSize) {
            EXPECT_FALSE(WaitFor([&] { return window.frameGeometry().top() != 800; }, std::chrono::milliseconds(300)));
        } else {
            EXPECT_TRUE(WaitFor([&] { return area.contains(window.frameGeometry()); }))
                << testing::PrintToString(window.frameGeometry());
        }
    }
}

TEST(Desktop, AStoredPlaceThatDidNotFitStaysStoredWhenTheWindowIsSizedAgainWhileItSettles)
{
    // Stored larger than this screen, as a place from a larger desktop: moved in and shrunk to fit.
    const QRect stored(5000, 900, 900, 2000);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* panel = new QWidget;
    panel->setFixedHeight(40);
    panel->hide();
    layout->addWidget(panel);
    layout->addWidget(new QWidget, 1);
    RestorePlace(window, stored);
    window.show();
    const QRect area = window.screen()->availableGeometry();
    ASSERT_TRUE(WaitFor([&] { return window.windowHandle()->isExposed() && area.contains(window.frameGeometry()); }));
    // A panel shown, as a program window's tool panel is, and then the window manager's late word on the size that was
    // first asked for.
    panel->show();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    window.resize(stored.size());
    EXPECT_TRUE(WaitFor([&] { return area.contains(window.frameGeometry()); }));
    EXPECT_EQ(PlaceOf(window), stored);
}

TEST(Desktop, AWindowTooNarrowForItsTitleIsWidened)
{
    KeepWindowsOnScreen();
    QDialog dialog;
    dialog.setWindowTitle("Telvo 7000: 'Mill Creek Pump Station and the reservoir above it'");
    dialog.resize(120, 80);
    dialog.show();
    QFont bold = dialog.font();
    bold.setBold(true);
    EXPECT_TRUE(WaitFor([&] { return dialog.width() > QFontMetrics(bold).horizontalAdvance(dialog.windowTitle()); }));
}

TEST(Desktop, AMessageBoxIsAsWideAsItsTitle)
{
    KeepWindowsOnScreen();
    QMessageBox box(QMessageBox::Information, "Halvern Control Center - Telvo 7000 Manager, Torvel, Inc.", "Done.");
    box.show();
    QFont bold = box.font();
    bold.setBold(true);
    EXPECT_GT(box.width(), QFontMetrics(bold).horizontalAdvance(box.windowTitle()));
}

/// Lays out two buttons in a row across the dialog, in this order, which is also their focus chain's.
std::pair<QPushButton*, QPushButton*> ButtonsInARow(QDialog& dialog, const QString& first, const QString& second)
{
    auto* row = new QHBoxLayout(&dialog);
    auto* left = new QPushButton(first);
    auto* right = new QPushButton(second);
    row->addWidget(left);
    row->addWidget(right);
    return {left, right};
}

TEST(Desktop, ADialogsDefaultButtonIsNeverADisabledOne)
{
    KeepWindowsOnScreen();
    struct Case {
        const char* name;
        bool printEnabled;
        bool printDefault;
        const char* wanted;
    };
    // A dialog picks the first button of its focus chain, enabled or not, unless one is chosen. A disabled one that
    // was chosen leaves none: another would do what the window did not offer.
    for (const Case& test : {Case{"FirstDisabled", false, false, "OK"}, Case{"ChosenDisabled", false, true, "none"},
                             Case{"FirstEnabled", true, false, "Print"}, Case{"ChosenEnabled", true, true, "Print"}}) {
        SCOPED_TRACE(test.name);
        QDialog dialog;
        const auto [print, ok] = ButtonsInARow(dialog, "Print", "OK");
        print->setEnabled(test.printEnabled);
        print->setDefault(test.printDefault);
        dialog.show();
        EXPECT_EQ(print->isDefault() ? "Print" : ok->isDefault() ? "OK" : "none", std::string(test.wanted));
        EXPECT_FALSE(print->isDefault() && ok->isDefault());
    }

    // One that is disabled while shown is no default until enabled again, and none takes its place; disabled with its
    // whole window, it stays the default.
    QDialog dialog;
    const auto [online, close] = ButtonsInARow(dialog, "Online", "Close");
    online->setDefault(true);
    dialog.show();
    online->setEnabled(false);
    EXPECT_FALSE(online->isDefault());
    EXPECT_FALSE(close->isDefault());
    online->setEnabled(true);
    EXPECT_TRUE(online->isDefault());
    EXPECT_FALSE(close->isDefault());
    dialog.setEnabled(false);
    dialog.setEnabled(true);
    EXPECT_TRUE(online->isDefault());
    EXPECT_FALSE(close->isDefault());
}

TEST(Desktop, HelpOpensOurPageForAHelpFileAndTheFileItselfOnlyWhereThereIsNoPage)
{
    WriteFile("docs/t7k.html", "");
    WriteFile("docs/Ladder.HLP", "");
    WriteFile("docs/c_program.hlp", "");
    WriteFile("docs/c_program.html", "");
    const std::pair<const char*, QString> cases[] = {
        {"docs\\t7k.hlp", HomePath("docs/t7k.html")},
        {"Docs\\T7K.HLP", HomePath("docs/t7k.html")},
        {"Docs\\Ladder.HLP", HomePath("docs/Ladder.HLP")},
        {"docs/c_program.hlp", HomePath("docs/c_program.html")},
        {"Docs\\Mimicrun.HLP", QString()},
    };
    for (const auto& [file, page] : cases)
        EXPECT_EQ(HelpPageFor(file), page) << file;
    EXPECT_EQ(HelpPageFor(HomePath("docs/t7k.hlp")), HomePath("docs/t7k.html"));
    EXPECT_FALSE(OpenHelp("Docs\\Mimicrun.HLP"));
}

TEST(Printing, EachJobBecomesAFileInThePrintFolder)
{
    TGui gui;
    PrintToPdf();
    TPrintJob report("\t../Report");
    gui.Answer("QPrintDialog", "Print");
    ASSERT_TRUE(report.Ask(nullptr, 2));
    EXPECT_EQ(report.Printer().toPage(), 2);
    ASSERT_TRUE(report.Print([&](QPainter& painter) {
        painter.drawText(500, 500, "North");
        report.Printer().newPage();
        painter.drawText(500, 500, "South");
    }));
    EXPECT_EQ(TPrintJob("Broken").Print([](QPainter&) { throw Exception("no data"); }).Message(), "no data");
    ASSERT_TRUE(TPrintJob("Alarm", QPageLayout::Landscape).Print([](QPainter&) {}));

    const QStringList files = PrintedFiles();
    ASSERT_EQ(files.size(), 2);
    EXPECT_THAT(files[0].toStdString(), HasSubstr("00001 Report.pdf"));
    EXPECT_THAT(PdfPages(files[0]).replaceInStrings(" ", ""), ElementsAre("North\n", "South\n"));
    const QImage page = PdfPicture(files[1]);
    EXPECT_GT(page.width(), page.height());
}

TEST(Printing, JobsThatOverlapDoNotReplaceEachOther)
{
    PrintToPdf();
    TPrintJob first("Alarm");
    ASSERT_TRUE(TPrintJob("Alarm").Print([](QPainter&) {}));
    ASSERT_TRUE(first.Print([](QPainter&) {}));
    EXPECT_EQ(PrintedFiles().size(), 2);
}

} // namespace
} // namespace telvo::test
