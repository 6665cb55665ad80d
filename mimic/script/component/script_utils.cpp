#include "mimic/script/component/script_utils.h"

#include "mimic/media/clip_player.h"
#include "mimic/model/published.h"
#include "mimic/script/component/script.h"
#include "mimic/script/component/script_run.h"
#include "platform/core/file_names.h"

#include <QBoxLayout>
#include <QLibrary>
#include <QPainter>

namespace telvo::mimic {

namespace {

/// Screens that make no sound run without the voice library, so it is loaded on first use.
void CallSpeechkit(const char* function, const QString& argument)
{
    const auto library = FindProgram("Speechkit.dll");
    const QFunctionPointer address = library ? QLibrary::resolve(*library, function) : nullptr;
    if (!address)
        throw Exception(QString("The function %1 of Speechkit is not available").arg(function));
    TScriptRun::Yield([&] { reinterpret_cast<void (*)(const char*)>(address)(argument.toUtf8().constData()); });
}

} // namespace

/// Plays a clip once, with its sound, and keeps its last frame in view.
class TScriptUtils::TClipView : public QWidget {
public:
    explicit TClipView(QWidget& panel) : QWidget(&panel)
    {
        setObjectName("Clip");
        (new QVBoxLayout(&panel))->addWidget(this);
        panel.layout()->setContentsMargins({});
    }

    /// Stops and hides, for an empty path.
    void Play(const QString& path)
    {
        FPlayer.reset();
        FPicture = {};
        setVisible(!path.isEmpty());
        update();
        if (path.isEmpty())
            return;
        FPlayer = std::make_unique<TClipPlayer>(TClipPlayer::Request{
            .path = path,
            .repetitions = 1,
            .audio = true,
            .onFrame =
                [this](const QImage& frame) {
                    FPicture = frame;
                    update();
                },
            // A clip that cannot be read shows nothing, as one that has ended shows its last frame.
            .onEnd = [](const Result<>&) {},
        });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QSize shown = FPicture.size().scaled(size(), Qt::KeepAspectRatio);
        QPainter(this).drawImage(QRect({(width() - shown.width()) / 2, height() - shown.height()}, shown), FPicture);
    }

private:
    QImage FPicture;
    std::unique_ptr<TClipPlayer> FPlayer;
};

template <typename Unit>
int TScriptUtils::Elapsed() const
{
    return int(std::chrono::floor<Unit>(FScript.UptimeAfterYield()).count());
}

const TClass& TScriptUtils::StaticClass()
{
    using P = Published<TScriptUtils>;
    static const TClass type =
        P::Class("TScriptUtils", &TComponent::StaticClass(),
                 {
                     P::ReadOnly("ElapsedSecs", &TScriptUtils::Elapsed<std::chrono::seconds>),
                     P::ReadOnly("ElapsedMins", &TScriptUtils::Elapsed<std::chrono::minutes>),
                     P::ReadOnly("ElapsedHours", &TScriptUtils::Elapsed<std::chrono::hours>),
                     P::ReadOnly("ElapsedDays", &TScriptUtils::Elapsed<std::chrono::days>),
                     P::Access("WavFile", &TScriptUtils::FWavFile, &TScriptUtils::SetWavFile),
                     P::Access("WavString", &TScriptUtils::FWavString, &TScriptUtils::SetWavString),
                     P::Access("AVIFile", &TScriptUtils::FAVIFile, &TScriptUtils::SetAVIFile),
                 });
    return type;
}

void TScriptUtils::SetWavFile(const QString& name)
{
    FWavFile = name;
    CallSpeechkit("PlayWavFile", name);
}

void TScriptUtils::SetWavString(const QString& text)
{
    FWavString = text;
    CallSpeechkit(text.contains(' ') ? "PlayWavString" : "PlayWavWord", text);
}

void TScriptUtils::SetAVIFile(const QString& name)
{
    if (!name.isEmpty() && !FileExists(name))
        throw Exception("There is no clip " + name);
    FAVIFile = name;
    if (!FClip && !name.isEmpty())
        FClip = new TClipView(FPanel);
    if (FClip)
        FClip->Play(name);
    FScript.Widget().update();
}

} // namespace telvo::mimic
