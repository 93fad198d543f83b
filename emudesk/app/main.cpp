// emudesk: the IDE and ICE debugger. Creates its windows once, main window
// first, and runs the message loop; the main window's first show does the
// start-up.
#include "emudesk/shell/forms/emudesk.h"
#include "emudesk/shell/forms/tpmainwin.h"
#include "emudesk/shell/startup.h"

#include "shared/clock.h"
#include "shared/forms/menuhighlight.h"
#include "shared/forms/qtprompter.h"
#include "shared/forms/windowfit.h"
#include "shared/textfile.h"

#include <QApplication>

#include <exception>

namespace {
// An exception that escapes an event handler is shown, and the program goes
// on with the next event.
class EmudeskApplication : public QApplication {
public:
    using QApplication::QApplication;
    [[nodiscard]] bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            korvan::QtPrompter::instance().messageBox(korvan::Prompter::Critical, applicationName(),
                QString::fromLocal8Bit(e.what()), korvan::Prompter::Ok);
        } catch (...) {
            korvan::QtPrompter::instance().messageBox(korvan::Prompter::Critical, applicationName(),
                QStringLiteral("unknown error"), korvan::Prompter::Ok);
        }
        return false;
    }
};
} // namespace

int main(int argc, char** argv)
{
    EmudeskApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("emudesk"));
    korvan::installWindowFitting();
    korvan::installMenuHighlight();
    try {
        // Held until the program ends: one IDE per installation folder,
        // however it was started.
        korvan::FolderLock claim;
        if (emudesk::refuseSecondStart(korvan::QtPrompter::instance(), claim))
            return 0;
        emudesk::Emudesk desk(korvan::QtPrompter::instance(), korvan::Clock::system());
        desk.pmainwin->show();
        return app.exec();
    } catch (const std::exception& e) {
        korvan::QtPrompter::instance().messageBox(korvan::Prompter::Critical, QStringLiteral("emudesk"),
            QString::fromLocal8Bit(e.what()), korvan::Prompter::Ok);
        return 1;
    }
}
