#include "rigdesk/transfer/idwriter.h"

#include "rigdesk/state/chipkeys.h"
#include "rigdesk/transfer/downloadview.h"
#include "rigdesk/transfer/transfercontroller.h"
#include "rigdesk/transfer/transfertexts.h"

#include "shared/hextext.h"
#include "shared/installfolder.h"
#include "shared/outputname.h"
#include "shared/prompter.h"
#include "shared/selectiontree.h"
#include "shared/textfile.h"

#include <QFileInfo>
#include <QTimer>

namespace rigdesk {

namespace {

constexpr int kTickMs = 5;
constexpr int kDataAt = 9;  // index of data byte 0 in a record line (1-based character 10)

// The byte of two hex letters at index i; -1 when they are not hex.
int byteAt(const QString& text, int i)
{
    return korvan::checkedHexValue(text, i, 2);
}

QString replacedAt(const QString& text, int index, const QString& with)
{
    QString out = text;
    out.replace(index, with.size(), with);
    return out;
}

constexpr int kLines = 5;
constexpr int kIdLineLength = kDataAt + 16;
constexpr int kByteLineLength = kDataAt + 2;

// RAM addresses the polls read.
constexpr int kLock = 0xA0;
constexpr int kState = 0xA5;
constexpr int kChecksumLow = 0xA7;
constexpr int kChecksumHigh = 0xB7;

} // namespace

IdCheck checkid(const QString& id)
{
    if (id.size() != 16)
        return IdCheck::Length;
    for (QChar c : id)
        if (korvan::hexDigitValue(c) < 0)
            return IdCheck::Letter;
    return IdCheck::Ok;
}

QString rollid(const QString& id, bool rolling)
{
    const int b = byteAt(id, 0);
    if (b < 0)
        return id;
    return replacedAt(id, 0, korvan::inttohex2(rolling ? (b | 0x80) : (b & 0x7F)));
}

bool idimagefits(const QStringList& image)
{
    if (image.size() < kLines)
        return false;
    for (int l = 0; l < kLines; ++l)
        if (image[l].size() < (l < 2 ? kIdLineLength : kByteLineLength))
            return false;
    return true;
}

void writeids(QStringList& image, QString& id1, QString& id2, bool rolling1, bool rolling2)
{
    QString l0 = image.value(0);
    QString l1 = image.value(1);
    // Word k = letters 4k+1 .. 4k+4; its high byte goes to characters
    // 16 - 2k and 17 - 2k of line 1 (ID 2: 24 - 2k, 25 - 2k), its low byte
    // to the same characters of line 0.
    for (int k = 0; k < 4; ++k) {
        const int at1 = 15 - 2 * k;
        const int at2 = 23 - 2 * k;
        l1 = replacedAt(l1, at1, id1.mid(4 * k, 2));
        l1 = replacedAt(l1, at2, id2.mid(4 * k, 2));
        l0 = replacedAt(l0, at1, id1.mid(4 * k + 2, 2));
        l0 = replacedAt(l0, at2, id2.mid(4 * k + 2, 2));
    }
    // The rolling flags: bit 7 of each ID's first byte.
    const QString first1 = rollid(l1.mid(15, 2), rolling1);
    const QString first2 = rollid(l1.mid(23, 2), rolling2);
    l1 = replacedAt(l1, 15, first1);
    l1 = replacedAt(l1, 23, first2);
    id1 = replacedAt(id1, 0, first1);
    id2 = replacedAt(id2, 0, first2);
    if (image.size() > 1) {
        image[0] = l0;
        image[1] = l1;
    }
}

void writelock(QStringList& image, bool lock)
{
    if (image.size() > 2 && image[2].size() >= kByteLineLength)
        image[2] = replacedAt(image[2], kDataAt, lock ? QStringLiteral("01") : QStringLiteral("00"));
}

IdChecksum idchecksum(const QStringList& bit4writebox, const QStringList& maskwriteedit)
{
    IdChecksum sum;
    const QString options = maskwriteedit.value(1);
    for (int i = 0; i < 8; ++i) {
        const int b = byteAt(options, kDataAt + 2 * i);
        if (b >= 0)
            sum.option += b;
    }
    sum.option &= 0xFFFF;
    for (int l = 1; l < bit4writebox.size(); ++l) {
        const QString& line = bit4writebox[l];
        for (int k = 0; k < 8; ++k) {
            const int hi = byteAt(line, 7 + 6 * k);
            const int lo = byteAt(line, 9 + 6 * k);
            if (hi >= 0 && lo >= 0)
                sum.code += hi * 256 + lo;
        }
    }
    sum.code &= 0xFFFF;
    return sum;
}

void writechecksum(QStringList& image, int code)
{
    const QString t = korvan::inttohex4(code & 0xFFFF);
    if (image.size() > 4 && image[4].size() >= kByteLineLength)
        image[4] = replacedAt(image[4], kDataAt, t.left(2));
    if (image.size() > 3 && image[3].size() >= kByteLineLength)
        image[3] = replacedAt(image[3], kDataAt, t.mid(2, 2));
}

QString presentid(const RamTest& ram, int lowbase, int highbase)
{
    const auto hex = [](int b) { return b < 0 ? QStringLiteral("XX") : korvan::inttohex2(b); };
    QStringList groups;
    for (int i = 3; i >= 0; --i)
        groups.append(hex(ram.ramimage(highbase + i)) + hex(ram.ramimage(lowbase + i)));
    return groups.join(QLatin1Char(' '));
}

QString iccounter(const RamTest& ram)
{
    const int high = ram.ramimage(0xA3);
    const int low = ram.ramimage(0xA4);
    if (high < 0 || low < 0)
        return QStringLiteral("XXXXX");
    return QStringLiteral("%1").arg(high * 256 + low, 5, 10, QLatin1Char('0'));
}

// ---- IdWriter ------------------------------------------------------------------------

IdWriter::IdWriter(
    ShellContext& context, TransferController& controller, DownloadView& download, RamTest& ram, QObject* parent)
    : QObject(parent), m_ctx(context), m_controller(controller), m_download(download), m_ram(ram),
      m_clock(&controller.link().clock()), m_timer(new QTimer(this))
{
    m_timer->setInterval(kTickMs);
    connect(m_timer, &QTimer::timeout, this, &IdWriter::tick);
}

IdWriter::~IdWriter() = default;

bool IdWriter::portfree() const
{
    return !m_controller.link().line().held();
}

bool IdWriter::polling() const
{
    return m_step == Step::PollRead || m_step == Step::PollPause1 || m_step == Step::PollPause2;
}

void IdWriter::setfirstid(int which, const QString& text)
{
    (which == 1 ? m_shown.firstid1 : m_shown.firstid2) = text;
}

void IdWriter::setIdImage(const QStringList& image)
{
    m_ram.setImage(1, image);
}

bool IdWriter::checkedid(const QString& id)
{
    korvan::Prompter& p = m_ctx.state.prompter;
    switch (checkid(id)) {
    case IdCheck::Ok:
        return true;
    case IdCheck::Length:
        p.showMessage(idwritertexts::notSixteen);
        return false;
    case IdCheck::Letter:
        p.messageBox(korvan::Prompter::NoIcon, idwritertexts::notHexCaption, idwritertexts::notHex,
            korvan::Prompter::Ok);
        return false;
    }
    return false;
}

void IdWriter::enable1checkboxClick(bool checked)
{
    m_shown.enable1 = checked;
    m_shown.firstid1 = rollid(m_shown.firstid1, checked);
    notify();
}

void IdWriter::enable2checkboxClick(bool checked)
{
    m_shown.enable2 = checked;
    m_shown.firstid2 = rollid(m_shown.firstid2, checked);
    notify();
}

void IdWriter::lockcheckboxClick(bool checked)
{
    m_shown.lock = checked;
    QStringList image = m_ram.image(1);
    writelock(image, checked);
    setIdImage(image);
    lockvalue = checked ? 1 : 0;
    notify();
}

void IdWriter::checksum()
{
    const IdChecksum sum =
        idchecksum(m_download.lines(QStringLiteral("bit4writebox")), m_download.lines(QStringLiteral("maskwriteedit")));
    const QString t = korvan::inttohex4(sum.code);
    checksumhigh = t.left(2).toInt(nullptr, 16);
    checksumlow = t.mid(2, 2).toInt(nullptr, 16);
    QStringList image = m_ram.image(1);
    writechecksum(image, sum.code);
    setIdImage(image);
    m_shown.checksumtext = QStringLiteral("checksum: ") + korvan::inttohex4(sum.total());
    notify();
}

bool IdWriter::loadbody(const QString& path)
{
    // path (known to exist) as the download window's 4-bit body, taken as
    // every body is: read whole and checked against the program ROM; one
    // that is not whole is refused (told) and leaves no body.
    RigdeskState& s = m_ctx.state;
    if (m_ctx.windows.takebody(path, true) == BodyTake::Refused) {
        m_ctx.windows.setDownloadCaption(s.downloadcaption);
        return false;
    }
    m_ctx.windows.setDownloadCaption(s.downloadcaption + korvan::shownPath(path));
    return true;
}

bool IdWriter::loadoption(const QString& path)
{
    const QString local = korvan::localPath(path);
    if (!QFileInfo(local).isFile()) {
        korvan::prompts::fileNotFound(m_ctx.state.prompter, path);
        return false;
    }
    return !loadoptionlist || loadoptionlist(local);
}

void IdWriter::initialload(const QString& body, const QString& option)
{
    RigdeskState& s = m_ctx.state;
    m_shown.filenametext = korvan::shownPath(body);
    notify();
    if (!QFileInfo(korvan::localPath(body)).isFile()) {
        korvan::prompts::fileNotFound(s.prompter, body);
        return;
    }
    reloadselectedfilekeys(s);
    if (!loadbody(body))
        return;
    korvan::writeKey(s.selectedchipnode, QStringLiteral("body4load"), body);
    (void)saveSelectionTree(s, // a failed save is told; the loaded files stay shown
        QStringLiteral("The body is loaded, but the chip's keys do not name it."));
    if (!loadoption(option))
        return;
    if (optiontoitemoption)
        optiontoitemoption();
    checksum();
}

void IdWriter::kq01idwritermenuopenobjClick()
{
    RigdeskState& s = m_ctx.state;
    const QString body =
        s.prompter.openFileName(QString(), chipdialogfolder(s.selectedchipnode), QStringLiteral("OBJ Files(*.obj);;All Files(*.*)"));
    if (body.isEmpty())
        return;
    if (!QFileInfo(korvan::localPath(body)).isFile()) {
        m_ctx.windows.setDownloadCaption(s.downloadcaption + idwritertexts::body4NotFound);
        korvan::prompts::fileNotFound(s.prompter, body);
        return;
    }
    const QString option = korvan::outputPath(body, u".opt");
    if (!loadoption(option))
        return;
    reloadselectedfilekeys(s);
    if (!loadbody(body))
        return;
    m_shown.filenametext = korvan::shownPath(body);
    notify();
    korvan::writeKey(s.selectedchipnode, QStringLiteral("body4load"), body);
    korvan::writeKey(s.selectedchipnode, QStringLiteral("body4loadforpiridwriter"), body);
    korvan::writeKey(s.selectedchipnode, QStringLiteral("optionloadforpiridwriter"), option);
    (void)saveSelectionTree(s, // a failed save is told; the loaded files stay shown
        QStringLiteral("The body and option files are loaded, but the chip's keys do not name them."));
    if (optiontoitemoption)
        optiontoitemoption();
    checksum();
}

void IdWriter::downloadobjmaskoptionandotpexeClick()
{
    RigdeskState& s = m_ctx.state;
    // The chain of the 4-bit body and the OTP writer program; the mask
    // download's version message is shown, since no one-key button runs it.
    s.step2chain = 1;
    m_ctx.windows.maindownload();
    m_ctx.windows.downloadmask();
    if (s.maskdownloadrefused) {
        s.maskdownloadrefused = 0;
        return;
    }
    m_shown.buttonsEnabled = false;
    notify();
    m_ctx.windows.startMaskOptionFastKeyThread();
}

void IdWriter::sequenceended()
{
    m_shown.buttonsEnabled = true;
    notify();
}

void IdWriter::kq01idwriterstopbuttonClick()
{
    idwriterstop = 1;
}

void IdWriter::FormClose()
{
    m_ctx.select.idwriterbuttonEnabled = true;
    m_ctx.windows.selectWindowChanged();
    m_ram.memoryupthreadstop = 1;
    m_ram.memorywritethreadstop = 1;
    idwriterstop = 1;
    // The run ends with the station: no further step starts a RAM
    // transfer, and once the one under way has stopped the run's end
    // unlocks the menus.
    if (running()) {
        m_closed = true;
        m_starting = false;
        tick();
    }
}

bool IdWriter::starting(bool write, int mode, bool clearerrorsfirst, RamTest::Start* result)
{
    if (!m_starting)
        return false;
    // The run holds the port and the menus from its start to its end: its
    // transfers share its turn, and neither lock the menus nor give them
    // back between its steps.
    const RamTest::Start r = write ? m_ram.startramwrite(mode, QThread::HighPriority, clearerrorsfirst, &m_run)
                                   : m_ram.startramread(QThread::HighPriority, false, &m_run);
    // The last RAM thread is still ending: try again on the next tick.
    if (r == RamTest::Start::Busy)
        return true;
    m_starting = false;
    const bool clearing = m_step == Step::ClearRead || m_step == Step::ClearWrite;
    if (r == RamTest::Start::WrongMode) {
        // (The start has closed the port.)
        if (clearing)
            clearlinkfailed = 1;
        else
            m_ram.ramlinkfailed = 1;
        m_ram.reporterror(idwritertexts::firstHandshake);
    } else if (r == RamTest::Start::LinkFailed || r == RamTest::Start::PortInUse) {
        // The port did not open, and the link has said so once: the run
        // ends rather than trying again at every poll.
        if (clearing)
            clearlinkfailed = 1;
        else
            m_ram.ramlinkfailed = 1;
    }
    if (result)
        *result = r;
    return true;
}

void IdWriter::go(Step step)
{
    m_step = step;
    if (step == Step::Idle)
        m_timer->stop();
    else if (!m_timer->isActive())
        m_timer->start();
}

bool IdWriter::takerun(const QString& command, const QString& again)
{
    BoardLink& link = m_controller.link();
    m_turn = link.line().take(ramtexts::station);
    if (!m_turn) {
        m_ctx.state.prompter.showMessage(transfertexts::portInUse(command, link.line().holder()));
        return false;
    }
    m_run.turn = &m_turn;
    m_run.again = again;
    return true;
}

void IdWriter::enterbuttonClick()
{
    if (running())
        return;
    if (!checkedid(m_shown.firstid1) || !checkedid(m_shown.firstid2))
        return;
    QStringList image = m_ram.image(1);
    if (!idimagefits(image)) {
        m_ctx.state.prompter.messageBox(korvan::Prompter::Warning, idwritertexts::imageCaption,
            idwritertexts::imageTooShort, korvan::Prompter::Ok);
        return;
    }
    // One command at a time on the board's port: the run holds it to its
    // end.
    if (!takerun(QStringLiteral("ENTER"), ramtexts::pressEnterAgain))
        return;
    m_shown.firstid1 = m_shown.firstid1.toUpper();
    m_shown.firstid2 = m_shown.firstid2.toUpper();
    writeids(image, m_shown.firstid1, m_shown.firstid2, m_shown.enable1, m_shown.enable2);
    setIdImage(image);
    m_shown.buttonsEnabled = false;
    m_shown.inputsEnabled = false;
    notify();
    lockvalueinforce = lockvalue;

    // The writer run; its end gives the menus back.
    m_controller.locktransfermenus();
    idwritergoon = 1;
    m_ram.ramlinkfailed = 0;
    m_ram.clearerrors();
    for (int bar = 0; bar < 4; ++bar)
        m_ram.setProgress(bar, 5);
    m_starting = true;
    go(Step::FirstContact);
    tick();
}

void IdWriter::clearbuttonClick()
{
    if (running())
        return;
    if (!takerun(QStringLiteral("Clear"), ramtexts::pressClearAgain))
        return;
    m_shown.buttonsEnabled = false;
    notify();
    // The clear run; its end gives the menus back.
    m_controller.locktransfermenus();
    cleargoon = 1;
    clearlinkfailed = 0;
    m_ram.ramlinkfailed = 0;
    m_ram.clearerrors();
    for (int bar = 0; bar < 4; ++bar)
        m_ram.setProgress(bar, 5);
    m_starting = true;
    go(Step::ClearRead);
    tick();
}

void IdWriter::startpoll()
{
    if (m_ram.ramlinkfailed.load() != 0 || idwriterstop != 0) {
        endwriter();
        return;
    }
    m_ram.clearerrors();
    m_ram.setProgress(0, 5);
    m_starting = true;
    go(Step::PollRead);
    tick();
}

void IdWriter::pollcompare()
{
    m_ram.clearerrors();
    if (m_ram.ramimage(kChecksumHigh) != checksumhigh || m_ram.ramimage(kChecksumLow) != checksumlow) {
        m_ram.reporterror(idwritertexts::checksumDiffers);
        m_ram.ramlinkfailed = 1;
    }
    m_ram.clearerrors();
    if (m_ram.ramimage(kLock) != lockvalueinforce) {
        m_ram.reporterror(idwritertexts::lockDiffers);
        m_ram.ramlinkfailed = 1;
    }
}

void IdWriter::polldisplay()
{
    using C = IdWriterShown::Colour;
    switch (m_ram.ramimage(kState)) {
    case 0:
        m_shown.idokcolour = C::Lime;
        m_shown.idoktext = QStringLiteral(" pass");
        break;
    case 1:
        m_shown.idokcolour = C::Red;
        m_shown.idoktext = QStringLiteral(" busy");
        break;
    case 2:
        m_shown.idokcolour = C::Red;
        m_shown.idoktext = QStringLiteral(" fail");
        break;
    case 3:
        m_shown.idokcolour = C::Red;
        m_shown.idoktext = QStringLiteral("blank fail");
        break;
    default:
        break;
    }
    m_shown.presentid1 = presentid(m_ram, 0x68, 0x88);
    m_shown.presentid2 = presentid(m_ram, 0x6C, 0x8C);
    m_shown.iccountertext = iccounter(m_ram);
    notify();
}

void IdWriter::endwriter()
{
    go(Step::Idle);
    // The port closed and free before the menus come back.
    m_turn.giveback();
    m_controller.unlocktransfermenus();
    m_shown.idoktext = idwritertexts::notConnected;
    m_shown.idokcolour = IdWriterShown::Colour::White;
    m_shown.buttonsEnabled = true;
    m_shown.inputsEnabled = true;
    notify();
}

void IdWriter::endclear()
{
    go(Step::Idle);
    m_turn.giveback();
    m_controller.unlocktransfermenus();
    m_shown.buttonsEnabled = true;
    notify();
}

void IdWriter::tick()
{
    const bool writing = m_ram.memorywritethreadstop.load() == 0;
    const bool reading = m_ram.memoryupthreadstop.load() == 0;
    if (m_closed && m_step != Step::Idle) {
        // Closing set the stop flags, which also read as "not running": the
        // run ends only once the transfer's thread has itself ended (its end
        // steps close the port), so the menus it unlocks find the port free.
        if (writing || reading || !m_ram.idle())
            return;
        m_closed = false;
        if (m_step == Step::ClearRead || m_step == Step::ClearWrite)
            return endclear();
        return endwriter();
    }
    switch (m_step) {
    case Step::Idle:
        return;

    case Step::FirstContact: {
        // The status image on the first run after start-up, else a read.
        const bool status = statusdatapending == 1;
        RamTest::Start r = RamTest::Start::Busy;
        if (starting(status, 3, status, &r)) {
            // The write ran: it will not be sent again.
            if (status && r == RamTest::Start::Started)
                statusdatawritten = 1;
            return;
        }
        if ((writing && statusdatapending == 1) || reading)
            return;
        if (m_ram.ramlinkfailed.load() == 1)
            return endwriter();
        if (statusdatapending == 1 && statusdatawritten == 1) {
            statusdatapending = 0;
            statusdatawritten = 0;
        } else if (m_ram.ramimage(kState) == 1) {
            m_ram.reporterror(idwritertexts::busy);
            idwritergoon = 0;
        }
        if (idwritergoon != 1)
            return endwriter();
        m_ram.clearerrors();
        m_starting = true;
        go(Step::IdWrite);
        return tick();
    }

    case Step::IdWrite:
        if (starting(true, 1, false) || writing)
            return;
        if (m_ram.ramlinkfailed.load() == 1)
            return endwriter();
        // From here STOP ends the polling.
        idwriterstop = 0;
        return startpoll();

    case Step::PollRead:
        if (starting(false, 0, false) || reading)
            return;
        // A read that did not go through (the port lost, no answer, a
        // Stop) has told why; the run ends with it, before its stale
        // bytes are compared or shown.
        if (m_ram.ramlinkfailed.load() != 0)
            return endwriter();
        pollcompare();
        m_pauseStart = m_clock->nowMs();
        go(Step::PollPause1);
        return;

    case Step::PollPause1:
        if (m_clock->nowMs() - m_pauseStart < kPauseMs)
            return;
        polldisplay();
        m_pauseStart = m_clock->nowMs();
        go(Step::PollPause2);
        return;

    case Step::PollPause2:
        if (m_clock->nowMs() - m_pauseStart < kPauseMs)
            return;
        return startpoll();

    case Step::ClearRead:
        if (starting(false, 0, false) || reading)
            return;
        if (clearlinkfailed == 0 && m_ram.ramlinkfailed.load() == 0) {
            if (m_ram.ramimage(kState) != 0) {
                m_ram.reporterror(idwritertexts::busy);
                cleargoon = 0;
            }
            if (cleargoon == 1) {
                m_ram.clearerrors();
                m_starting = true;
                go(Step::ClearWrite);
                return tick();
            }
        }
        return endclear();

    case Step::ClearWrite: {
        RamTest::Start r = RamTest::Start::Busy;
        if (starting(true, 2, false, &r)) {
            // The counter reads 0 once the clear image is on its way.
            if (r == RamTest::Start::Started) {
                m_shown.iccountertext = QStringLiteral("00000");
                notify();
            }
            return;
        }
        if (writing)
            return;
        return endclear();
    }
    }
}

} // namespace rigdesk
