#include "mimic/designer/designer_menu.h"

#include "mimic/designer/form_designer.h"
#include "mimic/editors/design_registry.h"
#include "platform/ui/desktop.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>

namespace telvo::mimic {

namespace {

/// The command runs after the menu's own event, because it may wait while the screen is closed.
void AddCommand(QMenu& menu, TFD& designer, const QString& caption, std::function<void()> command)
{
    QObject::connect(menu.addAction(caption), &QAction::triggered, &designer, std::move(command), Qt::QueuedConnection);
}

void AddVerbs(QMenu& menu, TFD& designer, TComponent& component)
{
    menu.addSeparator();
    for (const ComponentVerb& verb : ComponentVerbsOf(component.Class())) {
        AddCommand(menu, designer, verb.caption, [&designer, verb, target = QPointer(&component)] {
            if (!target)
                return;
            const THold hold(*target);
            designer.Select({target});
            verb.run(*target);
            designer.NoteChange();
        });
    }
}

} // namespace

void ShowDesignerMenu(TFD& designer, QPoint place)
{
    auto& menu = *new QMenu(&designer.Screen().Widget());
    menu.setAttribute(Qt::WA_DeleteOnClose);
    TWorkbench& workbench = designer.Workbench();
    AddCommand(menu, designer, "&Builder Form", [&] { BringToFront(workbench.BuilderForm()); });
    AddCommand(menu, designer, "&Properties", [&] {
        workbench.ShowPropertyEditor(true);
        workbench.SetForm(&designer.Screen(), true);
    });
    if (designer.HasSelection()) {
        AddCommand(menu, designer, "&Delete", [&] { designer.DeleteSelection(); });
        AddCommand(menu, designer, "&Cut", [&] { designer.Cut(); });
        AddCommand(menu, designer, "C&opy", [&] { designer.Copy(); });
    }
    if (const QMimeData* data = QGuiApplication::clipboard()->mimeData(); data && !data->formats().isEmpty())
        AddCommand(menu, designer, "P&aste", [&] { designer.Paste(); });
    if (const std::vector<TComponent*> selected = designer.Selected(); selected.size() == 1) {
        for (TComponent* component : {selected.front(), selected.front()->ParentComponent()}) {
            if (component)
                AddVerbs(menu, designer, *component);
        }
    }
    menu.popup(place);
}

} // namespace telvo::mimic
