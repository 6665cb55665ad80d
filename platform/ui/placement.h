#pragma once

#include <QDeadlineTimer>
#include <QPoint>
#include <QRect>

#include <chrono>
#include <optional>

namespace telvo {

/// What the desktop layer knows of one window that it places, and so why the window stands where it does. It knows no
/// widget: the layer tells it what happened and where the window stands, and asks it what the window's saved place is
/// and whether a move is the window manager's late word, to be undone. docs/platform/ui.md tables its rules.
class TPlacement {
public:
    /// Where the window stands, against the place that the program asked for.
    enum class Stand {
        /// No place was asked for: where the window manager or the operator put it is its saved place.
        Free,
        /// A place was asked for and is given, within the available area, once the window manager has framed it.
        Asked,
        /// The asked place was given, and where the window stands is its saved place.
        AsAsked,
        /// The window was put elsewhere than asked, to lie within the available area, or by the program's own rule
        /// from a stored place: while it stands as it was put, the asked (or stored) place stays its saved place.
        WherePut,
    };

    /// What news from the window manager may still come.
    enum class Settle {
        /// Every move is the operator's, or the program's.
        Settled,
        /// Shown, and not yet framed: its frame is not known, and the asked place waits for it.
        Unframed,
        /// Just framed: a move that puts the client area where the frame was meant to go is the window manager's,
        /// and is undone.
        Framing,
        /// Moved over from a monitor that went: a move that takes it off the screen again is the window manager's,
        /// and is undone.
        MovedOver,
    };

    /// How long after framing, or moving over, the window manager's late word may come.
    static constexpr std::chrono::milliseconds SettlingTime{1000};

    Stand State() const { return FStand; }
    Settle Settling() const;

    /// The program asks for a frame's place; one without a size asks only for a position.
    void Ask(const QRect& place);
    /// The program's own rule put the window elsewhere than `stored`, which stays the saved place while the window
    /// stands as it is now (`standing`: its frame's top left and its client size).
    void Store(const QRect& stored, const QRect& standing);
    /// The place that the program asked for, if any.
    std::optional<QRect> AskedPlace() const { return FAsked; }
    /// The asked place that is still to be given, if any.
    std::optional<QRect> ToGive() const;
    /// The asked place is to be given again, as the window is kept within the available area.
    void AskAgain();
    /// The asked place was given: the window stands as asked or, where `movedIn` or a stored place was put elsewhere,
    /// where it was put instead.
    void Given(bool movedIn, const QRect& standing);
    /// Put somewhere before it is shown: the asked place stays the saved one while it stands so.
    void PutBeforeShowing(const QRect& standing);
    /// Moved within the available area by the layer, away from where it stood.
    void MovedIn();
    /// True while its frame stands where it was put, or, while it settles after framing, where the window manager's
    /// late word puts it (its client area where the frame was meant to go, `margins` top left away).
    bool StandsWherePut(QPoint position, QPoint margins) const;
    /// True while its frame's top left is where it was put.
    bool StandsAsPut(QPoint position) const { return FPut && FPut->topLeft() == position; }
    /// Sized anew by its layout, or the window manager, where it was put: that stays where it was put.
    void StillPut(const QRect& standing);

    /// The place to save, given the frame's place and where the window stands (its frame's top left and its client
    /// size); a maximised or full-screen window gives the place that it goes back to.
    QRect SavedPlace(const QRect& frame, const QRect& standing, bool enlarged) const;

    /// The window was shown: its frame comes.
    void Shown();
    bool Unframed() const { return FSettle == Settle::Unframed; }
    /// Framed at `meant`: for the settling time a move of its client area to there is undone.
    void Framed(std::optional<QPoint> meant);
    /// Moved over from a monitor that went.
    void MovedOver();
    /// Whether a move that puts the window's frame at `position`, with `margins` top left, is the window manager's
    /// late word after framing, and so where the frame goes instead. Asked once: it settles.
    std::optional<QPoint> LateMove(QPoint position, QPoint margins);
    /// Settling, it is meant to be where the layer moved it.
    void MeantAt(QPoint position);

    /// Its layout asked for a new size while it lay within the available area: the next resize is the layout's.
    bool LayoutPending = false;
    /// Only moved, never shrunk, to be on screen.
    bool KeepsClientSize = false;
    /// Stays above the program's own windows.
    bool AboveOwnWindows = false;
    /// Was a plain window before it was kept above the program's own.
    bool MadeTool = false;
    /// Opens over the window that the operator works in, when that is another program's, without taking the front.
    bool OverOperatorsWindow = false;
    /// Where the window last stood wholly on a screen, as its saved place.
    std::optional<QRect> LastOnScreen;

private:
    Stand FStand = Stand::Free;
    std::optional<QRect> FAsked;
    std::optional<QRect> FStored;
    std::optional<QRect> FPut;
    Settle FSettle = Settle::Settled;
    QDeadlineTimer FSettleUntil;
    QPoint FMeant;
};

} // namespace telvo
