#include "mimic/file/filer.h"
#include "mimic/file/stream_codec.h"
#include "mimic/model/host.h"
#include "mimic/screen/screen_form.h"
#include "mimic/script/javascript/javascript.h"
#include "mimic/script/pascal/pascal.h"
#include "mimic/script/vbscript/vbscript.h"
#include "mimic/shell/registration.h"
#include "tests/fuzz/targets/targets.h"

namespace telvo::fuzz {

/// The stream is decoded, and what it holds is made into a screen, as Mimicrun reads a ".7KF" file.
void FuzzScreenFile(QByteArrayView input)
{
    static const mimic::THost* const host = [] {
        auto* const made = new mimic::THost;
        mimic::RegisterScreenClasses();
        made->Options.timeSlice = {};
        return made;
    }();
    const mimic::DecodedStream decoded = mimic::DecodeStream(input.toByteArray());
    mimic::TfrmRTForm screen;
    const Result<> populated = mimic::Populate(screen, decoded.root);
    if (decoded.status && populated)
        mimic::EncodeStream(mimic::Describe(screen));
    (void)host;
}

/// The first byte chooses the language; the rest is the script's text in UTF-8, as the screen file stores it.
void FuzzScript(QByteArrayView input)
{
    if (input.isEmpty())
        return;
    static const std::unique_ptr<script::TEngine> engines[] = {
        script::CreateVbScriptEngine(), script::CreatePascalEngine(), script::CreateJavaScriptEngine()};
    const QString source = QString::fromUtf8(input.sliced(1));
    const script::Outcome checked = engines[static_cast<std::uint8_t>(input[0]) % 3]->Check(source);
    if (!checked)
        FuzzCheck(!checked.Failure().message.isEmpty(), "a refused script is told why");
}

} // namespace telvo::fuzz
