#pragma once

#include <memory>

class QWidget;

// Where the shell and the design tools meet. Neither includes the other's files.

namespace telvo::mimic {

class TfrmRTForm;

/// What the design tools may ask of the shell.
class TWorkbench {
public:
    virtual ~TWorkbench() = default;

    virtual TfrmRTForm* CurrentScreen() const = 0;
    /// The one whose live update runs, if any.
    virtual TfrmRTForm* RunningScreen() const = 0;
    /// Makes a screen current. When it was so already, only `force` points the inspector at it again.
    virtual void SetForm(TfrmRTForm* screen, bool force) = 0;
    /// Shows or hides the inspector, and notes which.
    virtual void ShowPropertyEditor(bool on) = 0;
    /// The main window.
    virtual QWidget& BuilderForm() const = 0;
};

/// The designer of one screen. The screen owns it, and destroys it before its components.
/// This base only keeps the modified flag; the editing belongs to a derived class.
class TScreenDesigner {
public:
    virtual ~TScreenDesigner() = default;

    /// Called after the screen's designing flag has changed. May throw.
    virtual void SetActive(bool /*active*/) {}
    /// Called after a file was read into the screen.
    virtual void ScreenLoaded() {}

    virtual bool HasSelection() const { return false; }
    /// Also drops the palette's selected class.
    virtual void ClearSelection() {}
    virtual void Cut() {}
    virtual void Copy() {}
    virtual void Paste() {}

    bool Modified = false;
};

/// The program's one palette and inspector, and the maker of designers. This base has neither.
class TDesignTools {
public:
    virtual ~TDesignTools() = default;

    virtual std::unique_ptr<TScreenDesigner> CreateDesigner(TfrmRTForm& /*screen*/)
    {
        return std::make_unique<TScreenDesigner>();
    }
    /// The main window takes it over, and shows and hides it.
    virtual QWidget* CreatePalette() { return nullptr; }

    virtual void ShowInspector(bool /*on*/) {}
    /// Points the inspector at a screen and its selection; at nothing for null.
    virtual void Inspect(TfrmRTForm* /*screen*/) {}
    /// Which properties are listed may have changed: on `MSG_REFRESH_INSPECTOR`, and with `advancedProps`.
    virtual void RefreshInspector() {}
};

} // namespace telvo::mimic
