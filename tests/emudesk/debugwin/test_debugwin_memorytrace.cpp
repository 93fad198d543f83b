// The memory and trace windows' tables without widgets: which rows the
// memory fill writes per chip type and with what, the mirrored areas, the
// trace fill's start step, blank steps and per-mode decoding, and the text
// of a saved trace byte for byte.
#include "emudesk/debugwin/memorywindow.h"
#include "emudesk/debugwin/tracewindow.h"

#include "support/scriptedprompter.h"
#include "shared/textfile.h"
#include "support/testinstall.h"
#include "support/testmain.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>

using namespace emudesk;
using korvan::ScriptedPrompter;

Q_DECLARE_METATYPE(emudesk::TraceMode)

namespace {

struct FakeGrid : MemoryGridView {
    bool visible = true;
    QList<bool> enabledChanges;
    void setGridVisible(bool v) override { visible = v; }
    void setGridEnabled(bool e) override { enabledChanges.append(e); }
    void focusColumn(int) override {}
};

const QStringList kByteFields = {"A0", "A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8", "A9", "A", "B", "C", "D", "E",
    "F"};

QString hex2(int v)
{
    return QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper();
}

// A byte of a pattern that differs between neighbouring entries and rows.
int patternByte(int entry)
{
    return (entry * 7 + entry / 256 + 3) & 0xFF;
}

std::vector<int> patternImage()
{
    std::vector<int> image(2048);
    for (int i = 0; i < 2048; ++i)
        image[std::size_t(i)] = patternByte(i);
    return image;
}

QString rowBytes(const GridTable& t, int row)
{
    QStringList out;
    for (const QString& f : kByteFields)
        out.append(t.value(row, f));
    return out.join(QLatin1Char(' '));
}

QString expectedBytes(const std::vector<int>& image, int firstEntry)
{
    QStringList out;
    for (int b = 0; b < 16; ++b)
        out.append(hex2(image[std::size_t(firstEntry + b)]));
    return out.join(QLatin1Char(' '));
}

} // namespace

class MemoryFillTest : public QObject {
    Q_OBJECT
private slots:
    // Which rows a fill writes, from which entries; every other row keeps
    // its cleared texts.
    void blocks_data()
    {
        QTest::addColumn<int>("chiptype");
        QTest::addColumn<QList<QList<int>>>("blocks");   // first entry, first row, rows
        QTest::newRow("type 10, three blocks") << 10 << QList<QList<int>>{{0, 0, 64}, {0x400, 288, 32}, {0x600, 544, 32}};
        QTest::newRow("type 14, 2048 bytes") << 14 << QList<QList<int>>{{0, 0, 128}};
        QTest::newRow("type 25") << 25 << QList<QList<int>>{{0, 0, 64}};
        QTest::newRow("type 26") << 26 << QList<QList<int>>{{0, 0, 64}};
        QTest::newRow("type 29") << 29 << QList<QList<int>>{{0, 0, 64}};
        QTest::newRow("type 8") << 8 << QList<QList<int>>{{0, 0, 48}};
        QTest::newRow("type 15 (512 bytes read)") << 15 << QList<QList<int>>{{0, 0, 48}};
    }
    void blocks()
    {
        QFETCH(int, chiptype);
        QFETCH(QList<QList<int>>, blocks);
        GridTable table(memoryTableLayout());
        FakeGrid view;
        std::vector<int> image = patternImage();
        refreshmemorywindow(table, view, image, chiptype);
        QHash<int, int> entryOfRow;
        for (const QList<int>& b : blocks)
            for (int j = 0; j < b[2]; ++j)
                entryOfRow.insert(b[1] + j, b[0] + 16 * j);
        const QString cleared = QStringList(16, QStringLiteral("0")).join(QLatin1Char(' '));
        for (int row = 0; row < table.rowCount(); ++row) {
            const QString want = entryOfRow.contains(row) ? expectedBytes(image, entryOfRow.value(row)) : cleared;
            QVERIFY2(rowBytes(table, row) == want, qPrintable(QStringLiteral("row %1: %2").arg(row).arg(rowBytes(table, row))));
            // ADDRESS is never written by the fill.
            QCOMPARE(table.value(row, QStringLiteral("ADDRESS")), QString::number(row, 16).toUpper() + QLatin1Char('0'));
        }
        // Each block disables the grid; the fill ends with it enabled.
        QCOMPARE(view.enabledChanges.size(), blocks.size() + 1);
        QCOMPARE(view.enabledChanges.last(), true);
        QCOMPARE(view.enabledChanges.count(false), blocks.size());
    }

