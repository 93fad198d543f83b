#pragma once
// The programmer's LCD and memory upload: what a read asks the running ICE
// board for (LCD RAM or data memory, by chip type and range), the image it
// leaves for the LCD graph, the pacing of the window's 10 ms timer, and the
// read thread `lcdupthread` with its starters.
//
// The read loop is PacedUpload's: the read thread writes the upload's model
// (the list lines, the rich edit's text, the memory grid, the bar, the
// choice group's state) and the window redraws from it on the
// user-interface thread.
#include "rigdesk/transfer/pacedupload.h"

#include "chip/lcdgraph/lcdramimage.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <functional>
#include <memory>

namespace rigdesk {

namespace uploadtexts {
inline const QString leaveLcdCaption = QStringLiteral("confirm for leaving LCD ");
inline QString noLcdToRead(const QString& command, int chiptype)
{
    return QStringLiteral("%1: this chip (type %2) has no LCD RAM to read; nothing was sent.\n"
                          " choose \"memory data with/without lcd data\" to read its memory")
        .arg(command)
        .arg(chiptype);
}
} // namespace uploadtexts

// One read: frame fields, bytes used and where they go.
struct UploadReadEntry {
    quint8 op = 0x60;       // 0x60 LCD RAM, 0x50 data memory
    int address = 0;        // board address (frame bytes 2 and 3)
    int count = 16;         // frame byte 4
    int fifth = 0;          // frame byte 5
    int used = 16;          // reply bytes stored and listed
    int imageaddress = 0;   // image entry and list address of the first byte

    int lines() const { return used / 16; }
    // "70 ", "700 ", "00 ", "1200 ".
    QString firstline() const;
};

// dataselect: 0 LCD data, 1 memory data; range: the memory range index
// (chip types 10 and 14 only). A chip type without LCD RAM to read has an
// LCD entry that uses no bytes.
UploadReadEntry uploadreadentry(int chiptype, int dataselect, int range);
// The 6-byte frame: op, address low, address high, count, fifth byte, 0x31.
QByteArray uploadreadpacket(const UploadReadEntry& entry);
// The copies inside the reply of chip types 72, 79 (and 73, 74) before use.
void patchuploadreply(int chiptype, QByteArray& reply);
// The memory ranges "Upload LCD " offers in the "range select" group for
// an LCD chip type (10 and 14); empty when the type keeps the items the
// group has.
QStringList memoryranges(int lcdchiptype);
// The memory view grid's labels: rows 1 to 48 ("00" ... "2F0"), columns 1
// to 16 ("00" ... "0F").
QString gridrowlabel(int row);
QString gridcolumnlabel(int column);
// A grid cell's text for a byte.
QString uploadgridcell(int byte, int bodytype, bool cpu8bit);
// A grid cell's text for a byte that did not come.
QString gridmissingcell(int bodytype, bool cpu8bit);
// The text of every data cell when the window opens: "FF" for an 8-bit body
// or CPU, else "F".
QString gridblankcell(int bodytype, bool cpu8bit);

// What the window shows, written by the read thread and the commands.
// `lcdreadeditbox`, `lcdreadedit`, `lcdupprogress`, the control in front and
// the page "Run Once" made active are PacedShown's.
struct UploadShown : PacedShown {
    static constexpr int kGridRows = 48;
    static constexpr int kGridColumns = 16;
    int listchanges = 0;     // items added, deleted or replaced since the start
    std::array<std::array<QString, kGridColumns>, kGridRows> grid; // data cells [row - 1][column - 1]
    bool groupenabled = true;
};

// The upload's state and commands (`Tpmainlcd`'s logic).
class LcdUpload : public PacedUpload {
    Q_OBJECT
public:
    // runstop / continuousstop: `lcdrunstop`, `lcdcontinuousstop` (the
    // stop bytes of the two upload classes).
    LcdUpload(BoardLink& link, TransferFlags& flags, std::atomic<quint8>& runstop,
        std::atomic<quint8>& continuousstop, korvan::Prompter& prompter, QObject* parent = nullptr);
    ~LcdUpload() override;

    // The selected chip, set by the opener before the user reads.
    struct Chip {
        int chiptype = 0;
        int bodytype = 0;
        bool cpu8bit = false;
    };
    void setChip(const Chip& chip) { m_chip = chip; }
    Chip chip() const { return m_chip; }
    // The choice group's index and enabled state, the range index.
    void setDataselect(int index);
    int dataselect() const { return m_dataselect.load(); }
    void setGroupEnabled(bool enabled);
    void setRange(int index) { m_range = index; }
    // The opener resets every data cell.
    void resetGrid();

    // Hook: the LCD graph's show and Run.
    std::function<void()> graphrun;

    // `timergo`'s tick (10 ms, UI thread): the pacing of the passes and
    // the list.
    void timergoTimer();
    quint32 lcdlistpace() const { return m_listpace.load(); }
    quint32 lcdpasspace() const { return m_passpace.load(); }
    void setLcddisplayspeed(int speed) { m_displayspeed = speed; }
    int lcddisplayspeed() const { return m_displayspeed.load(); }

    // `lcdramimage` of the programmer: entry a = the last byte read from LCD
    // RAM or memory address a. The read thread writes it, the LCD graph
    // draws it.
    emudesk::LcdRamImage& lcdramimage() { return m_image; }
    UploadShown shown() const;

protected:
    std::unique_ptr<Passes> beginread() override;
    QString nothingtoread(const QString& command) const override;
    void starting() override;
    PacedShown& pacedshown() override { return m_shown; }

private:
    class Pass;
    template <typename F> void edit(F f)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            f(m_shown);
        }
        post();
    }

    Chip m_chip;
    std::atomic<int> m_dataselect{0};
    std::atomic<int> m_range{0};
    emudesk::LcdRamImage m_image{emudesk::LcdRamImage::kProgrammerSize};
    UploadShown m_shown;
};

} // namespace rigdesk
