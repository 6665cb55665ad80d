#pragma once

#include "mimic/script/component/screen_objects.h"
#include "mimic/script/component/watchdog.h"
#include "mimic/script/editor/languages.h"

namespace telvo::mimic {

/// One run of a script on its screen, from the entry call to the end of the last call.
class TScriptRun {
public:
    explicit TScriptRun(TLanguage language) : FEngine(TraitsOf(language).createEngine()), FWatchdog(*FEngine) {}

    script::Outcome Load(const QString& fileName, TComponent& screen, TComponent& utilities);
    script::Outcome Call(const QString& procedure);
    /// Ends the run for a reason that the operator knows already.
    void Cancel();
    bool IsCancelled() const { return FCancelled; }

    /// Runs something that pumps messages. Its time does not count against the script that is running, if any.
    static void Yield(const std::function<void()>& wait);

private:
    script::Outcome Watched(const std::function<script::Outcome()>& work);

    TScreenObjects FObjects;
    std::unique_ptr<script::TEngine> FEngine;
    TWatchdog FWatchdog;
    bool FCancelled = false;
};

} // namespace telvo::mimic
