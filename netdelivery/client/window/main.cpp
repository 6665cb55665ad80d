#include "netdelivery/client/window/status_strip.h"
#include "platform/ui/application.h"

#include <cstdlib>

int main(int argc, char** argv)
{
    using namespace telvo;
    TApplication application(argc, argv, "Internet Client");
    // Nobody is there to answer a box: end, so that the manager learns of the failure.
    TApplication::SetExceptionHandler([](const UnhandledException& exception) {
        qWarning("%s", qUtf8Printable(exception.Text()));
        TApplication::exit();
    });

    linkdial::TDelivery delivery(TApplication::arguments().mid(1));
    linkdial::TfrmClient window(delivery);
    window.show();
    TApplication::exec();

    const Result<> written = delivery.Finish();
    if (!written)
        qWarning("%s", qUtf8Printable(written.Message()));
    return written && delivery.IsDelivered() ? EXIT_SUCCESS : EXIT_FAILURE;
}
