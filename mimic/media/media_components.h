#pragma once

#include "mimic/controls/control.h"
#include "mimic/live/data_component.h"
#include "mimic/media/clip_player.h"
#include "platform/audio/wave_player.h"

namespace telvo::mimic {

/// Plays a video clip, above a title, while its bit is set.
class TDCAviPlay3 : public TControl, public TDataComponent {
    TELVO_PUBLISHED

public:
    TDCAviPlay3();

    TUAF UAF{*this};

    bool Run() const { return FPlayer != nullptr; }
    /// Each start is from the first frame. A clip that cannot be played is logged. Ignored while the screen is read.
    void SetRun(bool run);

    std::vector<TUAF*> DataPoints() override { return {&UAF}; }
    void UpdateRTData(const TLiveValueRec& record) override { SetRun(record.bits[0]); }

protected:
    void Paint(QPainter& painter) override;
    QRect FitSize(const QRect& wanted) const override;
    void ModeChanged() override;
    void Closing() override { SetRun(false); }

private:
    void SetFileName(const QString& fileName);
    void SetRepetitions(int repetitions);
    void ShowFrame(const QImage& frame);
    void Ended(const Result<>& outcome);

    QString FFileName;
    QString FTitle;
    int FRepetitions = 1;
    bool FTransparent = false;
    bool FAudio = false;
    bool FStretch = true;
    /// Empty without a clip.
    QSize FClipSize;
    QImage FFrame;
    std::unique_ptr<TClipPlayer> FPlayer;
};

/// Plays a wave file every `RepetitionRate` seconds while its bit is set, at most `Repetitions` times unless that is 0.
class TWavplayer : public TComponent, public TDataComponent {
    TELVO_PUBLISHED

public:
    using PlayerFactory = std::function<std::unique_ptr<TWavePlayer>()>;

    /// The player is made when the first sound is due.
    explicit TWavplayer(PlayerFactory createPlayer = CreateWavePlayer);

    TUAF UAF{*this};

    bool Play() const { return FPlay; }
    /// Switching it off lets a sound that has begun come to its end. Ignored while the screen is read.
    void SetPlay(bool play);

    std::vector<TUAF*> DataPoints() override { return {&UAF}; }
    void UpdateRTData(const TLiveValueRec& record) override { SetPlay(record.bits[0]); }

protected:
    void ModeChanged() override { SetPlay(false); }
    void Closing() override;

private:
    void SetFileName(const QString& fileName);
    void SetRepetitions(int repetitions);
    void SetRepetitionRate(int seconds);
    /// Whether the player holds the file's sound.
    bool Load();
    void WavPlay();

    QString FFileName;
    int FRepetitions = 1;
    int FRepetitionRate = 5;
    bool FPlay = false;
    int FPlaysLeft = 0;
    bool FLoaded = false;
    PlayerFactory FCreatePlayer;
    std::unique_ptr<TWavePlayer> FPlayer;
    Timer& FRepeatTimer;
};

/// Makes the clip and the sound known by their names.
void RegisterMedia();

} // namespace telvo::mimic
