// The chip's mask-option file judged at its one reader wherever the
// programmer reads it: a file far beyond any mask-option file (48 MB,
// refused before it is read) or one that is no text of records is told in
// one box naming it, as the start finds it and at an option click, and is
// never written.
#include "../../shell/forms/choosechip.h"

#include "rigdesk/shell/forms/rigdeskapp.h"
#include "rigdesk/shell/forms/tpicselecttop.h"
#include "rigdesk/shell/forms/tpkvice.h"
#include "rigdesk/state/forms/radiogroup.h"
#include "support/damagedtrees.h"
#include "support/recordinglauncher.h"
#include "support/scriptedprompter.h"
#include "support/testinstall.h"
#include "support/testmain.h"

#include <QFile>
#include <QRandomGenerator>

using korvan::ScriptedPrompter;
using korvan::test::TestInstall;

class MaskFileTest : public QObject {
    Q_OBJECT
private slots:
    void toldAtTheStartAndAtAClick_data()
    {
        QTest::addColumn<QByteArray>("bytes");  // empty: 48 MB
        QTest::addColumn<QString>("why");
        const QString notIt = QStringLiteral(": it is not a mask-option file");
        QTest::newRow("48 MB") << QByteArray() << "larger than 65536 bytes" + notIt;
        QTest::newRow("a NUL byte") << QByteArray(":02000000FF\0FF00\r\n:00000001FF\r\n", 31)
                                    << "line 1, \":02000000FF<00>FF00\", holds a NUL byte" + notIt;
        QTest::newRow("a line too long") << ":02000000FFFF00\r\n:" + QByteArray(600, '0') + "\r\n:00000001FF\r\n"
                                         << "line 2 is longer than 521 characters" + notIt;
        QTest::newRow("too many lines") << QByteArray(":00000001FF\r\n").repeated(2000) << "more than 1024 lines" + notIt;
        QByteArray random(4096, '\0');
        QRandomGenerator generator(100);
        for (char& c : random)
            c = char(generator.bounded(256));
        QTest::newRow("random bytes") << random << "holds";
        QByteArray utf16("\xFF\xFE");
        for (char c : QByteArray(":02000000FFFF00\r\n:00000001FF\r\n"))
            utf16 += QByteArray(1, c) + '\0';
        QTest::newRow("UTF-16") << utf16 << "holds a NUL byte" + notIt;
    }
    void toldAtTheStartAndAtAClick()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, why);
        TestInstall install;
        const QString path = install.path(QStringLiteral("KFX/KF02/kf02mask.hex"));
        if (bytes.isEmpty()) {
            QFile huge(path);
            QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(48LL * 1024 * 1024));
        } else {
            QVERIFY(korvan::saveFileAtomic(path, bytes));
        }
        const QByteArray before = korvan::test::treeFormState(path);
        const auto checkTold = [&](const QStringList& told) {
            QCOMPARE(told.size(), 1);
            QVERIFY2(told.first().startsWith(QStringLiteral("file not read: ") + path + QStringLiteral("\n ")),
                qPrintable(told.first()));
            QVERIFY2(told.first().contains(why), qPrintable(told.first()));
        };

        ScriptedPrompter prompter;
        korvan::RecordingLauncher launcher;
        rigdesk::RigdeskApp app{prompter, launcher};
        app.pkvice->show();
        checkTold(prompter.boxes());
        QCOMPARE(korvan::test::treeFormState(path), before);

        rigtest::chooseChip(app, install, QStringLiteral("kf02"), 8);
        prompter.records.clear();
        auto* option1 = app.picselecttop->findChild<rigdesk::RadioGroup*>(QStringLiteral("optiongroup0"));
        QVERIFY(option1);
        option1->item(1)->click();
        checkTold(prompter.boxes());
        QCOMPARE(korvan::test::treeFormState(path), before);
    }
};

KORVAN_TEST_MAIN(MaskFileTest)
#include "test_builders_maskfile.moc"
