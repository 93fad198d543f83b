// The reader of the texts a user brings (ROM texts, option files, objects):
// the harmless forms it takes (a byte-order mark, LF or CR LF line ends, a
// DOS end mark after the last line, empty lines at the end), the faults it
// refuses with the line named (a NUL byte, an end mark with text after it, a
// line longer than any line of its kind), and the bound on what it reads of
// a line of megabytes; the excerpt a message quotes of a line. The same
// judge for the program sources and the HEX files of the IDE, which bound
// a file's size too and take HEX records only when they are whole.
#include "shared/textfile.h"
#include "shared/usertext.h"
#include "support/oddfiles.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

    // The bound of a line counts its characters as the user reads them
    // (UTF-8 when the whole text is, else Latin-1), never its bytes or a
    // byte-order mark: by both doors of the reader. What the lines hand on
    // stays the file's bytes.
    void theBoundCountsCharacters_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("refusedLine");   // from 1; 0: taken
        QTest::addColumn<QString>("shown");      // the refusal's excerpt
        const QByteArray e("\xC3\xA9");         // "é" in UTF-8
        const QByteArray face("\xF0\x9F\x98\x80");   // a character of four bytes
        const QByteArray mark("\xEF\xBB\xBF");
        const QString shown60 = QStringLiteral("é").repeated(60) + QStringLiteral("...");
        QTest::newRow("1024 accented characters") << e.repeated(1024) + "\r\nEND\r\n" << 0 << QString();
        QTest::newRow("1025 accented characters") << e.repeated(1025) + "\r\nEND\r\n" << 1 << shown60;
        QTest::newRow("1024 characters after a byte-order mark") << mark + QByteArray(1024, 'a') + "\r\n" << 0 << QString();
        QTest::newRow("1025 characters after a byte-order mark")
            << mark + QByteArray(1025, 'a') + "\r\n" << 1 << QStringLiteral("a").repeated(60) + QStringLiteral("...");
        QTest::newRow("1024 characters of four bytes after a mark") << mark + face.repeated(1024) << 0 << QString();
        QTest::newRow("1025 characters of four bytes") << "x\r\n" + face.repeated(1025) << 2
            << QString::fromUtf8(face.repeated(60)) + QStringLiteral("...");
        QTest::newRow("1024 accented characters in Latin-1") << "END\r\n" + QByteArray(1024, '\xE9') << 0 << QString();
        QTest::newRow("1025 accented characters in Latin-1") << "END\r\n" + QByteArray(1025, '\xE9') << 2 << shown60;
        // A line within the bound in UTF-8 but of more bytes than the bound:
        // a later line that is no UTF-8 makes the whole text Latin-1.
        QTest::newRow("within the bound in UTF-8") << e.repeated(600) + "\r\ncaf" + e + "\r\n" << 0 << QString();
        QTest::newRow("past the bound in Latin-1")
            << e.repeated(600) + "\r\ncaf\xE9\r\n" << 1 << shown60;
    }
    void theBoundCountsCharacters()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, refusedLine);
        QFETCH(QString, shown);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("text.asm"));
        QVERIFY(korvan::saveFileAtomic(path, bytes));
        QStringList lines;
        const UserTextRead byLines = korvan::readUserText(path, UserTextKind::RomText, lines);
        QByteArray whole;
        const UserTextRead byBytes = korvan::readUserTextBytes(path, UserTextKind::Source, whole);
        for (const UserTextRead& r : {byLines, byBytes}) {
            if (refusedLine == 0) {
                QVERIFY2(r.ok(), qPrintable(r.error));
                continue;
            }
            QCOMPARE(r.outcome, UserTextRead::Refused);
            QCOMPARE(r.fault, UserTextRead::LongLine);
            QCOMPARE(r.line, refusedLine - 1);
            QVERIFY2(r.error.startsWith(QStringLiteral("Line %1 of the ").arg(refusedLine)), qPrintable(r.error));
            QVERIFY2(r.error.contains(QLatin1Char('"') + shown + QStringLiteral("\", is longer than 1024 characters")),
                qPrintable(r.error));
        }
        if (refusedLine == 0) {
            // The lines are the file's bytes, one character a byte; the
            // whole file as it is.
            const QByteArray text = bytes.mid(korvan::byteOrderMarkSize(bytes));
            QCOMPARE(korvan::joinLinesCrlf(lines), korvan::joinLinesCrlf(korvan::splitLines(text)));
            QCOMPARE(whole, bytes);
        }
    }

    // A text is decoded in its form and written back in it: the same bytes,
    // a byte-order mark and Latin-1 too; a Latin-1 text that is given a
    // character Latin-1 has no byte for is written as UTF-8, losing nothing.
    void textsRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("latin1");
        QTest::newRow("ASCII") << QByteArray("; plain\r\n") << QStringLiteral("; plain\r\n") << false;
        QTest::newRow("UTF-8") << QByteArray("; 25\xC2\xB0" "C, 10\xC2\xB5s\r\n") << QStringLiteral("; 25°C, 10µs\r\n") << false;
        QTest::newRow("UTF-8 with a mark") << QByteArray("\xEF\xBB\xBF; 25\xC2\xB0" "C\r\n") << QStringLiteral("; 25°C\r\n") << false;
        QTest::newRow("Latin-1") << QByteArray("; 25\xB0" "C, 10\xB5s\r\n") << QStringLiteral("; 25°C, 10µs\r\n") << true;
        QTest::newRow("Latin-1 with a mark") << QByteArray("\xEF\xBB\xBF; 25\xB0" "C\r\n") << QStringLiteral("; 25°C\r\n") << true;
        QTest::newRow("a UTF-8 character cut") << QByteArray("; \xC2") << QStringLiteral("; Â") << true;
        // The bounds of Latin-1: its last character, and its first high
        // byte alone (no UTF-8 text holds it so).
        QTest::newRow("Latin-1, its last character") << QByteArray("; \xFF\r\n") << QStringLiteral("; ÿ\r\n") << true;
        QTest::newRow("Latin-1, 0x80 its only high byte") << QByteArray("; \x80\r\n") << QStringLiteral("; \u0080\r\n") << true;
    }

    void textsRoundTrip()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(bool, latin1);
        const korvan::TextForm form = korvan::textFormOf(bytes);
        QCOMPARE(form.encoding == korvan::TextForm::Latin1, latin1);
        QCOMPARE(form.byteOrderMark, korvan::byteOrderMarkSize(bytes) > 0);
        const QString decoded = korvan::decodeText(QByteArrayView(bytes).sliced(korvan::byteOrderMarkSize(bytes)), form.encoding);
        QCOMPARE(decoded, text);
        QCOMPARE(korvan::encodeText(decoded, form), bytes);
        // A character beyond Latin-1 typed into the text.
        const QString typed = decoded + QStringLiteral("20€");
        const QByteArray written = korvan::encodeText(typed, form);
        const korvan::TextForm again = korvan::textFormOf(written);
        QCOMPARE(korvan::decodeText(QByteArrayView(written).sliced(korvan::byteOrderMarkSize(written)), again.encoding), typed);
    }

    // Lines held as their bytes, shown as the text they came from reads:
    // each in the form given (the whole text's, or its source's); a line
    // cut inside a UTF-8 character (a message line cut at its bound) shows
    // its bytes, a line that is text already stays.
    void linesShowInTheirTextsForm_data()
    {
        QTest::addColumn<QStringList>("lines");   // one character a byte
        QTest::addColumn<bool>("latin1");         // the whole text's form
        QTest::addColumn<bool>("shownLatin1");    // the form they are shown in
        QTest::addColumn<QStringList>("shown");
        const auto bytes = [](const QByteArray& b) { return QString::fromLatin1(b); };
        QTest::newRow("ASCII") << QStringList{"; plain", "\tNOP"} << false << false << QStringList{"; plain", "\tNOP"};
        QTest::newRow("UTF-8") << QStringList{bytes("; 25\xC2\xB0" "C"), "\tNOP"} << false << false
                               << QStringList{QStringLiteral("; 25°C"), "\tNOP"};
        QTest::newRow("Latin-1") << QStringList{bytes("; 25\xB0" "C"), "\tNOP"} << true << true
                                 << QStringList{QStringLiteral("; 25°C"), "\tNOP"};
        QTest::newRow("Latin-1 with a line of UTF-8 form") << QStringList{bytes("; 25\xB0" "C"), bytes("; \xC3\xA9")}
                                                          << true << true
                                                          << QStringList{QStringLiteral("; 25°C"), QStringLiteral("; Ã©")};
        QTest::newRow("Latin-1, 0x80 its only high byte") << QStringList{bytes("; \x80")} << true << true
                                                         << QStringList{QStringLiteral("; \u0080")};
        QTest::newRow("a UTF-8 source's listing, a message line cut inside a character")
            << QStringList{bytes("; \xC3\xA9t\xC3\xA9"), bytes("Error: '\xC3")} << true << false
            << QStringList{QStringLiteral("; été"), QStringLiteral("Error: 'Ã")};
        QTest::newRow("a line that is text already") << QStringList{bytes("; \xC3\xA9"), QStringLiteral("; 20€")}
                                                    << false << false
                                                    << QStringList{QStringLiteral("; é"), QStringLiteral("; 20€")};
    }
    void linesShowInTheirTextsForm()
    {
        QFETCH(QStringList, lines);
        QFETCH(bool, latin1);
        QFETCH(bool, shownLatin1);
        QFETCH(QStringList, shown);
        QCOMPARE(korvan::encodingOfLines(lines) == korvan::TextForm::Latin1, latin1);
        QCOMPARE(korvan::decodeLines(lines, shownLatin1 ? korvan::TextForm::Latin1 : korvan::TextForm::Utf8), shown);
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

    // Sources and HEX files, each fault a user may bring, by both of the
    // reader's doors (lines, and the whole file's bytes the program editor
    // keeps): what is taken, and what is refused with the fault and the line
    // named; a refused or missing file leaves the caller's lines and bytes
    // as they were.
    void sourcesAndHexFilesAtTheDoor_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("bytes");    // the file; "@fifo", "@folder", "@link", "@dangling"
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("line");
        QTest::addColumn<QStringList>("lines");   // Read: the lines
        QTest::addColumn<QString>("error");       // Refused: the start of the message
        const int src = int(UserTextKind::Source);
        const int hex = int(UserTextKind::HexFile);
        const int read = UserTextRead::Read;
        const int refused = UserTextRead::Refused;
        const int missing = UserTextRead::Missing;
        const QStringList none;
        const QByteArray sourceBytes("START: NOP\r\n\tJMP START\r\n\t.END\r\n");
        const QStringList source{"START: NOP", "\tJMP START", "\t.END"};
        const QByteArray hexBytes(":020000000528D1\r\n:00000001FF\r\n");
        const QStringList records{":020000000528D1", ":00000001FF"};
        const auto add = [](const char* name, int kind, const QByteArray& bytes, int outcome, int fault, int line,
                             const QStringList& lines, const QString& error) {
            QTest::newRow(name) << kind << bytes << outcome << int(fault) << line << lines << error;
        };

        add("source", src, sourceBytes, read, UserTextRead::NoFault, -1, source, QString());
        add("source, byte-order mark", src, "\xEF\xBB\xBF" + sourceBytes, read, UserTextRead::NoFault, -1, source, QString());
        add("source, LF", src, QByteArray(sourceBytes).replace("\r\n", "\n"), read, UserTextRead::NoFault, -1, source, QString());
        add("source, DOS end mark is text", src, "NOP\r\n\x1A", read, UserTextRead::NoFault, -1,
            {"NOP", "\x1A"}, QString());
        add("source, a line at the bound", src, QByteArray(1024, ';'), read, UserTextRead::NoFault, -1,
            {QString(1024, ';')}, QString());
        add("source, a line one past the bound", src, "NOP\r\n" + QByteArray(1025, ';'), refused,
            UserTextRead::LongLine, 1, none, "Line 2 of the source, \";;;");
        add("source, NUL", src, QByteArray("NOP\r\nJMP\0\r\n", 11), refused, UserTextRead::NulByte, 1, none,
            "Line 2 of the source, \"JMP<00>\", holds a NUL byte at character 4");
        QByteArray full;
        while (full.size() + 16 <= korvan::kMaxSourceBytes)
            full += "\tNOP ; 1234567\r\n";
        full += QByteArray(korvan::kMaxSourceBytes - full.size(), ';');
        add("source, as large as a source can be", src, full, read, UserTextRead::NoFault, -1, {}, QString());
        add("source, a byte larger", src, full + ";", refused, UserTextRead::TooLarge, -1, none,
            QStringLiteral("The file is %1 bytes long, which no source is (%2 bytes at most): it is not a source.")
                .arg(korvan::kMaxSourceBytes + 1)
                .arg(korvan::kMaxSourceBytes));
        add("source, folder", src, "@folder", missing, UserTextRead::NoFault, -1, none, QString());
        add("source, named pipe", src, "@fifo", missing, UserTextRead::NoFault, -1, none, QString());
        add("source, link to a source", src, "@link", read, UserTextRead::NoFault, -1, source, QString());
        add("source, dangling link", src, "@dangling", missing, UserTextRead::NoFault, -1, none, QString());

        add("HEX file", hex, hexBytes, read, UserTextRead::NoFault, -1, records, QString());
        add("HEX file, mark, LF, lower case, empty last line", hex,
            "\xEF\xBB\xBF:020000000528d1\n:00000001ff\n\n", read, UserTextRead::NoFault, -1,
            {":020000000528d1", ":00000001ff"}, QString());
        add("HEX file, DOS end mark", hex, hexBytes + "\x1A", read, UserTextRead::NoFault, -1, records, QString());
        add("HEX file, wrong checksum", hex, ":020000000528D2\r\n:00000001FF\r\n", refused, UserTextRead::NoRecord, 0,
            none, "Line 1 of the HEX file, \":020000000528D2\", check sum wrong: D2 where its bytes give D1.");
        add("HEX file, a changed data digit", hex, ":020000000538D1\r\n:00000001FF\r\n", refused,
            UserTextRead::NoRecord, 0, none, "Line 1 of the HEX file, \":020000000538D1\", check sum wrong: D1 where");
        add("HEX file, a byte past its count", hex, ":02000000052800D1\r\n:00000001FF\r\n", refused,
            UserTextRead::NoRecord, 0, none, "Line 1 of the HEX file, \":02000000052800D1\", length does not match");
        add("HEX file, cut short", hex, ":0200000005\r\n:00000001FF\r\n", refused, UserTextRead::NoRecord, 0, none,
            "Line 1 of the HEX file, \":0200000005\", length does not match its count");
        add("HEX file, a junk line", hex, "compiled ok\r\n" + hexBytes, refused, UserTextRead::NoRecord, 0, none,
            "Line 1 of the HEX file, \"compiled ok\", not a HEX record.");
        add("HEX file, not hex", hex, ":02000000052GD1\r\n:00000001FF\r\n", refused, UserTextRead::NoRecord, 0, none,
            "Line 1 of the HEX file, \":02000000052GD1\", not a hex letter at character 13.");
        add("HEX file, an empty line between", hex, ":020000000528D1\r\n\r\n:00000001FF\r\n", refused,
            UserTextRead::NoRecord, 1, none, "Line 2 of the HEX file, \"\", not a HEX record.");
        add("HEX file, a record after the end", hex, ":00000001FF\r\n:020000000528D1\r\n", refused,
            UserTextRead::NoRecord, 1, none, "Line 2 of the HEX file, \":020000000528D1\", comes after the end record of line 1.");
        add("HEX file, no end record", hex, ":020000000528D1\r\n", refused, UserTextRead::NoRecord, 1, none,
            "The HEX file ends after line 1: no end record");
        add("HEX file, empty", hex, QByteArray(), refused, UserTextRead::NoRecord, 0, none,
            "The HEX file ends after line 0: no end record");
        add("HEX file, NUL", hex, QByteArray(":0200\0\r\n", 8), refused, UserTextRead::NulByte, 0, none,
            "Line 1 of the HEX file, \":0200<00>\", holds a NUL byte");
        add("HEX file, a line of a log", hex, QByteArray(3000, 'x'), refused, UserTextRead::LongLine, 0, none,
            "Line 1 of the HEX file, \"xxx");
        add("HEX file, larger than any", hex, QByteArray(korvan::kMaxHexFileBytes + 1, '\n'), refused,
            UserTextRead::TooLarge, -1, none, "The file is 1048577 bytes long, which no HEX file is");
        add("HEX file, named pipe", hex, "@fifo", missing, UserTextRead::NoFault, -1, none, QString());
        add("HEX file, link", hex, "@link", read, UserTextRead::NoFault, -1, records, QString());
    }
    void sourcesAndHexFilesAtTheDoor()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, bytes);
        QFETCH(int, outcome);
        QFETCH(int, fault);
        QFETCH(int, line);
        QFETCH(QStringList, lines);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("file.in"));
        const QString target = dir.filePath(QStringLiteral("target.in"));
        const QByteArray good = kind == int(UserTextKind::Source) ? QByteArray("START: NOP\r\n\tJMP START\r\n\t.END\r\n")
                                                                  : QByteArray(":020000000528D1\r\n:00000001FF\r\n");
        std::unique_ptr<korvan::test::FifoInPlace> fifo;
        if (bytes == "@fifo") {
            fifo = std::make_unique<korvan::test::FifoInPlace>(path);
        } else if (bytes == "@folder") {
            QVERIFY(QDir().mkdir(path));
        } else if (bytes == "@link" || bytes == "@dangling") {
            if (bytes == "@link")
                QVERIFY(korvan::saveFileAtomic(target, good));
            QVERIFY(QFile::link(target, path));
        } else {
            QVERIFY(korvan::saveFileAtomic(path, bytes));
        }
        const bool special = bytes.startsWith('@');
        const QByteArray onDisk = bytes == "@link" ? good : bytes;

        QStringList readLines{"kept"};
        const UserTextRead r = korvan::readUserText(path, UserTextKind(kind), readLines);
        QByteArray readBytes("kept");
        const UserTextRead b = korvan::readUserTextBytes(path, UserTextKind(kind), readBytes);
        for (const UserTextRead* one : {&r, &b}) {
            QCOMPARE(int(one->outcome), outcome);
            QCOMPARE(int(one->fault), fault);
            if (outcome == UserTextRead::Refused) {
                QCOMPARE(one->line, line);
                QVERIFY2(one->error.startsWith(error), qPrintable(one->error));
                QVERIFY2(one->error.size() < 300, qPrintable(one->error.left(400)));
            }
        }
        if (outcome == UserTextRead::Read) {
            if (!lines.isEmpty())
                QCOMPARE(readLines, lines);
            QCOMPARE(readBytes, onDisk);
        } else {
            QCOMPARE(readLines, QStringList{"kept"});
            QCOMPARE(readBytes, QByteArray("kept"));
        }
        if (fifo)
            QVERIFY(!fifo->fired());
        if (!special)
            QCOMPARE(QFileInfo(path).size(), qint64(bytes.size()));
    }

    void excerpts_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("excerpt");
        QTest::newRow("short") << QStringLiteral("OPTION1 1 RC on") << QStringLiteral("OPTION1 1 RC on");
        QTest::newRow("cut") << QStringLiteral("a").repeated(61) << QStringLiteral("a").repeated(60) + QStringLiteral("...");
        QTest::newRow("control characters") << QStringLiteral("a\tb\x7F") << QStringLiteral("a<09>b<7F>");
        // A line held as its bytes is shown as the user reads it.
        QTest::newRow("UTF-8 bytes") << QString::fromLatin1("; 25\xC2\xB0" "C, 10\xC2\xB5s") << QStringLiteral("; 25°C, 10µs");
        QTest::newRow("Latin-1 bytes") << QString::fromLatin1("; 25\xB0" "C, 10\xB5s") << QStringLiteral("; 25°C, 10µs");
        QTest::newRow("cut by characters") << QString::fromLatin1(QByteArray("\xC3\xA9").repeated(61))
                                           << QStringLiteral("é").repeated(60) + QStringLiteral("...");
        QTest::newRow("a text already") << QStringLiteral("25°C, 20€") << QStringLiteral("25°C, 20€");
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
