#include "mimic/shell/main_window.h"

#include "mimic/shell/screen_printing.h"

#include <QApplication>
#include <QClipboard>
#include <QMenuBar>
#include <QMimeData>

namespace telvo::mimic {

/// One without a name is a separator. The conditions are looked at whenever the menu opens.
struct TfrmRTEditor::MenuItem {
    const char* name = nullptr;
    const char* caption = nullptr;
    std::function<void()> action;
    std::function<bool()> enabled;
    std::function<bool()> checked;
};

QMenu* TfrmRTEditor::AddMenu(const QString& caption, const std::vector<MenuItem>& items)
{
    QMenu* menu = menuBar()->addMenu(caption);
    for (const MenuItem& item : items) {
        if (!item.name) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(item.caption);
        action->setObjectName(item.name);
        action->setCheckable(bool(item.checked));
        const auto isEnabled = [item] { return !item.enabled || item.enabled(); };
        // Asked again, because a screen may have closed while the menu was open.
        connect(action, &QAction::triggered, this, [item, isEnabled] {
            if (isEnabled())
                item.action();
        });
        connect(menu, &QMenu::aboutToShow, action, [action, item, isEnabled] {
            action->setEnabled(isEnabled());
            action->setChecked(item.checked && item.checked());
        });
    }
    return menu;
}

void TfrmRTEditor::CreateFileMenu()
{
    const auto hasScreen = [this] { return FScreens.CurrentScreen() != nullptr; };
    const auto nothingRuns = [this] { return !FScreens.Engine().LiveScreen(); };
    const auto isSettled = [this] {
        return FScreens.CurrentScreen() != FScreens.RunningScreen() || !FScreens.Engine().AnyUnitInTransition();
    };
    const auto togglePropertyEditor = [this] {
        FScreens.ShowPropertyEditor(!FScreens.PropertyEditorVisible());
        FScreens.SetForm(FScreens.CurrentScreen(), true);
    };
    const auto toggleAdvancedProps = [this] {
        Options.advancedProps = !Options.advancedProps;
        FScreens.Tools().RefreshInspector();
    };
    FFileMenu =
        AddMenu("&File", {
                             {"miNew", "&New", [this] { FScreens.New(); }, nothingRuns},
                             {"miOpen", "&Open", [this] { FScreens.Open(); }, nothingRuns},
                             {"miSave", "&Save", [this] { FScreens.Save(*FScreens.CurrentScreen()); }, hasScreen},
                             {"miClose", "&Close", [this] { FScreens.Close(*FScreens.CurrentScreen()); },
                              [=, this] { return hasScreen() && RunningScripts == 0 && isSettled(); }},
                             {"miDelete", "Delete", [this] { FScreens.Delete(*FScreens.CurrentScreen()); }, hasScreen},
                             {},
                             {"miDesignRun", "Designing", [this] { FScreens.SwitchMode(); }, isSettled},
                             {"miPropertyEditor", "Property editor", togglePropertyEditor, hasScreen,
                              [this] { return FScreens.PropertyEditorVisible(); }},
                             {"miAdvancedProps",
                              "Advanced properties",
                              toggleAdvancedProps,
                              {},
                              [this] { return Options.advancedProps; }},
                             {},
                             {"miPrint", "Print", [this] { PrintScreen(*FScreens.CurrentScreen()); }, hasScreen},
                             {},
                             {"miLogStatus",
                              "LogStatus",
                              [this] { SetLogStatus(!Options.logStatus); },
                              {},
                              [this] { return Options.logStatus; }},
                             {"miDisplayStatus",
                              "DisplayStatus",
                              [this] { SetDisplayStatus(!Options.displayStatus); },
                              {},
                              [this] { return Options.displayStatus; }},
                             {"miTelvoStatus", "TelvoStatus", [this] { ShowUnitStatus(); }, hasScreen},
                             {},
                             {"miExit", "E&xit", [this] { close(); }},
                         });
    connect(FFileMenu, &QMenu::aboutToShow, this, [this] {
        const TfrmRTForm* screen = FScreens.CurrentScreen();
        Options.designing = !screen || screen->State != TRTFormState::Run;
        FFileMenu->findChild<QAction*>("miDesignRun")->setText(Options.designing ? "Designing" : "Running");
    });
}

void TfrmRTEditor::CreateEditMenu()
{
    const auto designer = [this] { return FScreens.CurrentScreen() ? FScreens.CurrentScreen()->Designer() : nullptr; };
    const auto hasSelection = [=] { return designer() && designer()->HasSelection(); };
    const auto canPaste = [=, this] {
        const QMimeData* clipboard = QApplication::clipboard()->mimeData();
        return designer() && FScreens.CurrentScreen()->State == TRTFormState::Design && clipboard &&
               !clipboard->formats().isEmpty();
    };
    const auto never = [] { return false; };
    AddMenu("Edit", {
                        {"miUndo", "Undo", {}, never},
                        {"miRedo", "Redo", {}, never},
                        {},
                        {"miCut", "Cut", [=] { designer()->Cut(); }, hasSelection},
                        {"miCopy", "Copy", [=] { designer()->Copy(); }, hasSelection},
                        {"miPaste", "Paste", [=] { designer()->Paste(); }, canPaste},
                        {},
                        {"miClearSelections", "Clear Selections", [=] { designer()->ClearSelection(); },
                         [=, this] { return designer() && FScreens.CurrentScreen() != FScreens.RunningScreen(); }},
                    });
}

void TfrmRTEditor::CreateFormsMenu()
{
    const auto hasScreens = [this] { return !FScreens.OpenScreens().empty(); };
    QMenu* menu = AddMenu(
        "Forms",
        {
            {"miCloseall", "Close all", [this] { FScreens.CloseAll(); },
             [=, this] { return hasScreens() && RunningScripts == 0 && !FScreens.Engine().AnyUnitInTransition(); }},
            {"miCascade", "Cascade", [this] { FScreens.Cascade(); }, hasScreens},
            {},
        });
    connect(menu, &QMenu::aboutToShow, this, [this, menu, fixedItems = menu->actions().size()] {
        qDeleteAll(menu->actions().mid(fixedItems));
        for (TfrmRTForm* screen : FScreens.OpenScreens()) {
            QAction* item = menu->addAction(QString(screen->ScreenName).replace("&", "&&"));
            item->setCheckable(true);
            item->setChecked(screen == FScreens.CurrentScreen());
            connect(item, &QAction::triggered, screen, [this, screen] {
                if (screen->State == TRTFormState::Closed)
                    return;
                BringToFront(screen->Widget());
                FScreens.SetForm(screen, false);
            });
        }
    });
}

void TfrmRTEditor::CreateHelpMenu()
{
    const auto openHelp = [this] {
        if (!OpenHelp("Docs\\Mimicrun.HLP"))
            Beep();
    };
    AddMenu("Help", {{"miHelp", "&Help", openHelp}, {"miAbout", "About", [this] { ShowAbout(); }}});
}

} // namespace telvo::mimic