    // Chip type 10: the row at 1200 shows entry 0x400 in A0.
    void secondBlockOfType10()
    {
        GridTable table(memoryTableLayout());
        FakeGrid view;
        std::vector<int> image(2048, 0);
        image[0x400] = 0x5C;
        image[0x7FF] = 0x0E;
        refreshmemorywindow(table, view, image, 10);
        QCOMPARE(table.value(288, QStringLiteral("ADDRESS")), QStringLiteral("1200"));
        QCOMPARE(table.value(288, QStringLiteral("A0")), QStringLiteral("5C"));
        QCOMPARE(table.value(575, QStringLiteral("ADDRESS")), QStringLiteral("23F0"));
        QCOMPARE(table.value(575, QStringLiteral("F")), QStringLiteral("0E"));
        QCOMPARE(table.value(576, QStringLiteral("F")), QStringLiteral("0"));
    }

    // The mirrored areas: copied inside the image before the rows are
    // written, and kept there for later readers.
    void mirroredAreas_data()
    {
        QTest::addColumn<int>("chiptype");
        QTest::addColumn<bool>("mirrorsLow");    // 0x70-0x7F to 0xF0, 0x170, 0x1F0
        QTest::addColumn<bool>("mirrorsHigh");   // 0x120-0x16F to 0x1A0-0x1EF
        QTest::newRow("72") << 72 << true << true;
        QTest::newRow("79") << 79 << true << true;
        QTest::newRow("73") << 73 << true << false;
        QTest::newRow("74") << 74 << true << false;
        QTest::newRow("75") << 75 << false << false;
    }
    void mirroredAreas()
    {
        QFETCH(int, chiptype);
        QFETCH(bool, mirrorsLow);
        QFETCH(bool, mirrorsHigh);
        GridTable table(memoryTableLayout());
        FakeGrid view;
        std::vector<int> image(2048, 0);
        image[0x75] = 0xA5;
        image[0x120] = 0x12;
        image[0x16F] = 0x6F;
        image[0x170] = 0x99;   // overwritten by the low mirror, read before by the high one
        refreshmemorywindow(table, view, image, chiptype);
        for (int row : {0x7, 0xF, 0x17, 0x1F}) {
            const QString want = row == 0x7 || mirrorsLow ? QStringLiteral("A5") : QStringLiteral("00");
            QCOMPARE(table.value(row, QStringLiteral("A5")), want);
        }
        QCOMPARE(image[0x1F5], mirrorsLow ? 0xA5 : 0);
        QCOMPARE(table.value(0x1A, QStringLiteral("A0")), mirrorsHigh ? QStringLiteral("12") : QStringLiteral("00"));
        QCOMPARE(table.value(0x1E, QStringLiteral("F")), mirrorsHigh ? QStringLiteral("6F") : QStringLiteral("00"));
        QCOMPARE(image[0x1EF], mirrorsHigh ? 0x6F : 0);
    }

    // A read of 256 bytes: the rows up to 2F0 show what the image held
    // before; the record that was current stays current.
    void shortReadShowsOldEntries()
    {
        GridTable table(memoryTableLayout());
        FakeGrid view;
        std::vector<int> image(2048, 0xAA);
        std::fill_n(image.begin(), 256, 0x05);
        table.moveTo(500);
        refreshmemorywindow(table, view, image, 8);
        QCOMPARE(table.recNo(), 500);
        QCOMPARE(table.value(15, QStringLiteral("F")), QStringLiteral("05"));
        QCOMPARE(table.value(16, QStringLiteral("A0")), QStringLiteral("AA"));
        QCOMPARE(table.value(47, QStringLiteral("F")), QStringLiteral("AA"));
        QCOMPARE(table.value(48, QStringLiteral("A0")), QStringLiteral("0"));
    }

