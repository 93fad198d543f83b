// emudesk's windows as a user sees them on a 1366 x 800 screen with this
// platform's fonts: every window shown in turn, every page brought to the
// front, and no label, button, radio button, check box, group caption or
// heading cut, no window reaching past the screen.
#include "emudesk/shell/forms/allwindows.h"

#include "../chipfixture.h"

#include "support/manualclock.h"
#include "support/scriptedprompter.h"
#include "shared/forms/windowfit.h"
#include "support/testinstall.h"
#include "support/windowwalk.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest>

using namespace emudesk;

namespace {

struct Desk {
    korvan::test::TestInstall inst;
    korvan::ScriptedPrompter prompter;
    korvan::ManualClock clock;
    std::unique_ptr<Emudesk> desk;

    void start()
    {
        desk = std::make_unique<Emudesk>(prompter, clock);
        desk->pmainwin->show();
        korvan::test::settle();
    }
    ~Desk()
    {
        QCoreApplication::processEvents();
        desk.reset();
    }
};

} // namespace

class TextsFitTest : public QObject {
    Q_OBJECT
private slots:
    // One chip of each kind of body: the register panel, the trace columns
    // and the menus differ between them.
    void everyWindowShowsItsTextsWhole_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("4-bit body") << 8;
        QTest::newRow("8-bit body of the table assembler") << 1;
        QTest::newRow("8-bit RISC body") << 67;
    }
    void everyWindowShowsItsTextsWhole()
    {
        QFETCH(int, type);
        Desk d;
        QVERIFY(emudesk::test::selectChip(d.inst, type));
        d.start();
        QWidget* main = d.desk->pmainwin;
        QVERIFY(main->isMaximized() || main->screen()->availableGeometry().contains(main->frameGeometry()));
        const QStringList cut = korvan::test::lookAtAll(d.desk->windows());
        QVERIFY(korvan::test::allWhole(cut));
    }
};

KORVAN_WINDOW_TEST_MAIN(TextsFitTest)
#include "test_shell_forms_textsfit.moc"
