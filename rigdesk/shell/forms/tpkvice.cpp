#include "rigdesk/shell/forms/tpkvice.h"

#include <QMenuBar>

namespace rigdesk {

Tpkvice::Tpkvice(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("pkvice"));
    setWindowTitle(QStringLiteral("Korvan ICE  V1.02"));
    menuBar()->setObjectName(QStringLiteral("mainmenu"));
    resize(600, menuBar()->sizeHint().height() + 30);
}

} // namespace rigdesk