    // An image shorter than the blocks (or holding a value that is no byte)
    // shows "--" there instead of reading past its end.
    void shortImage()
    {
        GridTable table(memoryTableLayout());
        FakeGrid view;
        std::vector<int> image(20, 0x31);
        image[3] = 300;
        refreshmemorywindow(table, view, image, 72);
        QCOMPARE(table.value(0, QStringLiteral("A2")), QStringLiteral("31"));
        QCOMPARE(table.value(0, QStringLiteral("A3")), QStringLiteral("--"));
        QCOMPARE(table.value(1, QStringLiteral("A3")), QStringLiteral("31"));
        QCOMPARE(table.value(1, QStringLiteral("A4")), QStringLiteral("--"));
        QCOMPARE(table.value(47, QStringLiteral("F")), QStringLiteral("--"));
    }

    // A refresh asked for on another thread: the copies reach the caller's
    // image at once, the rows are written on the window's thread.
    void refreshFromAnotherThread()
    {
        ScriptedPrompter prompter;
        FakeGrid view;
        MemoryWindow w(prompter, view);
        std::vector<int> image(2048, 0);
        image[0x7A] = 0x3C;
        QThread* worker = QThread::create([&] { w.refreshmemorywindow(image, 73); });
        worker->start();
        QVERIFY(worker->wait(korvan::test::kHangBoundMs));
        delete worker;
        QCOMPARE(image[0x17A], 0x3C);
        QVERIFY(korvan::test::waitUntil([&] { return w.memorytable().value(0x17, QStringLiteral("A")) == QLatin1String("3C"); }));
        QCOMPARE(w.memorytable().value(0x7, QStringLiteral("A")), QStringLiteral("3C"));
    }

    // The table file keeps the fill between runs of the program.
    void fillReachesTheFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("memorya.db"));
        std::vector<int> image = patternImage();
        {
            GridTable table(memoryTableLayout());
            FakeGrid view;
            QVERIFY(table.open(path));
            refreshmemorywindow(table, view, image, 14);
        }
        GridTable again(memoryTableLayout());
        QVERIFY(again.open(path));
        QCOMPARE(rowBytes(again, 127), expectedBytes(image, 127 * 16));
    }
};

namespace {

// A buffer in which every step's fields tell the step apart.
std::vector<int> stepBuffer(TraceMode mode)
{
    std::vector<int> b(8192, 0);
    for (int j = 0; j < 1024; ++j) {
        if (mode == TraceMode::Body8bit) {
            b[std::size_t(1024 + j)] = j & 0xFF;
            b[std::size_t(2048 + j)] = j >> 8;
        } else {
            b[std::size_t(5 * 1024 + j)] = j & 0xFF;
            b[std::size_t(6 * 1024 + j)] = j >> 8;
        }
        b[std::size_t(3 * 1024 + j)] = 0x11;
    }
    return b;
}

std::array<int, 16> debugBlock(int pointer, bool wrapped)
{
    std::array<int, 16> d{};
    d[14] = pointer & 0xFF;
    d[15] = (pointer >> 8) | 0xFC;   // only bits 0 and 1 count
    d[12] = wrapped ? 0x08 | 0x03 : 0x03;
    return d;
}

QString hex(int v)
{
    return QString::number(v, 16).toUpper();
}

} // namespace

class TraceFillTest : public QObject {
    Q_OBJECT
private slots:
    // Row 1 shows the start step; the rows go on step by step, wrapping.
    void startStep_data()
    {
        QTest::addColumn<TraceMode>("mode");
        QTest::addColumn<int>("pointer");
        QTest::addColumn<bool>("wrapped");
        QTest::addColumn<int>("option");
        QTest::addColumn<int>("start");
        QTest::newRow("4-bit, wrapped at 3FF, option 1") << TraceMode::FourBit << 1023 << true << 0 << 0;
        QTest::newRow("8-bit body, wrapped at 3FF") << TraceMode::Body8bit << 1023 << true << 0 << 1023;
        QTest::newRow("RISC, wrapped, option 2") << TraceMode::Risc8bit << 0x155 << true << 1 << 0x156;
        QTest::newRow("4-bit, wrapped, option 3") << TraceMode::FourBit << 0x155 << true << 2 << 0x155;
        QTest::newRow("8-bit body, wrapped, option 2") << TraceMode::Body8bit << 0x155 << true << 1 << 0x155;
        QTest::newRow("not wrapped") << TraceMode::FourBit << 0x3FF << false << 0 << 0;
    }
    void startStep()
    {
        QFETCH(TraceMode, mode);
        QFETCH(int, pointer);
        QFETCH(bool, wrapped);
        QFETCH(int, option);
        QFETCH(int, start);
        GridTable table(traceTableLayout());
        std::vector<int> buffer = stepBuffer(mode);
        filltracetable(table, buffer, debugBlock(pointer, wrapped), mode, option);
        for (int k : {0, 1, 1022, 1023}) {
            const int step = (start + k) % 1024;
            const bool blank = !wrapped && step >= pointer;
            QCOMPARE(table.value(k, QStringLiteral("ADDRESS")), blank ? QStringLiteral("0") : hex(step));
            QCOMPARE(table.value(k, QStringLiteral("NUMBER")), hex(k));
        }
    }

