/*
 * Decodes the raw planes of a circular buffer of 1024 steps into short texts and writes them to
 * the grid's table, one row for each step. The debug block gives a pointer and a wrap bit. Without
 * a wrap, the steps from the pointer on are blanked in the caller's buffer before a row is read
 * from it; after one, reading begins at the pointer or one past it and goes round the end. A save
 * takes its lines from the table's texts, not from the buffer, so it writes what the table holds
 * at that moment. TraceWindow joins these free functions to its table, grid view and prompter.
 */
#include "emudesk/debugwin/tracewindow.h"

#include "shared/hextext.h"
#include "shared/installfolder.h"
#include "shared/prompter.h"
#include "shared/textfile.h"

#include <QThread>

namespace emudesk {

namespace {

constexpr int kSteps = 1024;
// Rows between two repeats of the header in a saved trace.
constexpr int kRowsPerHeader = 37;

// Entry j of plane p; 0 outside the buffer (a short read leaves no planes).
int plane(const std::vector<int>& buffer, int p, int j)
{
    // The planes lie one after another, so entry 5 of plane 2 is at 2 * 1024 + 5 = 2053. The bound
    // check covers the whole buffer only: a j of 1024 or more would land in the next plane.
    const std::size_t k = std::size_t(p * kSteps + j);
    return k < buffer.size() ? (buffer[k] & 0xFF) : 0;
}

void setPlane(std::vector<int>& buffer, int p, int j, int value)
{
    const std::size_t k = std::size_t(p * kSteps + j);
    if (k < buffer.size())
        buffer[k] = value;
}

QString hex(int value)
{
    return korvan::inttohex(value);
}

QString bit(int value, int mask)
{
    return (value & mask) ? QStringLiteral("1") : QStringLiteral("0");
}

// v, one blank, then blanks up to five characters in all.
QString numberColumn(const QString& v)
{
    // "12" becomes "12" and three blanks. leftJustified does not cut, so a text of five characters
    // or more keeps its full length and its one blank.
    return (v + QLatin1Char(' ')).leftJustified(5, QLatin1Char(' '));
}

QString dataColumn(const QString& v)
{
    // Texts of one and of two characters both fill five places; longer ones push the rest of the
    // line to the right.
    return v + QLatin1Char(' ') + (v.size() == 1 ? QStringLiteral(" ") : QString()) + QStringLiteral("  ");
}

} // namespace

TracePosition traceposition(const std::array<int, 16>& debug)
{
    TracePosition p;
    // Two high bits over eight low ones keep the pointer within 0 to 1023. Entries 0x02 and 0x10
    // give 2 * 256 + 16 = 528.
    p.pointer = (debug[15] & 3) * 256 + (debug[14] & 0xFF);
    p.wrapped = (debug[12] & 8) != 0;
    return p;
}

int tracestart(const TracePosition& position, TraceMode mode, int traceoption)
{
    // Without a wrap the buffer was filled from step 0, so step 0 is the oldest.
    if (!position.wrapped)
        return 0;
    int start = position.pointer;
    if (mode != TraceMode::Body8bit && (traceoption == 0 || traceoption == 1))
        start = position.pointer + 1;
    // Pointer 1023 plus one is 1024, which is step 0 again.
    return start == kSteps ? 0 : start;
}

void blanktracesteps(std::vector<int>& tracebuffer, int pointer, TraceMode mode)
{
    const int lastPlane = mode == TraceMode::Body8bit ? 3 : 6;
    for (int j = std::max(0, pointer); j < kSteps; ++j) {
        // In the 8-bit body 0x60 reads back as RWB 1, IRQB 1 and NMIB 0. In the RISC mode its bit
        // 0 is clear, so the RAM address reads as 0.
        setPlane(tracebuffer, 0, j, 0x60);
        for (int p = 1; p <= lastPlane; ++p)
            setPlane(tracebuffer, p, j, 0);
    }
}

QList<QPair<QString, QString>> tracestepfields(const std::vector<int>& b, int j, TraceMode mode)
{
    QList<QPair<QString, QString>> out;
    auto add = [&out](const char* field, const QString& text) { out.append({QLatin1String(field), text}); };
    if (mode == TraceMode::Body8bit) {
        const int flags = plane(b, 0, j);
        add("ADDRESS", hex(plane(b, 2, j) * 256 + plane(b, 1, j)));
        add("DATA", hex(plane(b, 3, j)));
        add("RWB", bit(flags, 0x40));
        add("IRQB", bit(flags, 0x20));
        add("NMIB", bit(flags, 0x80));
        add("EXTERNAL", QStringLiteral("0"));
        return out;
    }
    const int p2 = plane(b, 2, j);
    if (mode == TraceMode::FourBit) {
        // Plane 2 holds address bits 8-9 in its bits 0-1 and address bits 10-11 in its bits 6-7;
        // the shift by 4 brings the latter down to bits 2-3. With p2 = 0x95 and plane 1 = 0x25
        // this is (1 + 8) * 256 + 0x25 = 0x925.
        add("RWB", hex(plane(b, 1, j) + ((p2 & 3) + ((p2 & 0xC0) >> 4)) * 256));
        // The four bits between the two address parts are the data: 0x95 gives 0x14 >> 2 = 5.
        add("IRQB", hex((p2 & 0x3C) >> 2));
    } else {
        // Bit 0 of plane 0 is the RAM address's bit 8.
        add("RWB", korvan::inttohex3((plane(b, 0, j) & 1) * 256 + plane(b, 1, j)));
        add("IRQB", korvan::inttohex2(p2));
    }
    // Five bits of plane 6 over plane 5 make a 13-bit address, 0x1FFF at most.
    add("ADDRESS", hex((plane(b, 6, j) & 0x1F) * 256 + plane(b, 5, j)));
    add("DATA", hex(plane(b, 4, j) * 256 + plane(b, 3, j)));
    return out;
}

void filltracetable(GridTable& table, std::vector<int>& tracebuffer, const std::array<int, 16>& debugstateblock,
    TraceMode mode, int traceoption)
{
    const int kept = table.recNo();
    const TracePosition position = traceposition(debugstateblock);
    // This changes the caller's buffer and has to come before the loop, or entries from the
    // pointer on would be shown as steps of this run.
    if (!position.wrapped)
        blanktracesteps(tracebuffer, position.pointer, mode);
    const int start = tracestart(position, mode, traceoption);
    // Lives to the end of the function, so the row writes and the move back to the kept record all
    // fall within it.
    FillTransaction transaction(table);
    // A table with fewer than 1024 rows takes just the first steps from the start on.
    const int rows = std::min(kSteps, table.rowCount());
    for (int k = 0; k < rows; ++k) {
        table.moveTo(k + 1);
        table.edit();
        // Record numbers start at 1 and steps at 0. The modulo carries the reading round the end:
        // with start 1000, k = 24 reads step 0.
        for (const auto& [field, text] : tracestepfields(tracebuffer, (start + k) % kSteps, mode))
            table.setFieldValue(field, text);
        table.post();
    }
    table.moveTo(kept);
}

QString traceheader(TraceMode mode)
{
    return mode == TraceMode::Body8bit ? QStringLiteral("NUM  ADDR DATA RWB IRQB NMIB")
                                       : QStringLiteral("NUM  ADDR DATA RAM_ADDRESS RAM_DATA");
}

QStringList tracesavelines(const GridTable& table, TraceMode mode)
{
    const QString header = traceheader(mode);
    QStringList lines{header};
    const int rows = table.rowCount();
    for (int row = 0; row < rows; ++row) {
        auto v = [&table, row](const char* field) { return table.value(row, QLatin1String(field)); };
        QString line = numberColumn(v("NUMBER")) + numberColumn(v("ADDRESS")) + dataColumn(v("DATA"));
        if (mode == TraceMode::Body8bit)
            line += v("RWB") + QStringLiteral("   ") + v("IRQB") + QStringLiteral("    ") + v("NMIB")
                + QStringLiteral("    ");
        else
            line += v("RWB") + QString(11, QLatin1Char(' ')) + v("IRQB") + QStringLiteral("   ");
        lines.append(line);
        // Counting from row + 1 puts the repeats after rows 37, 74 and so on up to 999: 27 of them
        // in 1024 rows, 1052 lines with the first header.
        if ((row + 1) % kRowsPerHeader == 0)
            lines.append(header);
    }
    return lines;
}

int tracegridheight(int windowHeight, int current)
{
    if (windowHeight <= 310)
        return current;
    // Integer division makes the height jump by 20 for each 12 of window height: 335 gives 200 +
    // 24 / 12 * 20 = 240, and 370 gives 280.
    if (windowHeight <= 370)
        return 200 + (windowHeight - 311) / 12 * 20;
    if (windowHeight <= 394)
        return 300;
    if (windowHeight >= 635)
        return 560;
    // Here the jumps come every 20: 395 gives 320 and 634 gives 540, so the fixed 560 from 635 on
    // continues the series.
    return 320 + (windowHeight - 395) / 20 * 20;
}

TraceWindow::TraceWindow(korvan::Prompter& prompter, GridCommandView& grid,
    std::function<bool(int column)> columnVisible, QObject* parent)
    : QObject(parent)
    , m_prompter(prompter)
    , m_table(traceTableLayout(), this)
    , m_view(grid)
    , m_commands(m_table, prompter, grid, [&columnVisible] {
        // The lambda runs at once, while the constructor's parameter still exists, so capturing it
        // by reference and moving from it is sound. m_commands is built on m_table and must stay
        // declared after it in the class.
        GridCommandConfig c = traceGridCommands();
        c.columnVisible = std::move(columnVisible);
        return c;
    }())
{
}

bool TraceWindow::openTable(const QString& path, QString* error)
{
    return m_table.open(path, error);
}

void TraceWindow::filltracetable(std::vector<int>& tracebuffer, const std::array<int, 16>& debugstateblock,
    TraceMode mode, int traceoption)
{
    // The namespace must be written out: the plain name would find this member function and not
    // the free one.
    emudesk::filltracetable(m_table, tracebuffer, debugstateblock, mode, traceoption);
}

bool TraceWindow::save(TraceMode mode)
{
    // Built before the dialog, so the list holds the new lines even when the user cancels.
    m_tracelistbox = tracesavelines(m_table, mode);
    // Hidden while the table moves to its last row and the dialog is open. There is no return
    // before the grid is shown again below; a new early exit would have to restore it too.
    m_view.setGridVisible(false);
    m_table.last();
    const korvan::ChosenPath path = m_prompter.chooseSaveFile(QString(),
        korvan::installPath(QStringLiteral("trace.dat")), QStringLiteral("ROM Files(*.rom);;All Files(*.*);;OTP Files(*.otp)"));
    bool saved = false;
    if (!path.isEmpty()) {
        QString error;
        saved = korvan::writeTextLines(path, m_tracelistbox, &error);
        if (!saved)
            korvan::prompts::saveFailed(m_prompter, error);
    }
    m_view.setGridVisible(true);
    return saved;
}

} // namespace emudesk
