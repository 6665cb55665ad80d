#include "tests/platform/ui/sample_window.h"

int main(int argc, char** argv)
{
    using namespace telvo;
    TApplication application(argc, argv, "Sample");
    TApplication::SetExceptionHandler([](const UnhandledException& exception) {
        if (AskToTerminateAfter(exception))
            QApplication::exit(3);
    });
    TfrmSample window;
    window.show();
    return TApplication::exec();
}