    // A trace that did not wrap at 100: rows 1 to 256 show steps 0 to 255,
    // the rest the blank values of the mode.
    void unreachedStepsBlank_data()
    {
        QTest::addColumn<TraceMode>("mode");
        QTest::addColumn<QString>("blank");   // ADDRESS DATA RWB IRQB
        QTest::newRow("8-bit body") << TraceMode::Body8bit << "0 0 1 1";
        QTest::newRow("4-bit") << TraceMode::FourBit << "0 0 0 0";
        QTest::newRow("RISC") << TraceMode::Risc8bit << "0 0 000 00";
    }
    void unreachedStepsBlank()
    {
        QFETCH(TraceMode, mode);
        QFETCH(QString, blank);
        GridTable table(traceTableLayout());
        std::vector<int> buffer = stepBuffer(mode);
        std::fill(buffer.begin(), buffer.begin() + 1024, 0xFF);   // flags of every step set
        filltracetable(table, buffer, debugBlock(0x100, false), mode, 0);
        auto fields = [&table](int row) {
            QStringList out;
            for (const char* f : {"ADDRESS", "DATA", "RWB", "IRQB"})
                out.append(table.value(row, QLatin1String(f)));
            return out.join(QLatin1Char(' '));
        };
        QCOMPARE(table.value(255, QStringLiteral("ADDRESS")), QStringLiteral("FF"));
        QCOMPARE(table.value(255, QStringLiteral("DATA")), QStringLiteral("11"));
        QCOMPARE(fields(256), blank);
        QCOMPARE(fields(1023), blank);
        // The buffer itself holds the blanks.
        QCOMPARE(buffer[0x100], 0x60);
        QCOMPARE(buffer[3 * 1024 + 0x3FF], 0);
    }

    // What one step's planes read as in each mode.
    void decoding_data()
    {
        QTest::addColumn<TraceMode>("mode");
        QTest::addColumn<QList<int>>("planes");   // planes 0 to 6 of the step
        QTest::addColumn<QString>("texts");       // ADDRESS DATA RWB IRQB NMIB EXTERNAL
        QTest::newRow("8-bit body, all flags") << TraceMode::Body8bit << QList<int>{0xE0, 0x34, 0x12, 0x05, 9, 9, 9}
                                              << "1234 5 1 1 1 0";
        QTest::newRow("8-bit body, RWB only") << TraceMode::Body8bit << QList<int>{0x5F, 0x00, 0x00, 0xFF, 9, 9, 9}
                                             << "0 FF 1 0 0 0";
        QTest::newRow("4-bit") << TraceMode::FourBit << QList<int>{0xFF, 0x34, 0xEA, 0x0F, 0x01, 0x80, 0xFF}
                               << "1F80 10F E34 A z z";
        QTest::newRow("4-bit, RAM address bits 8-9 only")
            << TraceMode::FourBit << QList<int>{0, 0x00, 0x03, 0, 0, 0x00, 0x20} << "0 0 300 0 z z";
        QTest::newRow("RISC, bit 8 of the RAM address")
            << TraceMode::Risc8bit << QList<int>{0x01, 0x05, 0x0A, 0x34, 0x12, 0xCD, 0x0B} << "BCD 1234 105 0A z z";
        QTest::newRow("RISC, low RAM address") << TraceMode::Risc8bit << QList<int>{0xFE, 0x05, 0xFF, 0, 0, 0, 0}
                                               << "0 0 005 FF z z";
    }
    void decoding()
    {
        QFETCH(TraceMode, mode);
        QFETCH(QList<int>, planes);
        QFETCH(QString, texts);
        GridTable table(traceTableLayout());
        table.moveTo(10);
        table.setFieldValue(QStringLiteral("NMIB"), QStringLiteral("z"));
        table.setFieldValue(QStringLiteral("EXTERNAL"), QStringLiteral("z"));
        table.setFieldValue(QStringLiteral("SYNC"), QStringLiteral("S"));
        table.post();
        table.moveTo(700);
        std::vector<int> buffer(8192, 0);
        for (int p = 0; p < 7; ++p)
            buffer[std::size_t(p * 1024 + 9)] = planes[p];
        filltracetable(table, buffer, debugBlock(0, true), mode, 2);
        QStringList got;
        for (const char* f : {"ADDRESS", "DATA", "RWB", "IRQB", "NMIB", "EXTERNAL"})
            got.append(table.value(9, QLatin1String(f)));
        QCOMPARE(got.join(QLatin1Char(' ')), texts);
        // NUMBER and the fields no mode writes keep their texts; the record
        // that was current stays current.
        QCOMPARE(table.value(9, QStringLiteral("NUMBER")), QStringLiteral("9"));
        QCOMPARE(table.value(9, QStringLiteral("SYNC")), QStringLiteral("S"));
        QCOMPARE(table.recNo(), 700);
    }

