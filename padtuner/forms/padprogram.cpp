#include "padtuner/forms/padprogram.h"

#include "padtuner/forms/tpmain.h"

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
    pmain.show();
    return app.exec();
}

} // namespace padtuner
