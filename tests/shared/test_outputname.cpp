// The names of a program's outputs: by the program's real extension (the
// part after the last dot), never by a count of characters, and never the
// program's own file.
#include "shared/outputname.h"

#include "support/testmain.h"

#include <QTest>

using korvan::outputFileName;
using korvan::outputPath;

class OutputNameTest : public QObject {
    Q_OBJECT
private slots:
    void names_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("output");  // beside the program
        QTest::newRow("a three-letter extension") << "c:\\work\\demo.asm" << ".obj" << "c:\\work\\demo.obj";
        QTest::newRow("upper case") << "/p/DEMO.ASM" << ".rom" << "/p/DEMO.rom";
        QTest::newRow("no extension") << "/p/noext" << ".obj" << "/p/noext.obj";
        QTest::newRow("four letters, no extension") << "/p/main" << ".list" << "/p/main.list";
        QTest::newRow("two dots") << "/p/a.b.c" << ".obj" << "/p/a.b.obj";
        QTest::newRow("a short extension") << "/p/m.s" << ".opt" << "/p/m.opt";
        QTest::newRow("a long extension") << "/p/prog.source" << ".lst" << "/p/prog.lst";
        QTest::newRow("a dot in the folder only") << "c:\\p.v2\\ab" << ".obj" << "c:\\p.v2\\ab.obj";
        QTest::newRow("a name that starts with its dot") << "/p/.asm" << ".obj" << "/p/.asm.obj";
        QTest::newRow("a name ending in a dot") << "/p/main." << ".obj" << "/p/main.obj";
        QTest::newRow("blanks and letters beyond ASCII") << "/p/my prog é.asm" << ".hex" << "/p/my prog é.hex";
        QTest::newRow("no folder") << "kf02.asm" << ".opt" << "kf02.opt";
        // An output that would be its own program is named after the whole
        // name, so no output is written over the program.
        QTest::newRow("the output's extension") << "/p/main.lst" << ".lst" << "/p/main.lst.lst";
        QTest::newRow("the same in another case") << "/p/MAIN.OBJ" << ".obj" << "/p/MAIN.OBJ.obj";
    }
    void names()
    {
        QFETCH(QString, program);
        QFETCH(QString, extension);
        QFETCH(QString, output);
        QCOMPARE(outputPath(program, extension), output);
        QCOMPARE(outputFileName(program, extension), output.mid(std::max(output.lastIndexOf(QLatin1Char('/')), output.lastIndexOf(QLatin1Char('\\'))) + 1));
    }

    // Programs in one folder whose names differ before their extension
    // never share an output, also those a cut by count made one ("main" and
    // "menu" both gave ".obj", "noext" gave "n.obj" as "n" does), and no
    // output is one of the programs.
    void programsStayApart()
    {
        const QStringList programs{"noext", "n", "main", "menu", "a.b.c", "a.b", "m.s", "prog.source", ".asm", "x.obj"};
        for (const char* extension : {".obj", ".list", ".lst", ".opt", ".rom", ".hex"}) {
            QHash<QString, QString> owner;
            for (const QString& program : programs) {
                const QString output = outputFileName(program, QString::fromLatin1(extension));
                QVERIFY2(!programs.contains(output, Qt::CaseInsensitive), qPrintable(program + " gives " + output));
                QVERIFY2(!owner.contains(output), qPrintable(program + " and " + owner.value(output) + " share " + output));
                owner.insert(output, program);
            }
        }
    }
};

KORVAN_TEST_MAIN(OutputNameTest)
#include "test_outputname.moc"
