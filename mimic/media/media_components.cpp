#include "mimic/media/media_components.h"

#include "mimic/model/host.h"
#include "mimic/model/property_limits.h"
#include "platform/core/file_names.h"
#include "platform/core/number_text.h"

#include <QFileInfo>
#include <QPainter>

namespace telvo::mimic {

namespace {
constexpr int SmallestSide = 150;
/// The title is an eighth as high as the picture.
constexpr int TitleShare = 8;
} // namespace

const TClass& TDCAviPlay3::StaticClass()
{
    using P = Published<TDCAviPlay3>;
    static const TClass type =
        P::Class("TDCAviPlay3", &TControl::StaticClass(),
                 {
                     P::Part("UAF", &TDCAviPlay3::UAF),
                     P::Field("Transparent", &TDCAviPlay3::FTransparent),
                     P::Field("Audio", &TDCAviPlay3::FAudio),
                     P::Access("Repetitions", &TDCAviPlay3::FRepetitions, &TDCAviPlay3::SetRepetitions).Default(1),
                     P::Access("FileName", &TDCAviPlay3::FFileName, &TDCAviPlay3::SetFileName),
                     P::Access("Run", &TDCAviPlay3::Run, &TDCAviPlay3::SetRun).Default(false),
                     P::Field("Title", &TDCAviPlay3::FTitle),
                     P::Field("Stretch", &TDCAviPlay3::FStretch).Default(true),
                 });
    return type;
}

TDCAviPlay3::TDCAviPlay3() : TControl({SmallestSide, SmallestSide}, Kind::AviPlay)
{
    SetHint("TDCAviPlay3");
    SetColor(clWhite);
}

void TDCAviPlay3::SetRun(bool run)
{
    if (run == Run() || IsLoading())
        return;
    FPlayer.reset();
    ShowFrame({});
    if (!run || FFileName.isEmpty())
        return;
    FPlayer = std::make_unique<TClipPlayer>(TClipPlayer::Request{
        .path = FFileName,
        .repetitions = FRepetitions,
        .audio = FAudio,
        .onFrame = [this](const QImage& frame) { ShowFrame(frame); },
        .onEnd = [this](const Result<>& outcome) { Ended(outcome); },
    });
}

void TDCAviPlay3::Ended(const Result<>& outcome)
{
    if (!outcome)
        Host().WriteLog(outcome.Message());
    SetRun(false);
}

void TDCAviPlay3::SetRepetitions(int repetitions)
{
    SetRun(false);
    if (Allow(repetitions >= 0))
        FRepetitions = repetitions;
}

void TDCAviPlay3::SetFileName(const QString& fileName)
{
    SetRun(false);
    FFileName = fileName;
    TClipDecoder clip;
    FClipSize = clip.Open(fileName) ? clip.Size() : QSize();
    // A stored height has room for the title already.
    if (!FClipSize.isEmpty() && !IsLoading())
        SetSize(Width(), Height() + Height() / TitleShare);
    Changed();
}

QRect TDCAviPlay3::FitSize(const QRect& wanted) const
{
    const QSize size = wanted.size().expandedTo({SmallestSide, SmallestSide});
    if (FClipSize.isEmpty())
        return {wanted.topLeft(), size};
    return {wanted.topLeft(), size.boundedTo(FClipSize + QSize(0, FClipSize.height() / TitleShare))};
}

void TDCAviPlay3::ModeChanged()
{
    SetRun(false);
    TControl::ModeChanged();
}

void TDCAviPlay3::ShowFrame(const QImage& frame)
{
    FFrame = frame;
    if (FTransparent && !frame.isNull()) {
        // The colour of the top left corner is the one that shows through.
        FFrame.convertTo(QImage::Format_ARGB32);
        const std::span pixels(reinterpret_cast<QRgb*>(FFrame.bits()), FFrame.sizeInBytes() / sizeof(QRgb));
        std::ranges::replace(pixels, QRgb(pixels.front()), QRgb(0));
    }
    Widget().update();
}

void TDCAviPlay3::Paint(QPainter& painter)
{
    const int titleHeight = Height() / (FClipSize.isEmpty() ? TitleShare : TitleShare + 1);
    const QRect picture(0, 0, Width(), Height() - titleHeight);
    const QRect title(0, picture.height(), Width(), titleHeight);
    if (!FTransparent)
        painter.fillRect(picture, ToQColor(clBtnFace));
    painter.drawImage(FStretch ? picture : FFrame.rect(), FFrame);
    painter.fillRect(title, ToQColor(Color()));
    painter.drawText(title, Qt::AlignCenter, FTitle);
}

const TClass& TWavplayer::StaticClass()
{
    using P = Published<TWavplayer>;
    static const TClass type = P::Class(
        "TWavplayer", &TComponent::StaticClass(),
        {
            P::Part("UAF", &TWavplayer::UAF),
            P::Access("Repetitions", &TWavplayer::FRepetitions, &TWavplayer::SetRepetitions).Default(1),
            P::Access("RepetitionRate", &TWavplayer::FRepetitionRate, &TWavplayer::SetRepetitionRate).Default(5),
            P::Access("FileName", &TWavplayer::FFileName, &TWavplayer::SetFileName),
            P::Access("Play", &TWavplayer::FPlay, &TWavplayer::SetPlay).Default(false),
        });
    return type;
}

TWavplayer::TWavplayer(PlayerFactory createPlayer)
    : TComponent(Kind::WavPlayer),
      FCreatePlayer(std::move(createPlayer)),
      FRepeatTimer(AddTimer(std::chrono::seconds(FRepetitionRate), [this] { WavPlay(); }))
{
}

void TWavplayer::SetRepetitions(int repetitions)
{
    SetPlay(false);
    if (Allow(repetitions >= 0))
        FRepetitions = repetitions;
}

void TWavplayer::SetRepetitionRate(int seconds)
{
    SetPlay(false);
    if (Allow(seconds > 0))
        FRepetitionRate = seconds;
}

void TWavplayer::SetFileName(const QString& fileName)
{
    SetPlay(false);
    if (Allow(fileName.endsWith(".WAV", Qt::CaseInsensitive)) && std::exchange(FFileName, fileName) != fileName)
        FLoaded = false;
}

void TWavplayer::SetPlay(bool play)
{
    if (IsLoading() || std::exchange(FPlay, play) == play)
        return;
    FRepeatTimer.Stop();
    if (!play || FFileName.isEmpty())
        return;
    if (!FPlayer)
        FPlayer = FCreatePlayer();
    if (FPlayer && !Load())
        Host().WriteLog(
            FormatText("TWavplayer.SetPlay():\tGetMem(pWav, %d) error", QFileInfo(ResolvePath(FFileName)).size()));
    FPlaysLeft = FRepetitions;
    FRepeatTimer.Start(std::chrono::seconds(FRepetitionRate));
    WavPlay();
}

bool TWavplayer::Load()
{
    FLoaded = FLoaded || (FPlayer && FPlayer->Open(FFileName));
    return FLoaded;
}

void TWavplayer::WavPlay()
{
    if (!Load() || !FPlayer->Play()) {
        Host().WriteLog("TWavplayer.WavPlay():\tsndPlaySound error");
        SetPlay(false);
    } else if (FPlaysLeft > 0 && --FPlaysLeft == 0) {
        SetPlay(false);
    }
}

void TWavplayer::Closing()
{
    SetPlay(false);
    if (FPlayer)
        FPlayer->Stop();
}

void RegisterMedia()
{
    RegisterClasses<TDCAviPlay3, TWavplayer>();
}

} // namespace telvo::mimic
