#include "rigdesk/shell/forms/tpkvice.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("rigdesk"));
    rigdesk::Tpkvice pkvice;
    pkvice.show();
    return app.exec();
}
