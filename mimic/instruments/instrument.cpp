#include "mimic/instruments/instrument.h"

#include "kits/utility/telvo_utl.h"
#include "mimic/instruments/gauges.h"
#include "mimic/instruments/strip_chart.h"
#include "mimic/model/host.h"
#include "mimic/model/property_limits.h"
#include "platform/ui/printing.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>

namespace telvo::mimic {

const TClass& TCustomActiveX::StaticClass()
{
    using Self = TCustomActiveX;
    using P = Published<Self>;
    static const TClass type = P::Class("TCustomActiveX", &TControl::StaticClass(),
                                        {
                                            P::Field("Title", &Self::FTitle, &Caption::text),
                                            Within(-1, 1, P::Field("TitleX", &Self::FTitle, &Caption::x)),
                                            Within(-1, 1, P::Field("TitleY", &Self::FTitle, &Caption::y)),
                                            P::Field("BackGndColor", &Self::FBackGndColor).Default(clYellow),
                                        });
    return type;
}

TCustomActiveX::TCustomActiveX(QSize size, Kind kind, const QString& hint, const Caption& title)
    : TControl(size, kind), FTitle(title)
{
    SetHint(hint);
}

void TCustomActiveX::Paint(QPainter& painter)
{
    if (IsDesigning()) {
        painter.fillRect(ClientRect(), ToQColor(FBackGndColor));
        PaintPlaceholder(painter);
        return;
    }
    const int faceHeight = Height() - PanelHeight();
    painter.save();
    PaintFace(painter, {0, 0, Width(), faceHeight});
    painter.restore();
    PaintPanel(painter, {0, faceHeight, Width(), PanelHeight()});
}

void TCustomActiveX::PaintPanel(QPainter& painter, const QRect& area) const
{
    painter.fillRect(area, ToQColor(clBtnFace));
}

void TCustomActiveX::MouseDown(Qt::MouseButton button)
{
    if (button != Qt::RightButton)
        return;
    auto* menu = new QMenu(&Widget());
    connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    AddMenuItem(*menu, Command::Print, "Print");
    AddMenuItem(*menu, Command::Copy, "Copy");
    AddMenuItem(*menu, Command::Force, "Force Datapoint");
    AddMenuItem(*menu, Command::UnForce, "UnForce Datapoint");
    AddMenuItem(*menu, Command::Pan, "Pan");
    AddMenuItem(*menu, Command::Zoom, "Zoom");
    AddMenuItem(*menu, Command::Pause, IsPaused() ? "Resume" : "Pause");
    AddMenuItem(*menu, Command::Clear, "Clear");
    menu->popup(QCursor::pos());
}

void TCustomActiveX::AddMenuItem(QMenu& menu, Command command, const QString& text)
{
    const auto execute = [this, command] {
        if (command == Command::Print)
            Print();
        else if (command == Command::Copy)
            QGuiApplication::clipboard()->setImage(Widget().grab().toImage());
        else
            Execute(command);
    };
    QAction* item = menu.addAction(text);
    item->setEnabled(command <= Command::Copy || Offers(command));
    // Queued, so that the menu is out of the way before a dialog waits.
    connect(
        item, &QAction::triggered, this, [this, execute] { Guarded(execute); }, Qt::QueuedConnection);
}

void TCustomActiveX::Print()
{
    const QImage bitmap = Widget().grab().toImage();
    TPrintJob job("Mimicrun stripchart");
    if (!job.Ask(Widget().window()))
        return;
    Host().SetStatusText("Printing ...");
    const Result<> printed = job.Print([&](QPainter& painter) {
        PrintBitmap(painter, {0, 0, job.Printer().width(), job.Printer().height()}, bitmap);
    });
    Host().SetStatusText({});
    if (!printed)
        Host().Complain(printed.Message());
}

void RegisterInstruments()
{
    RegisterClasses<TStrip3, TAGauge3, TLGauge3>();
}

} // namespace telvo::mimic
