// A kept form in an MDI area outlives its sub-window's close in each state
// the sub-window can be closed in, and the next show, by whichever call the
// program makes, brings the form back in that state; a kept top-level window
// outlives the window system's close.
#include "shared/forms/keptwindow.h"

#include "support/testmain.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWindow>

class KeptWindowTest : public QObject {
    Q_OBJECT
private slots:
    void subWindowCloseHidesAndShowBringsBack_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("restore");
        QTest::newRow("normal, shown again") << int(Qt::WindowNoState) << false;
        QTest::newRow("maximised, shown again") << int(Qt::WindowMaximized) << false;
        QTest::newRow("minimised, restored") << int(Qt::WindowMinimized) << true;
    }
    void subWindowCloseHidesAndShowBringsBack()
    {
        QFETCH(int, state);
        QFETCH(bool, restore);
        QMainWindow main;
        auto* area = new QMdiArea;
        main.setCentralWidget(area);
        main.resize(800, 600);
        QPointer<QWidget> form = new QLabel(QStringLiteral("content"));
        QPointer<QMdiSubWindow> sub = korvan::addKeptSubWindow(area, form);
        main.show();
        sub->show();
        sub->setGeometry(10, 20, 300, 200);
        const QRect normal = sub->geometry();
        if (state != int(Qt::WindowNoState))
            sub->setWindowState(Qt::WindowState(state));

        QVERIFY(sub->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY2(sub && form, "the close deleted the sub-window or its form");
        QVERIFY(!sub->isVisible());
        QVERIFY(area->activeSubWindow() != sub);
        QCOMPARE(area->subWindowList().size(), 1);

        if (restore)
            sub->showNormal();
        else
            sub->show();
        QVERIFY(sub->isVisible());
        QVERIFY(form->isVisible());
        QCOMPARE(static_cast<QLabel*>(form.data())->text(), QStringLiteral("content"));
        if (restore || state == int(Qt::WindowNoState))
            QCOMPARE(sub->geometry(), normal);
        else
            QVERIFY(sub->isMaximized());
    }

    // A form that refuses its close (a question answered No) keeps its
    // sub-window on the screen.
    void aRefusedCloseKeepsTheWindow()
    {
        struct Refusing : QLabel {
            void closeEvent(QCloseEvent* e) override { e->ignore(); }
        };
        QMdiArea area;
        auto* form = new Refusing;
        QMdiSubWindow* sub = korvan::addKeptSubWindow(&area, form);
        area.show();
        sub->show();
        QVERIFY(!sub->close());
        QVERIFY(sub->isVisible());
        QVERIFY(form->isVisible());
    }

    void topLevelWindowOutlivesItsClose()
    {
        QPointer<QWidget> w = new QWidget;
        w->setAttribute(Qt::WA_DeleteOnClose);
        korvan::keepOnClose(w);
        w->show();
        QVERIFY(w->windowHandle());
        // As the window manager's close box and Alt+F4 close it.
        w->windowHandle()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(w);
        QVERIFY(!w->isVisible());
        w->show();
        QVERIFY(w->isVisible());
        delete w;
    }
};

KORVAN_TEST_MAIN(KeptWindowTest)
#include "test_keptwindow.moc"
