#pragma once
// The PIR serial-ID writer station of the kq01 (`Tpkq01idwriter`'s logic):
// the two 64-bit first IDs with their rolling flags, the lock byte and the
// code checksum written into the ID image (image 1 of the RAM test), the
// writer run that writes the status and ID images into the board's RAM and
// then polls the RAM for the burning state, the present IDs and the IC
// counter until STOP, the clear run that resets the IC counter, and the
// loading of the object and option files with the checksum.
//
// All RAM traffic goes through the RAM test (ramtest.h). The two runs are
// steps on the user-interface thread, moved on by the station's timer: each
// step starts a RAM thread or waits for one (on its stop flag), so the
// port, the prompts and the controls are touched from one thread only.
#include "rigdesk/state/shellcontext.h"
#include "rigdesk/transfer/ramtest.h"

#include "shared/clock.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QTimer;

namespace rigdesk {

class DownloadView;
class TransferController;

namespace idwritertexts {
inline const QString notSixteen = QStringLiteral("error found\n please have 16 hex character \n");
inline const QString notHex =
    QStringLiteral("There exists some ascii not the number from 0 to F,please enter again");
inline const QString notHexCaption = QStringLiteral("number from 0 to F ");
inline const QString firstHandshake =
    QStringLiteral("switch to otp mode or set the power on,handshake error in first handshake");
inline const QString busy = QStringLiteral(
    "IC burning state is in busy,please wait the end of busy,and enter new code or clear IC counter status");
inline const QString checksumDiffers =
    QStringLiteral("check sum from download and upload is different,please check the board");
inline const QString lockDiffers =
    QStringLiteral("lock value from download and upload is different,please check the board");
inline const QString body4NotFound = QStringLiteral("body4 file not found");
inline const QString notConnected = QStringLiteral(" not connected");
// The ID image must hold the records the station rewrites.
inline const QString imageTooShort = QStringLiteral(
    "The ID image (ramwritedatawithoutclear) must start with five records:\n lines 1 and 2 with 8 data bytes,"
    " lines 3 to 5 with 1.\n please confirm.\n");
inline const QString imageCaption = QStringLiteral("ram write file error");
} // namespace idwritertexts

// ---- the pure parts -------------------------------------------------------------------

enum class [[nodiscard]] IdCheck { Ok, Length, Letter };
// An ID: exactly 16 hex letters of either case.
IdCheck checkid(const QString& id);
// The ID with bit 7 of its first byte (letters 1-2) set or cleared, in
// upper case; the other letters as they are. Unchanged when letters 1-2 are
// not hex.
QString rollid(const QString& id, bool rolling);
// The ID image has room for what the station rewrites.
[[nodiscard]] bool idimagefits(const QStringList& image);
// Lines 0 and 1 of the ID image from two IDs of 16 upper-case letters: the
// low bytes of words w3..w0 of ID 1 then of ID 2 in line 0, their high
// bytes in line 1. The rolling flags then set bit 7 of each ID's first byte
// in line 1 and in the IDs themselves.
void writeids(QStringList& image, QString& id1, QString& id2, bool rolling1, bool rolling2);
// Line 2's first data byte: the lock byte.
void writelock(QStringList& image, bool lock);
// The code checksum: the words of the 4-bit object's lines after the first
// (word k at characters 8 + 6k to 11 + 6k), and the option sum: the 8 bytes
// from character 10 of the mask option text's line 1; both modulo 65536.
struct IdChecksum {
    int code = 0;
    int option = 0;
    int total() const { return (code + option) & 0xFFFF; }
};
IdChecksum idchecksum(const QStringList& bit4writebox, const QStringList& maskwriteedit);
// The code checksum's high byte into line 4, its low byte into line 3.
void writechecksum(QStringList& image, int code);
// "hhhh hhhh hhhh hhhh" from the RAM bytes: the high/low pairs from
// highbase + 3 / lowbase + 3 down to highbase / lowbase; "XX" for a byte
// that did not arrive.
QString presentid(const RamTest& ram, int lowbase, int highbase);
// The IC counter "%05d" of RAM 0xA3 x 256 + 0xA4.
QString iccounter(const RamTest& ram);

// What the station's controls show.
struct IdWriterShown {
    enum class Colour { Lime, Red, White };
    QString firstid1 = QStringLiteral("8000000000000000");
    QString firstid2 = QStringLiteral("8000000000000000");
    QString presentid1 = QStringLiteral("0000 0000 0000 0000");
    QString presentid2 = QStringLiteral("0000 0000 0000 0000");
    bool enable1 = true;
    bool enable2 = true;
    bool lock = true;
    QString iccountertext = QStringLiteral("00000");
    QString idoktext = QStringLiteral("not connected");
    Colour idokcolour = Colour::Lime;
    // ENTER and Clear.
    bool buttonsEnabled = true;
    // The two first-ID edits, both rolling boxes, "lock protect", "open obj"
    // and the one-command download item.
    bool inputsEnabled = true;
    QString filenametext = QStringLiteral("t");
    QString checksumtext = QStringLiteral("checksum:");
};

class IdWriter : public QObject {
    Q_OBJECT
public:
    static constexpr int kPauseMs = 600;

