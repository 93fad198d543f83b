/*
 * Fills the data memory table from a memory image. The copies inside the image come first, because
 * the rows are then read from it, block by block, as hex text. The window object runs this fill at
 * once on its own thread, or queues it there with an image of its own.
 */
#include "emudesk/debugwin/memorywindow.h"

#include "shared/hextext.h"

#include <QThread>

namespace emudesk {

namespace {

// Built once on first use. With ADDRESS dropped, index b is the column of byte b in a row.
const QStringList& byteFields()
{
    static const QStringList fields = [] {
        QStringList f = memoryTableLayout().fieldNames();
        f.removeFirst();   // ADDRESS
        return f;
    }();
    return fields;
}

// Both ends are checked for each entry, so an image that ends inside a range still gets the part
// that fits.
void copyEntries(std::vector<int>& image, int from, int to, int count)
{
    const int size = int(image.size());
    for (int i = 0; i < count; ++i)
        if (from + i < size && to + i < size)
            image[std::size_t(to + i)] = image[std::size_t(from + i)];
}

} // namespace

// The row can't be worked out from the entry: for type 10, entry 0x400 starts at row 288, not at
// 0x400 / 16 = 64, so each block names both.
QList<MemoryBlock> memorywindowblocks(int chiptype)
{
    switch (chiptype) {
    case 10:
        return {{0x000, 0, 64}, {0x400, 288, 32}, {0x600, 544, 32}};
    case 14:
        return {{0x000, 0, 128}};
    case 25:
    case 26:
    case 29:
        return {{0x000, 0, 64}};
    default:
        return {{0x000, 0, 48}};
    }
}

void copymemoryimage(std::vector<int>& memoryimage, int chiptype)
{
    if (chiptype == 72 || chiptype == 79 || chiptype == 73 || chiptype == 74) {
        for (int to : {0xF0, 0x170, 0x1F0})
            copyEntries(memoryimage, 0x70, to, 16);
    }
    // This range ends at 0x1EF, just below the 0x1F0 copy above, and its source ends at 0x16F,
    // just below the 0x170 copy. No copy overwrites another's source or target, so running them
    // twice changes nothing more.
    if (chiptype == 72 || chiptype == 79)
        copyEntries(memoryimage, 0x120, 0x1A0, 0x50);
}

QString memorybytetext(const std::vector<int>& memoryimage, int entry)
{
    if (entry < 0 || entry >= int(memoryimage.size()))
        return QStringLiteral("--");
    const int v = memoryimage[std::size_t(entry)];
    return v >= 0 && v <= 0xFF ? korvan::inttohex2(v) : QStringLiteral("--");
}

void refreshmemorywindow(GridTable& table, MemoryGridView& view, std::vector<int>& memoryimage, int chiptype)
{
    const int kept = table.recNo();
    copymemoryimage(memoryimage, chiptype);
    const QStringList& fields = byteFields();
    FillTransaction transaction(table);
    for (const MemoryBlock& block : memorywindowblocks(chiptype)) {
        view.setGridEnabled(false);
        for (int j = 0; j < block.rows; ++j) {
            const int row = block.firstRow + j;
            if (row >= table.rowCount())
                break;
            // Records count from 1, rows from 0.
            table.moveTo(row + 1);
            table.edit();
            // In type 10's second block, j = 2 gives base 0x420, written to row 290.
            const int base = block.firstEntry + 16 * j;
            for (int b = 0; b < 16; ++b)
                table.setFieldValue(fields.at(b), memorybytetext(memoryimage, base + b));
            table.post();
        }
    }
    // Enabled once after the last block; the grid stays disabled between blocks.
    view.setGridEnabled(true);
    table.moveTo(kept);
}

MemoryWindow::MemoryWindow(korvan::Prompter& prompter, MemoryGridView& grid, QObject* parent)
    : QObject(parent)
    , m_table(memoryTableLayout(), this)
    , m_view(grid)
    , m_commands(m_table, prompter, grid, memoryGridCommands())
{
}

bool MemoryWindow::openTable(const QString& path, QString* error)
{
    return m_table.open(path, error);
}

void MemoryWindow::refreshmemorywindow(std::vector<int>& memoryimage, int chiptype)
{
    if (QThread::currentThread() == thread()) {
        emudesk::refreshmemorywindow(m_table, m_view, memoryimage, chiptype);
        return;
    }
    // The copies are made before the lambda takes its image, so the caller's vector is complete on
    // return and the queued fill no longer depends on it.
    copymemoryimage(memoryimage, chiptype);
    QMetaObject::invokeMethod(
        this,
        [this, image = memoryimage, chiptype]() mutable {
            emudesk::refreshmemorywindow(m_table, m_view, image, chiptype);
        },
        Qt::QueuedConnection);
}

} // namespace emudesk
