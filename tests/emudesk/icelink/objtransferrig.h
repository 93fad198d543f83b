/*
 * Builds what the tests of the object transfer need to run without any window. A test puts object
 * lines into the view with object(), Host answers the transfer's questions from that view and from
 * its own plain fields, and whatever the transfer's threads post lands back in the view. The
 * threads run on their own, so a test starts a command, waits with idle() and then reads dump(),
 * otp() or the board's frames. The members of Rig refer to one another, so their order of
 * declaration matters.
 */
#pragma once
// The OBJ transfers' rig headless: the simulated board in this process, the
// run control with its flags, a view that applies the posted window changes
// to a model of the controls, and the window's host; time is a ManualClock
// (the settle delay passes as fast as the waiting thread sleeps) unless a
// test gives a clock of its own.
#include "emudesk/icelink/objdownload.h"

#include "support/heldrunflags.h"
#include "support/boardports.h"
#include "support/manualclock.h"
#include "support/programclock.h"
#include "support/recordingiceerrorsink.h"
#include "support/scriptedprompter.h"
#include "support/testinstall.h"
#include "tools/boardsim/boardmodel.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <chrono>
#include <mutex>
#include <optional>
#include <thread>

namespace objtest {

using namespace emudesk;
using emudesk::test::HeldRunFlags;
using boardsim::BoardMode;
using boardsim::BoardModel;
using korvan::ScriptedPrompter;

// The blanks only make the text readable: "0A FF" gives the two bytes 0A and FF.
inline QByteArray hexBytes(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Applies the posted window changes to a model of the controls, so the
// commands read back what the threads wrote, as they do from the windows.
class ModelView : public IceView {
public:
    void post(const UiChanges& changes) override
    {
        // One lock covers the whole batch, so a reader on another thread sees a posted batch
        // entirely or not at all.
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const UiChange& c : changes) {
            m_all.append(c);
            // A change for a window itself has an empty control, which gives the key "window.";
            // visible() with its default argument builds the same key.
            const QString key = c.window + QLatin1Char('.') + c.control;
            switch (c.kind) {
            case UiChange::Lines:
                m_lines[key] = c.lines;
                break;
            case UiChange::AppendLines:
                // An unknown key starts as an empty list, so appending works without a Lines
                // change before it.
                m_lines[key] += c.lines;
                break;
            case UiChange::Text:
                m_text[key] = c.text;
                break;
            case UiChange::Value:
                m_value[key] = c.value;
                break;
            case UiChange::Enabled:
                m_enabled[key] = c.flag;
                break;
            case UiChange::Visible:
                m_visible[key] = c.flag;
                break;
            // Other kinds of change reach no model table, but they are kept in m_all and can be
            // checked through all().
            default:
                break;
            }
        }
    }
    using IceView::post;

    QStringList lines(const QString& w, const QString& c) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lines.value(w + QLatin1Char('.') + c);
    }
    // It goes through post(), so lines a test sets itself also show up in all().
    void setLines(const QString& w, const QString& c, const QStringList& l) { post(UiChange::setLines(w, c, l)); }
    QString text(const QString& w, const QString& c) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_text.value(w + QLatin1Char('.') + c);
    }
    int value(const QString& w, const QString& c) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // -1 tells that the control has taken no value yet, which keeps it apart from a bar set to
        // 0.
        return m_value.value(w + QLatin1Char('.') + c, -1);
    }
    std::optional<bool> enabled(const QString& w, const QString& c) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const QString key = w + QLatin1Char('.') + c;
        // An empty result means that nothing was posted since the last clearLog(), which is
        // different from a posted false.
        if (!m_enabled.contains(key))
            return std::nullopt;
        return m_enabled.value(key);
    }
    std::optional<bool> visible(const QString& w, const QString& c = QString()) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const QString key = w + QLatin1Char('.') + c;
        if (!m_visible.contains(key))
            return std::nullopt;
        return m_visible.value(key);
    }
    // The values a control took, in order.
    QList<int> values(const QString& w, const QString& c) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        QList<int> out;
        // Read from the log and not from m_value, so after clearLog() this list starts empty while
        // value() still gives the last value.
        for (const UiChange& u : m_all)
            if (u.kind == UiChange::Value && u.window == w && u.control == c)
                out.append(u.value);
        return out;
    }
    UiChanges all() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_all;
    }
    // Forgets the log and the enabled and visible states, but keeps lines, texts and values: the
    // commands read those back as window contents, and a test may clear the log between two steps.
    void clearLog()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_all.clear();
        m_enabled.clear();
        m_visible.clear();
    }

private:
    mutable std::mutex m_mutex;
    UiChanges m_all;
    QHash<QString, QStringList> m_lines;
    QHash<QString, QString> m_text;
    QHash<QString, int> m_value;
    QHash<QString, bool> m_enabled;
    QHash<QString, bool> m_visible;
};

