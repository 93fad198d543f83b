/*
 * Brings up the multi-chip sheet program: the application and its window helpers first, then the
 * program object, whose failed start ends the process with exit code 0.
 */
#include "sheets/multichip/forms/sheetdeskapp.h"
#include "sheets/multichip/forms/tpconfirmselection.h"

#include "shared/clock.h"
#include "shared/forms/menuhighlight.h"
#include "shared/forms/qtprompter.h"
#include "shared/forms/windowfit.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("sheetdesk"));
    korvan::installWindowFitting();
    korvan::installMenuHighlight();
    sheets::SheetdeskApp sheetdesk(korvan::QtPrompter::instance(), korvan::Clock::system());
    if (!sheetdesk.start())
        return 0;
    // The selection form's closed signal ends the message loop.
    QObject::connect(sheetdesk.selection(), &sheets::Tpconfirmselection::closed, &app, &QApplication::quit);
    sheetdesk.show();
    return app.exec();
}
