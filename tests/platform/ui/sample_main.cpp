#include "tests/platform/ui/sample_window.h"

#include <QCloseEvent>

#include <list>

namespace telvo {
namespace {

/// A window that says when it is closed, by its name.
template <class Window>
class TTelling : public Window {
public:
    explicit TTelling(const QString& name)
    {
        this->setObjectName(name);
        this->setWindowTitle(name);
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        std::cout << "closing " << this->objectName().toStdString() << std::endl;
        event->accept();
    }
};

} // namespace
} // namespace telvo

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

    // With --ending: more main windows, a plain window that is named the ending window, and another plain one.
    std::list<TTelling<QMainWindow>> mainWindows;
    std::list<TTelling<QWidget>> plainWindows;
    if (QApplication::arguments().contains("--ending")) {
        for (const char* name : {"main 1", "main 2", "main 3"})
            mainWindows.emplace_back(name).show();
        TApplication::SetEndingWindow(&plainWindows.emplace_back("ending"));
        plainWindows.emplace_back("plain");
        for (QWidget& plain : plainWindows)
            plain.show();
    }
    return TApplication::exec();
}
