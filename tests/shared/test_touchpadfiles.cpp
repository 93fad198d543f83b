// The files named after a touch-pad configuration: the usual "NAME.cfg" to
// "NAME.obj", and no two configurations ever given the same file.
#include "shared/touchpadfiles.h"

#include "support/testmain.h"

#include <QSet>
#include <QTest>

using korvan::touchpadCompanionPath;

// Checks touchpadCompanionPath in two ways: names() compares single results with a table, and
// noTwoConfigurationsShareAFile() crosses stems with endings to look for two inputs that land on
// one file.
class TouchpadFilesTest : public QObject {
    Q_OBJECT
private slots:
    void names_data()
    {
        QTest::addColumn<QString>("cfg");
        QTest::addColumn<QString>("obj");
        QTest::newRow("the usual name") << "/home/u/mine.cfg" << "/home/u/mine.obj";
        QTest::newRow("windows form") << "c:\\Program Files\\KORVAN ICE\\keys.cfg"
                                      << "c:\\Program Files\\KORVAN ICE\\keys.obj";
        QTest::newRow("a dotted name") << "/home/u/v1.2.cfg" << "/home/u/v1.2.obj";
        // Cutting four characters blindly would take the whole name a.cf and leave /home/u/.obj.
        QTest::newRow("a short extension") << "/home/u/a.cf" << "/home/u/a.cf.cfg.obj";
        QTest::newRow("another extension") << "/home/u/my.txt" << "/home/u/my.txt.cfg.obj";
        QTest::newRow("no extension") << "/home/u/mine" << "/home/u/mine.cfg.obj";
        // The extension is matched by case, so this name is kept whole and extended.
        QTest::newRow("upper-case extension") << "/home/u/MINE.CFG" << "/home/u/MINE.CFG.cfg.obj";
        QTest::newRow("a name of only the extension") << "/home/u/.cfg" << "/home/u/.cfg.obj";
        // Dropping the last .cfg would give a.cfg.obj, the file a configuration named plain "a"
        // already gets.
        QTest::newRow("the extension twice") << "/home/u/a.cfg.cfg" << "/home/u/a.cfg.cfg.obj";
        QTest::newRow("the extension twice, windows form") << "c:\\u\\.cfg" << "c:\\u\\.cfg.obj";
    }

    void names()
    {
        QFETCH(QString, cfg);
        QFETCH(QString, obj);
        QCOMPARE(touchpadCompanionPath(cfg, QStringLiteral(".obj")), obj);
        // chopped(4) drops .obj from the expected path, so each row checks .opt too: mine.obj
        // becomes mine.opt.
        QCOMPARE(touchpadCompanionPath(cfg, QStringLiteral(".opt")), obj.chopped(4) + QStringLiteral(".opt"));
    }

    void noTwoConfigurationsShareAFile()
    {
        // Names built from pieces that the simple four-character cut confuses.
        const QStringList stems{"", "a", "b", "ab", "a.cf", "a.cfg", "a.cfg.cfg", ".cfg", "a.obj", "a.txt", "x."};
        const QStringList endings{"", ".cfg", ".cf", ".txt", ".CFG", ".cfg.cfg", ".obj"};
        // A set, because different pairs spell the same name: "a" with ".cfg" and "a.cfg" with no
        // ending. Met twice, it would look like a collision with itself.
        QSet<QString> paths;
        for (const QString& stem : stems)
            for (const QString& ending : endings)
                if (!(stem + ending).isEmpty())
                    paths.insert(QStringLiteral("/home/u/") + stem + ending);
        QHash<QString, QString> owner;
        for (const QString& cfg : paths) {
            const QString obj = touchpadCompanionPath(cfg, QStringLiteral(".obj"));
            QVERIFY2(!owner.contains(obj), qPrintable(cfg + QStringLiteral(" and ") + owner.value(obj)));
            // An input that already ends in .obj must not map to itself, or the output would take
            // the configuration's place.
            QVERIFY2(obj != cfg, qPrintable(cfg));
            owner.insert(obj, cfg);
        }
    }
};

KORVAN_TEST_MAIN(TouchpadFilesTest)
#include "test_touchpadfiles.moc"
