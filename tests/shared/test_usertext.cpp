// The reader of the texts a user brings (ROM texts, option files, objects):
// the harmless forms it takes (a byte-order mark, LF or CR LF line ends, a
// DOS end mark after the last line, empty lines at the end), the faults it
// refuses with the line named (a NUL byte, an end mark with text after it, a
// line longer than any line of its kind), and the bound on what it reads of
// a line of megabytes; the excerpt a message quotes of a line.
#include "shared/textfile.h"
#include "shared/usertext.h"
#include "support/testmain.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using korvan::UserTextKind;
using korvan::UserTextRead;

class UserTextTest : public QObject {
    Q_OBJECT
private slots:
    void harmlessFormsAreTaken_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        const QStringList two{"OPTION1 1 a", "OPTION END"};
        QTest::newRow("CR LF") << QByteArray("OPTION1 1 a\r\nOPTION END\r\n") << two;
        QTest::newRow("LF") << QByteArray("OPTION1 1 a\nOPTION END\n") << two;
        QTest::newRow("no line end after the last line") << QByteArray("OPTION1 1 a\r\nOPTION END") << two;
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBFOPTION1 1 a\r\nOPTION END\r\n") << two;
        QTest::newRow("end mark after the last line") << QByteArray("OPTION1 1 a\r\nOPTION END\r\n\x1A") << two;
        QTest::newRow("end mark ending the last line") << QByteArray("OPTION1 1 a\r\nOPTION END\x1A\x1A\r\n") << two;
        QTest::newRow("empty lines at the end") << QByteArray("OPTION1 1 a\r\nOPTION END\r\n\r\n  \r\n") << two;
        // Blanks after a line's text are the format readers' affair.
        QTest::newRow("blanks after a line kept")
            << QByteArray("OPTION1 1 a  \r\nOPTION END\r\n") << QStringList{"OPTION1 1 a  ", "OPTION END"};
        QTest::newRow("an empty first line kept")
            << QByteArray("\r\n@0000\r\n") << QStringList{QString(), "@0000"};
        QTest::newRow("empty file") << QByteArray() << QStringList{};
    }
    void harmlessFormsAreTaken()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("text.opt"));
        QVERIFY(korvan::saveFileAtomic(path, bytes));
        QStringList read{"old"};
        const UserTextRead r = korvan::readUserText(path, UserTextKind::OptionFile, read);
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(read, lines);
    }

    void faultsAreRefusedNamingTheLine_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        QTest::newRow("NUL byte")
            << QByteArray("OPTION1 1 a\r\nOPTION2 1\0b\r\nOPTION END\r\n", 38)
            << QStringLiteral("Line 2 of the ROM text, \"OPTION2 1<00>b\", holds a NUL byte at character 10: it is no "
                              "line of text.");
        QTest::newRow("end mark with text after it")
            << QByteArray("OPTION1 1 a\r\n\x1A\r\nOPTION END\r\n")
            << QStringLiteral("Line 2 of the ROM text, \"<1A>\", holds a DOS end mark (1A) at character 1 with more "
                              "text after it.");
        QTest::newRow("line past the bound")
            << QByteArray("OPTION1 1 a\r\n") + QByteArray(2000, 'x') + QByteArray("\r\nOPTION END\r\n")
            << QStringLiteral("Line 2 of the ROM text, \"") + QStringLiteral("x").repeated(60)
                   + QStringLiteral("...\", is longer than 1024 characters, which no line of a ROM text is: it is not "
                                    "a ROM text.");
        QTest::newRow("last line past the bound, no line end")
            << QByteArray("OPTION1 1 a\r\n") + QByteArray(1025, 'y')
            << QStringLiteral("Line 2 of the ROM text, \"") + QStringLiteral("y").repeated(60)
                   + QStringLiteral("...\", is longer than 1024 characters, which no line of a ROM text is: it is not "
                                    "a ROM text.");
    }
    void faultsAreRefusedNamingTheLine()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("text.rom"));
        QVERIFY(korvan::saveFileAtomic(path, bytes));
        QStringList read{"kept"};
        const UserTextRead r = korvan::readUserText(path, UserTextKind::RomText, read);
        QCOMPARE(r.outcome, UserTextRead::Refused);
        QCOMPARE(r.error, error);
        QCOMPARE(read, QStringList{"kept"});
    }

    // A line of megabytes is told after reading no more than the bound and
    // a block past the line's start, however long the line is: the work is
    // bounded, not the time.
    void aLineOfMegabytesIsReadNoFurtherThanTheBound()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("log.rom"));
        QByteArray bytes = QByteArray("KF02 CAD INFORMATION\r\n");
        bytes += QByteArray(8 * 1024 * 1024, 'z');
        bytes += "\r\nROM END\r\n";
        QVERIFY(korvan::saveFileAtomic(path, bytes));
        QFile file(path);
        QVERIFY(korvan::openRegularFile(file, path));
        korvan::LineReader reader(file, korvan::kMaxUserTextLine);
        QByteArray line;
        QVERIFY(reader.next(line));
        QCOMPARE(line, QByteArray("KF02 CAD INFORMATION"));
        QVERIFY(!reader.next(line));
        QVERIFY(reader.overlong());
        QVERIFY(!reader.failed());
        QVERIFY2(file.pos() <= 22 + korvan::kMaxUserTextLine + 2 * 64 * 1024, qPrintable(QString::number(file.pos())));
        QCOMPARE(reader.overlongStart(4), QByteArray("zzzz"));

        QStringList read;
        const UserTextRead r = korvan::readUserText(path, UserTextKind::RomText, read);
        QCOMPARE(r.outcome, UserTextRead::Refused);
        QCOMPARE(r.line, 1);
        QVERIFY(r.error.size() < 200);
    }

    void missingFile()
    {
        QTemporaryDir dir;
        QStringList read{"kept"};
        const UserTextRead r = korvan::readUserText(dir.filePath(QStringLiteral("none.rom")), UserTextKind::RomText, read);
        QCOMPARE(r.outcome, UserTextRead::Missing);
        QVERIFY2(r.error.contains(QStringLiteral("file not found")), qPrintable(r.error));
        QCOMPARE(read, QStringList{"kept"});
    }

    void excerpts_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("excerpt");
        QTest::newRow("short") << QStringLiteral("OPTION1 1 RC on") << QStringLiteral("OPTION1 1 RC on");
        QTest::newRow("cut") << QStringLiteral("a").repeated(61) << QStringLiteral("a").repeated(60) + QStringLiteral("...");
        QTest::newRow("control characters") << QStringLiteral("a\tb\x7F") << QStringLiteral("a<09>b<7F>");
    }
    void excerpts()
    {
        QFETCH(QString, line);
        QFETCH(QString, excerpt);
        QCOMPARE(korvan::lineExcerpt(line), excerpt);
    }
};

KORVAN_TEST_MAIN(UserTextTest)
#include "test_usertext.moc"
