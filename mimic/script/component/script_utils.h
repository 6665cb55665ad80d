#pragma once

#include "mimic/model/component.h"

class QWidget;

namespace telvo::mimic {

class TScript;

/// What scripts know as `SU`: time, sound and video.
class TScriptUtils : public TComponent {
    TELVO_PUBLISHED

public:
    /// Clips are shown at the bottom of `panel`.
    TScriptUtils(TScript& script, QWidget& panel) : FScript(script), FPanel(panel) {}

private:
    class TClipView;

    template <typename Unit>
    int Elapsed() const;
    void SetWavFile(const QString& name);
    void SetWavString(const QString& text);
    void SetAVIFile(const QString& name);

    TScript& FScript;
    QWidget& FPanel;
    /// The panel owns it.
    TClipView* FClip = nullptr;
    QString FWavFile;
    QString FWavString;
    QString FAVIFile;
};

} // namespace telvo::mimic
