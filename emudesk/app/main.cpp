#include "emudesk/shell/forms/tpmainwin.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("emudesk"));
    emudesk::Tpmainwin pmainwin;
    pmainwin.show();
    return app.exec();
}
