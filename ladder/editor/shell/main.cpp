#include "kits/utility/telvo_utl.h"
#include "ladder/editor/shell/main_window.h"
#include "platform/messages/find_window.h"
#include "platform/ui/application.h"

int main(int argc, char** argv)
{
    using namespace telvo;
    using namespace telvo::ladder;

    TApplication application(argc, argv, EditorCaption);
    int exitCode = 0;
    const bool ran = TApplication::Guard(MainWindowClass, [&] {
        const TSingleInstance instance(MainWindowClass, EditorCaption);
        if (!instance.IsFirst())
            return;
        if (!IniTelvoUtlDLL(&application))
            throw Exception("IniTelvoUtlDLL() failed");
        TEditorState state;
        TfrmMain window(state);
        // The status, About and program mode windows must not keep the program alive.
        QObject::connect(&window, &TfrmMain::Closed, [] { TApplication::exit(); });
        window.Start(TApplication::arguments().value(1));
        exitCode = TApplication::exec();
    });
    return ran ? exitCode : 1;
}
