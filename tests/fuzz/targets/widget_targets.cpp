#include "mimic/file/filer.h"
#include "mimic/file/stream_codec.h"
#include "mimic/model/host.h"
#include "mimic/screen/screen_form.h"
#include "mimic/script/editor/languages.h"
#include "mimic/shell/registration.h"
#include "platform/core/files.h"
#include "tests/fuzz/targets/targets.h"

#include <iterator>

namespace telvo::fuzz {

/// The file is read into a screen, as Mimicrun opens a ".7KF" file, and a screen that was read whole is saved again.
void FuzzScreenFile(QByteArrayView input)
{
    static const mimic::THost* const host = [] {
        auto* const made = new mimic::THost;
        mimic::RegisterScreenClasses();
        made->Options.timeSlice = {};
        return made;
    }();
    const QString path = FuzzScratchPath("fuzz.7KF");
    FuzzCheck(bool(SaveFile(path, input)), "the scratch folder takes a file");
    mimic::TfrmRTForm screen;
    if (mimic::ReadScreenFile(path, screen)) {
        screen.RebuildInstruments();
        FuzzCheck(bool(mimic::WriteScreenFile(path, screen, "FUZZ")), "a screen that was read can be written");
        mimic::TfrmRTForm again;
        FuzzCheck(bool(mimic::ReadScreenFile(path, again)), "a screen that was written can be read");
        // As bytes, since a value that is not a number equals nothing, itself included.
        FuzzCheck(mimic::EncodeStream(mimic::Describe(again)) == mimic::EncodeStream(mimic::Describe(screen)),
                  "a screen is saved as it was read");
    }
    (void)host;
}

/// The first byte chooses the language; the rest is the script's file, read as a screen reads it and compiled.
void FuzzScript(QByteArrayView input)
{
    if (input.isEmpty())
        return;
    const QString path = FuzzScratchPath("fuzz.script");
    FuzzCheck(bool(SaveFile(path, input.sliced(1))), "the scratch folder takes a file");
    const Result<QString> source = mimic::ReadScriptFile(path);
    FuzzCheck(bool(source), "a script file that exists can be read");
    using enum mimic::TLanguage;
    static const std::unique_ptr<script::TEngine> engines[] = {mimic::TraitsOf(VB_Script).createEngine(),
                                                               mimic::TraitsOf(Delphi_Script).createEngine(),
                                                               mimic::TraitsOf(Java_Script).createEngine()};
    const script::Outcome checked = engines[static_cast<std::uint8_t>(input[0]) % std::size(engines)]->Check(*source);
    if (!checked)
        FuzzCheck(!checked.Failure().message.isEmpty(), "a refused script is told why");
}

} // namespace telvo::fuzz