    IdWriter(ShellContext& context, TransferController& controller, DownloadView& download, RamTest& ram,
        QObject* parent = nullptr);
    ~IdWriter() override;

    // The clock of the two pauses of a poll.
    void setClock(korvan::Clock& clock) { m_clock = &clock; }

    // The "Rom To OPT And OBJ" window: an option file into its option list
    // (the path as given; false when it could not be read), and its
    // "Option To Item Option".
    std::function<bool(const QString&)> loadoptionlist;
    std::function<void()> optiontoitemoption;

    // Station state.
    int lockvalue = 1;
    int lockvalueinforce = 1;
    int checksumhigh = 0;
    int checksumlow = 0;
    quint8 statusdatapending = 1;
    quint8 statusdatawritten = 0;
    quint8 idwriterstop = 1;
    quint8 idwritergoon = 0;
    quint8 cleargoon = 0;
    quint8 clearlinkfailed = 0;

    // The first-ID edits as the user typed them.
    void setfirstid(int which, const QString& text);

    // The end of the RAM test window's first show: the object file B and
    // the option file O named by the chip's keys.
    void initialload(const QString& body, const QString& option);
    // The handlers.
    void enterbuttonClick();
    void enable1checkboxClick(bool checked);
    void enable2checkboxClick(bool checked);
    void lockcheckboxClick(bool checked);
    void clearbuttonClick();
    void kq01idwriterstopbuttonClick();
    void kq01idwritermenuopenobjClick();
    void downloadobjmaskoptionandotpexeClick();
    // The window closes.
    void FormClose();
    // The one-key sequence that the download item started has ended.
    void sequenceended();

    // A writer or clear run is under way.
    [[nodiscard]] bool running() const { return m_step != Step::Idle; }
    // No command holds the board's port: ENTER, Clear and the download
    // item may start.
    [[nodiscard]] bool portfree() const;
    [[nodiscard]] bool polling() const;
    const IdWriterShown& shown() const { return m_shown; }

    // One step of the runs (the station's timer calls it).
    void tick();

signals:
    void changed();

private:
    enum class Step {
        Idle,
        FirstContact,   // the status write or the first read
        IdWrite,        // the ID image write
        PollRead,       // a poll's read
        PollPause1,
        PollPause2,
        ClearRead,
        ClearWrite,
    };
    [[nodiscard]] bool checkedid(const QString& id);
    // The RAM start a step makes on its first tick (again on the next while
    // the last RAM thread is still ending): a board not in OTP mode is
    // reported and the run's link-failed flag set (the port is closed
    // then). True while the start is made or still to be made: the step
    // waits.
    [[nodiscard]] bool starting(bool write, int mode, bool clearerrorsfirst, RamTest::Start* result = nullptr);
    void setIdImage(const QStringList& image);
    void checksum();
    [[nodiscard]] bool loadbody(const QString& path);
    [[nodiscard]] bool loadoption(const QString& path);
    void startpoll();
    void pollcompare();
    void polldisplay();
    // The run's start: the port's turn taken, or the press told and
    // nothing started.
    [[nodiscard]] bool takerun(const QString& command, const QString& again);
    void endwriter();
    void endclear();
    void go(Step step);
    void notify() { emit changed(); }

    ShellContext& m_ctx;
    TransferController& m_controller;
    DownloadView& m_download;
    RamTest& m_ram;
    korvan::Clock* m_clock;
    QTimer* m_timer;
    Step m_step = Step::Idle;
    bool m_starting = false;   // the step's RAM start is still to be made (the port was busy)
    bool m_closed = false;     // the station closed under a run: the run ends at the next step
    // The run's turn on the board's port, from ENTER or Clear to the run's
    // end: no other command starts on the port between its transfers.
    korvan::link::LineHold m_turn;
    RamRun m_run;
    qint64 m_pauseStart = 0;
    IdWriterShown m_shown;
};

} // namespace rigdesk
