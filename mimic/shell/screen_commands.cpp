#include "mimic/shell/screen_manager.h"

#include "kits/utility/telvo_utl.h"
#include "mimic/file/filer.h"
#include "mimic/model/host.h"
#include "platform/core/file_names.h"
#include "platform/core/files.h"
#include "platform/core/number_text.h"
#include "platform/core/text.h"
#include "platform/ui/choosers.h"
#include "platform/ui/desktop.h"

#include <QFileInfo>
#include <QScreen>

namespace telvo::mimic {

using enum TRTFormState;

namespace {

constexpr int FirstOffset = 10;
constexpr int CascadeStep = 20;
/// A screen begins at least this far from the desktop's right and lower edges.
constexpr int LeastShowing = 100;

FileChoice ScreenFileChoice(const QString& fileName = {})
{
    return {.filter = "RT Form files (*.7KF)|*.7KF|Form files (*.DFM)|*.DFM",
            .defaultExtension = "7KF",
            .folder = Host().Options.dataDir,
            .fileName = fileName};
}

QString ScreenNameOf(const QString& path)
{
    return RemoveFileExt(FileNameOf(path));
}

void RememberFolderOf(const QString& path)
{
    Host().Options.dataDir = QFileInfo(path).absolutePath();
}

void MoveTo(TfrmRTForm& screen, QPoint place)
{
    screen.SetBounds({place, screen.Bounds().size()});
}

} // namespace

TfrmRTForm* TScreenManager::FindScreen(const QString& name) const
{
    for (const auto& screen : FScreens) {
        if (SameText(screen->ScreenName, name))
            return screen.get();
    }
    return nullptr;
}

QPoint TScreenManager::PlaceAfter(const TfrmRTForm* previous) const
{
    // A screen's bounds begin at its frame, as the main window's place does.
    const QRect main = PlaceOf(FMainWindow);
    const QPoint origin(main.left(), main.bottom() + 1);
    if (!previous)
        return origin + QPoint(FirstOffset, FirstOffset);
    const QRect desktop = AvailableAreaFor(main);
    QPoint place = previous->Bounds().topLeft() + QPoint(CascadeStep, CascadeStep);
    if (place.x() > desktop.right() - LeastShowing)
        place.setX(origin.x() + CascadeStep);
    if (place.y() > desktop.bottom() - LeastShowing)
        place.setY(origin.y() + CascadeStep);
    return place;
}

TfrmRTForm& TScreenManager::CreateScreen()
{
    const QPoint place = PlaceAfter(FScreens.empty() ? nullptr : FScreens.back().get());
    TfrmRTForm& screen = *FScreens.emplace_back(std::make_unique<TfrmRTForm>());
    MoveTo(screen, place);
    screen.OnActivate = [this, &screen] { Activated(screen); };
    screen.OnCloseRequest = [this, &screen] { Close(screen); };
    screen.State = Host().Options.designing ? Design : TRTFormState::StartRun;
    if (screen.State == Design)
        screen.SetDesigner(FTools->CreateDesigner(screen));
    ShowPropertyEditor(screen.State == Design);
    FCurrent = &screen;
    screen.SwitchDesigner(true);
    return screen;
}

void TScreenManager::New()
{
    const TCommand command(*this);
    Host().SetStatusText("Creating new Form");
    Host().Options.designing = true;
    QString name = "New";
    for (int number = 1; FindScreen(name); ++number)
        name = "New_" + QString::number(number);

    TfrmRTForm& screen = CreateScreen();
    screen.ScreenName = name;
    screen.ShowMode(Design);
    const QSize desktop = AvailableAreaFor(PlaceOf(FMainWindow)).size();
    screen.SetSize(desktop.width() - desktop.width() / 8, desktop.height() - desktop.height() / 4);
    screen.Designer()->Modified = false;
    SetForm(&screen, true);
    Host().SetStatusText({});
}

void TScreenManager::Open()
{
    const TCommand command(*this);
    if (const std::optional<QString> path = ChooseFileToOpen(&FMainWindow, ScreenFileChoice())) {
        RememberFolderOf(*path);
        OpenFile(*path);
    }
}

void TScreenManager::OpenFile(const QString& path)
{
    const TCommand command(*this);
    const QString name = ScreenNameOf(path);
    if (TfrmRTForm* open = FindScreen(name)) {
        Host().Beep();
        BringToFront(open->Widget());
        SetForm(open, false);
        Host().SetStatusText(FormatText("The Form <%s> is already loaded", name));
        return;
    }
    const QString opening = FormatText("Opening Form <%s>", name);
    Host().SetStatusText(opening);

    TfrmRTForm& screen = CreateScreen();
    screen.ScreenName = name;
    screen.FilePath = QFileInfo(ResolvePath(path)).absoluteFilePath();
    // One drawn on a larger desktop is moved in as it is shown, and keeps its place in the file.
    const Result<> read = ReadScreenFile(path, screen);
    screen.ShowMode(screen.State);
    screen.RebuildInstruments();
    if (TScreenDesigner* designer = screen.Designer()) {
        designer->ScreenLoaded();
        designer->Modified = false;
    }
    SetForm(&screen, true);
    if (!read)
        Host().ShowMessage(FormatText("Exception <%s> loading Form <%s>", read.Message(), name));
    Host().ClearStatusText(opening);
}

bool TScreenManager::Save(TfrmRTForm& screen)
{
    const TCommand command(*this);
    const THold hold(screen);
    const std::optional<QString> path = ChooseFileToSave(&FMainWindow, ScreenFileChoice(screen.ScreenName));
    if (!path)
        return false;
    RememberFolderOf(*path);
    const QString name = ScreenNameOf(*path);
    Host().SetStatusText(FormatText("Saving Form <%s>", name));
    const Result<> written = WriteScreenFile(*path, screen, name);
    Host().SetStatusText({});
    if (!written) {
        Host().Complain(FormatText("Exception <%s> saving Form <%s>", written.Message(), name));
        return false;
    }
    screen.ScreenName = name;
    screen.FilePath = *path;
    screen.ShowMode(screen.State);
    if (screen.Designer())
        screen.Designer()->Modified = false;
    return true;
}

bool TScreenManager::MayClose(TfrmRTForm& screen)
{
    if (!screen.IsModified() || screen.State == Closed)
        return true;
    BringToFront(screen.Widget());
    SetForm(&screen, false);
    return !Host().Confirm(FormatText("The Form <%s> has changed, do you want to save it ?", screen.ScreenName)) ||
           Save(screen);
}

bool TScreenManager::Close(TfrmRTForm& screen)
{
    const TCommand command(*this);
    const QString name = screen.ScreenName;
    const QString closing = FormatText("Closing Form <%s>", name);
    Host().SetStatusText(closing);
    Host().WriteLog(FormatText("<%s> is closing", name));
    std::unique_ptr<TfrmRTForm> closed;
    {
        const THold hold(screen);
        if (!MayClose(screen)) {
            Host().ClearStatusText(closing);
            return false;
        }
        screen.State = Closed;
        StopRun(screen);
        const auto place = std::ranges::find(FScreens, &screen, &std::unique_ptr<TfrmRTForm>::get);
        // Another command closed it while this one waited.
        if (place == FScreens.end())
            return true;
        closed = std::move(*place);
        FScreens.erase(place);
    }
    emit ScreenClosing(*closed);
    closed->Widget().hide();

    TfrmRTForm* next = FScreens.empty() ? nullptr : FScreens.front().get();
    SetForm(next, true);
    ShowPropertyEditor(next && FPropertyEditorVisible && next->State == Design);
    TComponent::Discard(std::move(closed));
    Host().WriteLog(FormatText("<%s> is closed", name));
    Host().SetStatusText({});
    return true;
}

bool TScreenManager::CloseAll()
{
    const TCommand command(*this);
    while (!FScreens.empty()) {
        if (!Close(*FScreens.back()))
            return false;
    }
    return true;
}

void TScreenManager::Delete(TfrmRTForm& screen)
{
    const TCommand command(*this);
    const THold hold(screen);
    if (!screen.FilePath.isEmpty() && FileExists(screen.FilePath) &&
        Host().Confirm(FormatText("Do you want to delete the file <%s> ?", screen.ScreenName))) {
        Host().WriteLog(FormatText("Deleting Form <%s>", screen.ScreenName), LogTo::File);
        if (const Result<> removed = RemoveFile(screen.FilePath); !removed)
            Host().Complain(removed.Message());
    }
    Close(screen);
}

void TScreenManager::Cascade()
{
    const TfrmRTForm* previous = nullptr;
    for (TfrmRTForm* screen : OpenScreens()) {
        MoveTo(*screen, PlaceAfter(previous));
        BringToFront(screen->Widget());
        previous = screen;
    }
}

} // namespace telvo::mimic
