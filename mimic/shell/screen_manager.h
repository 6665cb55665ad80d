#pragma once

#include "mimic/live/live_engine.h"
#include "mimic/screen/screen_form.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

namespace telvo::mimic {

/// The open screens: the commands that create, open, save and close them, and their way between design and run.
class TScreenManager : public QObject, public TWorkbench {
    Q_OBJECT

public:
    explicit TScreenManager(QWidget& mainWindow);
    ~TScreenManager() override;

    TLiveEngine& Engine() { return FEngine; }
    const TLiveEngine& Engine() const { return FEngine; }
    TDesignTools& Tools() const { return *FTools; }
    /// In the order in which they were opened.
    std::vector<TfrmRTForm*> OpenScreens() const;
    bool PropertyEditorVisible() const { return FPropertyEditorVisible; }

    TfrmRTForm* CurrentScreen() const override { return FCurrent; }
    TfrmRTForm* RunningScreen() const override { return static_cast<TfrmRTForm*>(FEngine.RunningScreen()); }
    void SetForm(TfrmRTForm* screen, bool force) override;
    void ShowPropertyEditor(bool on) override;
    QWidget& BuilderForm() const override { return FMainWindow; }

    // screen_commands.cpp
    void New();
    void Open();
    /// In the mode that the designing flag gives.
    void OpenFile(const QString& path);
    /// Each is false when the operator cancelled or a save failed, which leaves the screen open.
    bool Save(TfrmRTForm& screen);
    bool Close(TfrmRTForm& screen);
    bool CloseAll();
    void Delete(TfrmRTForm& screen);
    void Cascade();

    /// Switches the current screen between design and run.
    void SwitchMode();
    /// What the RT timer does for the current screen: starts it, or hands out its values.
    void Tick();

signals:
    /// A screen was opened or closed, became current, changed its state or name, or the designing flag changed.
    void Changed();
    /// A start of the live update begins, or the update has ended.
    void LiveChanged(bool live);
    void ScreenClosing(const telvo::mimic::TfrmRTForm& screen);

private:
    /// Keeps the timer from starting a run in the middle of a command.
    class TCommand {
    public:
        explicit TCommand(TScreenManager& manager) : FManager(manager) { ++FManager.FCommands; }
        ~TCommand();

    private:
        TScreenManager& FManager;
    };

    TfrmRTForm& CreateScreen();
    TfrmRTForm* FindScreen(const QString& name) const;
    QPoint PlaceAfter(const TfrmRTForm* previous) const;
    void Activated(TfrmRTForm& screen);
    bool MayClose(TfrmRTForm& screen);
    void StartRun(TfrmRTForm& screen);
    void StopRun(const TfrmRTForm& screen);
    /// Both return why not; empty when all is well.
    QString SwitchToRun(TfrmRTForm& screen);
    QString SwitchToDesign(TfrmRTForm& screen);

    QWidget& FMainWindow;
    TLiveEngine FEngine;
    std::unique_ptr<TDesignTools> FTools;
    std::vector<std::unique_ptr<TfrmRTForm>> FScreens;
    TfrmRTForm* FCurrent = nullptr;
    bool FPropertyEditorVisible = true;
    int FCommands = 0;
};

} // namespace telvo::mimic
