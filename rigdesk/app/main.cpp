#include "rigdesk/shell/forms/rigdeskapp.h"
#include "rigdesk/shell/forms/tpkvice.h"

#include "shared/forms/menuhighlight.h"
#include "shared/forms/qtprompter.h"
#include "shared/forms/windowfit.h"
#include "shared/launcher.h"

#include <QApplication>

#include <exception>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("rigdesk"));
    korvan::installWindowFitting();
    korvan::installMenuHighlight();
    // The program ends when its main window closes, whatever else is open.
    QApplication::setQuitOnLastWindowClosed(false);
    try {
        // Held until the program ends: one programmer per installation folder.
        korvan::FolderLock claim;
        if (rigdesk::RigdeskShell::refuseSecondStart(korvan::QtPrompter::instance(), claim))
            return 0;
        rigdesk::RigdeskApp rig(korvan::QtPrompter::instance(), korvan::Launcher::system());
        QObject::connect(&rig, &rigdesk::RigdeskApp::programEnded, &app, &QApplication::quit);
        // Up in front with the keyboard, as a desktop gives it to the window
        // of a program just started (also where no window manager does).
        rigdesk::RigdeskApp::showWindow(rig.pkvice.get());
        return app.exec();
    } catch (const std::exception& e) {
        korvan::QtPrompter::instance().messageBox(korvan::Prompter::Critical, QStringLiteral("rigdesk"),
            QString::fromLocal8Bit(e.what()), korvan::Prompter::Ok);
    }
    return 0;
}
