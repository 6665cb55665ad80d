#pragma once

#include "platform/core/timer.h"

#include <QColor>
#include <QLabel>

#include <chrono>

namespace telvo::manager {

struct LightColours {
    QColor background;
    QColor text;
};

namespace lamp {
inline const LightColours Off{Qt::black, Qt::darkGray};
inline const LightColours Blue{Qt::blue, Qt::white};
inline const LightColours Green{Qt::darkGreen, Qt::white};
inline const LightColours DimGreen{Qt::darkGreen, Qt::lightGray};
inline const LightColours Yellow{Qt::yellow, Qt::red};
inline const LightColours Red{Qt::red, Qt::yellow};
} // namespace lamp

/// One light of the main window's light bar.
class TLight : public QLabel {
    Q_OBJECT

public:
    TLight(const QString& name, const QString& caption);

    void Light(const LightColours& colours, const QString& hint = {});
    void SwapColours() { Light({FColours.text, FColours.background}, toolTip()); }

signals:
    void DoubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent*) override { emit DoubleClicked(); }

private:
    LightColours FColours;
};

enum class CommLight { Idle, InUse, AutoAnswer, Ringing, Error };

/// A port's light. Ringing and an error cover its lasting state for a while, and an error covers ringing.
class TPortLight : public TLight {
    Q_OBJECT

public:
    explicit TPortLight(int portIndex);

    void SetState(CommLight state);
    bool IsCovered() const { return FRinging || FError; }
    void BlinkTimerExpired();

private:
    void StartBlinkTimer(std::chrono::milliseconds interval);
    void Update();

    int FPortIndex;
    CommLight FLasting = CommLight::Idle;
    bool FRinging = false;
    bool FError = false;
    Timer FTimer;
};

} // namespace telvo::manager