    // A buffer shorter than eight planes (a read that brought less) reads
    // zero where it has nothing.
    void shortBuffer()
    {
        GridTable table(traceTableLayout());
        std::vector<int> buffer(4096, 0x21);
        filltracetable(table, buffer, debugBlock(0, true), TraceMode::FourBit, 2);
        QCOMPARE(table.value(0, QStringLiteral("ADDRESS")), QStringLiteral("0"));
        QCOMPARE(table.value(0, QStringLiteral("DATA")), QStringLiteral("21"));
        std::vector<int> empty;
        filltracetable(table, empty, debugBlock(0x10, false), TraceMode::Body8bit, 0);
        QCOMPARE(table.value(0, QStringLiteral("RWB")), QStringLiteral("0"));
        QCOMPARE(table.value(0x10, QStringLiteral("RWB")), QStringLiteral("0"));
    }

    // The grid height a normal window gives the grid.
    void gridHeight_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("grid");
        QTest::newRow("low window keeps the grid") << 310 << 203;
        QTest::newRow("311") << 311 << 200;
        QTest::newRow("322") << 322 << 200;
        QTest::newRow("323") << 323 << 220;
        QTest::newRow("370") << 370 << 280;
        QTest::newRow("371") << 371 << 300;
        QTest::newRow("394") << 394 << 300;
        QTest::newRow("395") << 395 << 320;
        QTest::newRow("634") << 634 << 540;
        QTest::newRow("635") << 635 << 560;
        QTest::newRow("2000") << 2000 << 560;
    }
    void gridHeight()
    {
        QFETCH(int, window);
        QFETCH(int, grid);
        QCOMPARE(tracegridheight(window, 203), grid);
    }
};

namespace {

struct NoGrid : GridCommandView {
    bool visible = true;
    void setGridVisible(bool v) override { visible = v; }
    void focusColumn(int) override {}
};

// One saved row as the tool writes it, formed apart from its code: NUMBER
// and ADDRESS padded to five, DATA to two and three blanks, then RWB and
// IRQB (and NMIB) with their blanks.
QString savedRow(const GridTable& t, int row, bool body8)
{
    auto v = [&t, row](const char* f) { return t.value(row, QLatin1String(f)); };
    auto five = [](const QString& x) { return (x + QLatin1Char(' ')).leftJustified(5); };
    QString line = five(v("NUMBER")) + five(v("ADDRESS")) + v("DATA").leftJustified(2) + QStringLiteral("   ");
    if (body8)
        return line + v("RWB") + QStringLiteral("   ") + v("IRQB") + QStringLiteral("    ") + v("NMIB")
            + QStringLiteral("    ");
    return line + v("RWB") + QString(11, QLatin1Char(' ')) + v("IRQB") + QStringLiteral("   ");
}

} // namespace

