#include "padtuner/forms/padprogram.h"

#include "padtuner/forms/tpmain.h"

#include "shared/forms/mainbars.h"
#include "shared/forms/menuhighlight.h"
#include "shared/forms/qtprompter.h"
#include "shared/forms/windowfit.h"

#include <QApplication>

namespace padtuner {

int runPadProgram(int argc, char** argv, const BuildProfile& profile)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(profile.program);
    korvan::installWindowFitting();
    korvan::installMenuHighlight();
    Tpmain pmain(profile, korvan::QtPrompter::instance());
    QObject::connect(&pmain, &Tpmain::closed, &app, &QApplication::quit, Qt::QueuedConnection);
    // Up with the keyboard, as a desktop gives it to a program just started,
    // also where no window manager does.
    korvan::openWindow(&pmain);
    return app.exec();
}

} // namespace padtuner