// Holds the view by reference, so the view must outlive it.
class Host : public ObjTransferHost {
public:
    explicit Host(ModelView& view) : m_view(view) {}
    ChipFacts prepare() override { return chip; }
    std::optional<QString> chipkey(const QString& key) override
    {
        if (!keys.contains(key))
            return std::nullopt;
        return keys.value(key);
    }
    QStringList objdownloadwritebox() override
    {
        return m_view.lines(icewin::pobjdownloadform, objctl::objdownloadwritebox);
    }
    QStringList objuploadreadbox() override { return m_view.lines(icewin::pobjdownloadform, objctl::objuploadreadbox); }
    QStringList otpdownloadwritebox() override
    {
        return m_view.lines(objwin::pemudesk8bitforotp, otpctl::otpdownloadwritebox);
    }
    QStringList iceversionwrite() override { return versionwrite; }
    // Handed out by reference: what is written through it stays in otptemp for the test to read.
    QStringList& otptemplistbox() override { return otptemp; }
    int assembleanddownload() override { return aad.load(); }
    void setassembleanddownload(int value) override { aad = value; }
    // Runs the function at once on the calling thread, so no event loop is needed and its effects
    // are there when the call returns.
    void runonui(std::function<void()> fn) override { fn(); }
    QString currentfolder() override { return folder; }

    ChipFacts chip;
    QHash<QString, QString> keys;
    QStringList versionwrite = {objtexts::defaultVersionRecord, QStringLiteral(":00000001FF")};
    QStringList otptemp;
    std::atomic<int> aad{0};
    QString folder;

private:
    ModelView& m_view;
};

// A clock whose time never moves: the settle delay never ends by itself.
class FrozenClock : public korvan::Clock {
public:
    qint64 nowMs() const override { return 0; }
    // A real short sleep, so a waiting thread lets others run although the time stands still.
    void sleepMs(int) override { std::this_thread::sleep_for(std::chrono::microseconds(100)); }
};

// The installation folder's CAD information file of the test chip: line 3
// carries the OTP start address at characters 10 to 13.
inline const QString kCadFile = QStringLiteral("ki02cad.txt");

struct Rig {
    // A clock passed in stays the caller's and must outlive the rig.
    explicit Rig(BoardMode mode = BoardMode::Download, korvan::Clock* clockOverride = nullptr)
        : boards(mode), board(boards.shared(1)), rc(clockOverride ? *clockOverride : clock, flags.view(), view, errors),
          host(view), transfer(rc, VersionFlags{checked8, checked4}, host, prompter)
    {
        host.chip.chiptype = 8;
        host.keys = {{QStringLiteral("emulatorpath"), QStringLiteral("c:\\Program Files\\KORVAN ICE\\IR\\KI02\\")},
            {QStringLiteral("cadfile"), kCadFile}, {QStringLiteral("subbody"), QStringLiteral("false")},
            {QStringLiteral("motherrom"), QStringLiteral("0000")}, {QStringLiteral("iceswversion"), QStringLiteral("00FF")}};
        host.folder = inst.home();
        QDir(inst.home()).mkpath(QStringLiteral("IR/KI02"));
        // The CAD file is the test's own (cad()); the demo's copy goes.
        QFile::remove(inst.path(QStringLiteral("IR/KI02/") + kCadFile));
    }
    // The threads use the view, the host and the transfer, so they must be stopped before those
    // members are destroyed.
    ~Rig() { rc.shutdown(); }

    void cad(const QString& base)
    {
        inst.write(QStringLiteral("IR/KI02/") + kCadFile,
            QByteArrayLiteral("ki02 cad information\r\nROM 4K\r\nOTPSTART=") + base.toLatin1() + "\r\nEND\r\n");
    }
    void object(const QStringList& lines) { view.setLines(icewin::pobjdownloadform, objctl::objdownloadwritebox, lines); }
    // False means that a thread was still running when the time bound passed.
    bool idle() { return rc.workers().waitidle(korvan::test::kHangBoundMs); }
    QStringList dump() const { return view.lines(icewin::pobjdownloadform, objctl::objuploadreadbox); }
    QStringList otp() const { return view.lines(objwin::pemudesk8bitforotp, otpctl::otpdownloadwritebox); }
    int framesStarting(quint8 op) const
    {
        // The cast to quint8 matters where char is signed: without it a first byte of 80 or above
        // would be negative and match no op.
        int n = 0;
        for (const QByteArray& f : board->frames())
            n += quint8(f.at(0)) == op ? 1 : 0;
        return n;
    }

    // Members are built in this order and destroyed in reverse: the clock, flags, view and errors
    // must stand before rc, and rc, the host and the prompter before the transfer that uses them.
    korvan::test::TestInstall inst;
    korvan::test::ProgramClock clock;
    boardsim::InProcessBoards boards;
    std::shared_ptr<BoardModel> board;
    RecordingIceErrorSink errors;
    ModelView view;
    HeldRunFlags flags{HeldRunFlags::Start{.assembleok = 1}};
    RunControl rc;
    std::atomic<int> checked8{0}, checked4{0};
    Host host;
    ScriptedPrompter prompter;
    ObjTransfer transfer;
};

} // namespace objtest
