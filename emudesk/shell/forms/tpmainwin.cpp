#include "emudesk/shell/forms/tpmainwin.h"

#include <QMdiArea>

namespace emudesk {

Tpmainwin::Tpmainwin(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("pmainwin"));
    setWindowTitle(QStringLiteral("Korvan ICE "));
    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("mdiarea"));
    setCentralWidget(m_mdi);
    resize(1024, 720);
}

} // namespace emudesk