class TraceSaveTest : public QObject {
    Q_OBJECT
private slots:
    // A known trace saved: header, rows, the header again after every 37th
    // row, CR LF line ends, the file replaced whole.
    void fileByteExact_data()
    {
        QTest::addColumn<TraceMode>("mode");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("row1");
        QTest::addColumn<QString>("row1023");
        QTest::newRow("8-bit body") << TraceMode::Body8bit << "NUM  ADDR DATA RWB IRQB NMIB"
                                    << "1    1    11   1   0    1    " << "3FF  3FF  11   0   0    0    ";
        QTest::newRow("4-bit") << TraceMode::FourBit << "NUM  ADDR DATA RAM_ADDRESS RAM_DATA"
                               << "1    1    11   0           0   " << "3FF  3FF  11   0           0   ";
        QTest::newRow("RISC") << TraceMode::Risc8bit << "NUM  ADDR DATA RAM_ADDRESS RAM_DATA"
                              << "1    1    11   100           00   " << "3FF  3FF  11   000           00   ";
    }
    void fileByteExact()
    {
        QFETCH(TraceMode, mode);
        QFETCH(QString, header);
        QFETCH(QString, row1);
        QFETCH(QString, row1023);
        korvan::test::TestInstall inst;
        ScriptedPrompter prompter;
        NoGrid view;
        TraceWindow w(prompter, view, [](int) { return true; });
        std::vector<int> buffer = stepBuffer(mode);
        buffer[1] = 0xC1;   // step 1: NMIB and RWB flags, RAM address bit 8
        w.filltracetable(buffer, debugBlock(0, true), mode, 2);
        const QString path = inst.path(QStringLiteral("saved.dat"));
        inst.write(QStringLiteral("saved.dat"), QByteArray(200000, 'x'));
        prompter.answerFile(path);
        QVERIFY(w.save(mode));

        QCOMPARE(prompter.records.size(), 1);
        QVERIFY(prompter.records[0].text.startsWith(inst.path(QStringLiteral("trace.dat")) + QLatin1Char('|')));
        const GridTable& t = w.tracetable();
        const bool body8 = mode == TraceMode::Body8bit;
        QStringList want{header};
        for (int row = 0; row < 1024; ++row) {
            want.append(savedRow(t, row, body8));
            if (row % 37 == 36)
                want.append(header);
        }
        QCOMPARE(want.size(), 1052);
        QByteArray bytes = want.join(QStringLiteral("\r\n")).toLatin1() + "\r\n";
        QCOMPARE(QFile(path).size(), qint64(bytes.size()));
        QCOMPARE(inst.read(QStringLiteral("saved.dat")), bytes);
        QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
        QCOMPARE(lines[0], header);
        QCOMPARE(lines[2], row1);
        QCOMPARE(lines[38], header);
        QCOMPARE(lines[39], savedRow(t, 37, body8));
        QCOMPARE(lines[1051], row1023);
        QCOMPARE(w.tracelistbox(), want);
        // The grid shown again, on the last row.
        QVERIFY(view.visible);
        QCOMPARE(w.tracetable().recNo(), 1024);
    }

    // After Clear a row of one-letter texts is 29 characters, the last four
    // of them blanks.
    void clearedRow()
    {
        ScriptedPrompter prompter;
        NoGrid view;
        TraceWindow w(prompter, view, [](int) { return true; });
        w.commands().clear();
        const QStringList lines = tracesavelines(w.tracetable(), TraceMode::Body8bit);
        QCOMPARE(lines[1], QStringLiteral("0    0    0    0   0    0    "));
        QCOMPARE(lines[1].size(), 29);
        QCOMPARE(lines[1052 - 1], QStringLiteral("3FF  3FF  0    0   0    0    "));
    }

    // A cancelled dialog writes nothing; the lines stay for the next Save.
    void cancelled()
    {
        korvan::test::TestInstall inst;
        ScriptedPrompter prompter;
        NoGrid view;
        TraceWindow w(prompter, view, [](int) { return true; });
        prompter.answerFile(QString());
        QVERIFY(!w.save(TraceMode::FourBit));
        QVERIFY(!QFile::exists(inst.path(QStringLiteral("trace.dat"))));
        QCOMPARE(w.tracelistbox().size(), 1052);
        QVERIFY(view.visible);
    }

    // A file that cannot be written is reported, nothing half-written.
    void unwritable()
    {
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        NoGrid view;
        TraceWindow w(prompter, view, [](int) { return true; });
        prompter.answerFile(dir.filePath(QStringLiteral("no/such/folder/trace.dat")));
        prompter.answerButton(korvan::Prompter::Ok);
        QVERIFY(!w.save(TraceMode::FourBit));
        QCOMPARE(prompter.count(QStringLiteral("box")), 1);
        QVERIFY(view.visible);
    }
};

KORVAN_TEST_MAIN(MemoryFillTest, TraceFillTest, TraceSaveTest)
#include "test_debugwin_memorytrace.moc"
