#include "mimic/screen/screen_form.h"

#include "mimic/model/host.h"
#include "mimic/model/published.h"
#include "platform/core/number_text.h"
#include "platform/core/result.h"
#include "platform/messages/message_window.h"
#include "platform/ui/desktop.h"

#include <QEvent>

namespace telvo::mimic {

QString DisplayName(TRTFormState state)
{
    constexpr const char* names[] = {"None", "", "Design", "StartRun", "Run", "Cannot Run", "Closed"};
    return names[int(state)];
}

const TClass& TfrmRTForm::StaticClass()
{
    using Self = TfrmRTForm;
    using P = Published<Self>;
    static const TClass type = P::Class(
        "TfrmRTForm", &TControl::StaticClass(),
        {
            P::Access(
                "Caption", [](const Self& self) { return self.Widget().windowTitle(); },
                [](Self& self, const QString& caption) { self.Widget().setWindowTitle(caption); })
                .NotStored(),
            // The window's frame is the desktop's, so the screen's size is that of its client area.
            P::Access("ClientHeight", &Self::Height, [](Self& self, int height) { self.Set("Height", height); })
                .NotStored(),
            P::Access("ClientWidth", &Self::Width, [](Self& self, int width) { self.Set("Width", width); }).NotStored(),
        });
    return type;
}

TfrmRTForm::TfrmRTForm() : TContainerControl({505, 330}, Kind::Screen)
{
    SetName("frmRTForm");
    SetColor(clSilver);
    Font.Changed();
    Widget().setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint);
    Widget().setAttribute(Qt::WA_QuitOnClose, false);
    Widget().setAttribute(Qt::WA_OpaquePaintEvent);
    KeepClientSize(Widget());
}

void TfrmRTForm::PlaceWidget(const QRect& bounds)
{
    // Left and Top are those of the frame, as on the desktop that the screens were first drawn on; the size is the
    // client area's, which the components are laid out in.
    Widget().resize(bounds.size());
    MoveFrameTo(Widget(), bounds.topLeft());
}

TfrmRTForm::~TfrmRTForm()
{
    FDesigner.reset();
    DestroyComponents();
}

bool TfrmRTForm::SwitchDesigner(bool on)
{
    if (!FDesigner)
        return true;
    PostTo(Host().MainWindow(), {.number = MSG_RECREATE_ACTIVEX, .record = QPointer<TfrmRTForm>(this)});
    try {
        SetDesigning(on);
        FDesigner->SetActive(on);
        return true;
    } catch (const std::exception& exception) {
        Host().WriteLog(FormatText(on ? "Exception <%s> Designing Form <%s>" : "Exception: <%s> running Form <%s>",
                                   MessageOf(exception), ScreenName));
        return false;
    }
}

void TfrmRTForm::ShowMode(TRTFormState mode)
{
    Widget().setWindowTitle(ScreenName + " - (" + (mode == TRTFormState::StartRun ? "Start Run" : DisplayName(mode)) +
                            ") ");
}

void TfrmRTForm::RebuildInstruments()
{
    for (TControl* control : ComponentsOf<TControl>())
        control->RebuildControl();
}

void TfrmRTForm::RaiseStayOnTopControls()
{
    for (TControl* control : Controls()) {
        if (control->StaysOnTop())
            control->Widget().raise();
    }
}

bool TfrmRTForm::HandleEvent(QEvent& event)
{
    switch (event.type()) {
    case QEvent::Move:
    case QEvent::Resize:
        // Moved in to be on screen, it still stands for the place it was drawn at.
        if (const QRect given(PlaceOf(Widget()).topLeft(), Widget().size()); !IsLoading() && given != Bounds()) {
            SetBounds(given);
            // The constraints may have kept the bounds as they were, which leaves the window as it was dragged.
            if (Bounds().size() != given.size())
                Widget().resize(Bounds().size());
        }
        return false;
    case QEvent::Show:
        Host().WriteLog("FormSHow()");
        return false;
    case QEvent::WindowActivate:
        if (OnActivate)
            OnActivate();
        return false;
    case QEvent::Close:
        event.ignore();
        // Later, because the window cannot go while the desktop's request is being served.
        if (OnCloseRequest)
            QMetaObject::invokeMethod(
                this, [this] { Guarded(OnCloseRequest); }, Qt::QueuedConnection);
        return true;
    default:
        return false;
    }
}

} // namespace telvo::mimic
