// The touch-pad tools on the demo installation as a user sees them on a
// 1366 x 800 screen with this platform's fonts: the kp01 tool and the two
// kp04 builds, each of their windows shown in turn with every page in front,
// with no label, button, radio button, check box, group caption or heading
// cut and none past the screen.
#include "padtuner/forms/tpmain.h"

#include "support/scriptedprompter.h"
#include "shared/forms/windowfit.h"
#include "support/testinstall.h"
#include "support/windowwalk.h"

#include <QApplication>
#include <QMenu>
#include <QtTest>

using namespace padtuner;

class PadtunerTextsFitTest : public QObject {
    Q_OBJECT
private slots:
    void everyWindowShowsItsTextsWhole_data()
    {
        QTest::addColumn<QString>("build");
        QTest::newRow("kp01") << QStringLiteral("kp01");
        QTest::newRow("kp04 SPI") << QStringLiteral("kp04spi");
        QTest::newRow("kp04 IIC") << QStringLiteral("kp04iic");
    }
    void everyWindowShowsItsTextsWhole()
    {
        QFETCH(QString, build);
        korvan::test::TestInstall install;
        korvan::ScriptedPrompter prompter;
        const BuildProfile& profile = build == QLatin1String("kp01") ? BuildProfile::kp01()
            : build == QLatin1String("kp04spi")                       ? BuildProfile::kp04spi()
                                                                      : BuildProfile::kp04iic();
        Tpmain w(profile, prompter);
        w.show();
        korvan::test::settle();
        QList<QWidget*> windows;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (!qobject_cast<QMenu*>(t) && (t->windowType() == Qt::Window || t->windowType() == Qt::Dialog)
                && (t == &w || w.isAncestorOf(t) || t->parentWidget() == &w))
                windows.append(t);
        QVERIFY(windows.contains(&w));
        const QStringList cut = korvan::test::lookAtAll(windows);
        QVERIFY(korvan::test::allWhole(cut));
    }
};

KORVAN_WINDOW_TEST_MAIN(PadtunerTextsFitTest)
#include "test_padtuner_textsfit.moc"
