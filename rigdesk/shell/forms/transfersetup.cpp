/*
 * Prepares the download window and the LCD upload window for the selected chip, and gives the
 * body-code checks their access to the windows. Both openings read the chip's keys from the
 * selection tree, store them in the shared state, and then set up sheets, captions and contents
 * from them. The download opening also loads the chip's files and passes its body through the
 * checks. The remaining methods are small readers and setters that keep control names and window
 * layout out of the checks. Both openings share one flag in the state, so the transfer menus are
 * locked only on the first of them and unlocked at the end of each.
 */
#include "rigdesk/shell/forms/transfersetup.h"

#include "rigdesk/shell/downloadsetup.h"
#include "rigdesk/shell/forms/conversionwindows.h"
#include "rigdesk/state/forms/radiogroup.h"
#include "rigdesk/shell/forms/rigdeskapp.h"
#include "rigdesk/shell/forms/shellwindows.h"
#include "rigdesk/builders/maskoptionhook.h"
#include "rigdesk/transfer/forms/tpdownloadtop.h"
#include "rigdesk/transfer/forms/transferwindows.h"
#include "rigdesk/transfer/transfercontroller.h"

#include "shared/forms/windowfit.h"
#include "shared/installfolder.h"
#include "shared/prompter.h"
#include "shared/selectiontree.h"
#include "shared/textfile.h"

#include <QAction>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>

namespace rigdesk {

// The checks object receives this object while it is still being built, so its constructor may
// keep the reference but must not call back through it. It takes the state from the parameter,
// which does not depend on m_app being set yet.
TransferSetup::TransferSetup(RigdeskApp& app) : checks(app.state, *this), m_app(app) {}

QString TransferSetup::key(const char* name, const QString& absent) const
{
    return korvan::keyValue(m_app.state.selectedchipnode, QString::fromLatin1(name), absent);
}

bool TransferSetup::loadfile(const QString& windowsPath, const QString& missing, QStringList& lines)
{
    // Callers reuse one list for several files; clearing it first means a missing file leaves it
    // empty instead of holding the lines of the file before.
    lines.clear();
    const QString path = korvan::localPath(windowsPath);
    // A folder fails isFile just as a missing path does, and a file that cannot be read falls
    // through to the same warning.
    if (QFileInfo(path).isFile() && korvan::readTextLines(path, lines))
        return true;
    m_app.state.prompter.messageBox(korvan::Prompter::Warning, QStringLiteral("open file not found"),
        korvan::shownPath(windowsPath) + missing, korvan::Prompter::Ok);
    return false;
}

void TransferSetup::setBody4Captions(const QString& cpu8bit)
{
    Tpdownloadtop& w = *m_app.pdownloadtop;
    QWidget* sheet = w.page(QStringLiteral("bit4cpusheet"));
    // Each name is tried as the sheet itself, then as a label inside the sheet, then as a menu
    // item; a name that matches none is passed over. The tab is addressed through indexOf, so the
    // code does not depend on its position.
    for (const auto& [control, text] : body4captions(cpu8bit)) {
        if (control == QLatin1String("bit4cpusheet")) {
            if (sheet)
                w.pagedownload()->setTabText(w.pagedownload()->indexOf(sheet), text);
        } else if (QLabel* panel = sheet ? sheet->findChild<QLabel*>(control) : nullptr) {
            // The caption panels above the two lists, by name.
            panel->setText(text);
        } else if (QAction* a = w.menuItem(control)) {
            a->setText(text);
        }
    }
}

void TransferSetup::maindownloadClick()
{
    RigdeskApp& app = m_app;
    RigdeskState& s = app.state;
    Tpdownloadtop& w = *app.pdownloadtop;
    TransferController& c = w.controller();
    const QString emulatorpath = key("emulatorpath");
    // Joins in Windows form, so folder "emu" and name "a.txt" give "emu\a.txt"; loadfile turns
    // that into a local path.
    auto inFolder = [&](const QString& name) { return emulatorpath + QLatin1Char('\\') + name; };

    RigdeskApp::showWindow(&w);
    // A version window that is already open is left as it is, and then the supervisor sheet is not
    // brought forward either.
    if (!app.psupervisorforhw->isVisible()) {
        // The version window shown and hidden on the way never reaches the
        // screen: a window manager gave it the keyboard as it was mapped for
        // a moment, and the keys then went to it hidden, not to the download
        // window.
        korvan::showThenHideOffScreen(app.psupervisorforhw.get(), [&app, &w] {
            app.subsupervisor();
            w.showPage(QStringLiteral("icesupervisorsheet"));
        });
        // Shown a second time so that the download window is the last one shown after the detour.
        RigdeskApp::showWindow(&w);
    }
    // mainlcdClick tests and sets the same flag, so whichever of the two windows opens first does
    // the locking.
    if (s.transferwindowsshown == 0) {
        c.locktransfermenus();
        s.transferwindowsshown = 1;
    }
    s.doublecpuvalue = QStringLiteral("false");
    // Both OTP sheets are hidden at every opening, so those of the chip before do not carry over;
    // the two show calls further down run once the new chip's values are stored.
    w.setTabVisible(QStringLiteral("otpbodycodesheet"), false);
    w.setTabVisible(QStringLiteral("otpexesheet"), false);

    s.chiptype = key("confirmid");
    const QString cpu8bit = key("cpu8bit");
    // Text that is not a number becomes 0. For the body type that means "not 1", so such a chip
    // takes the four-bit path below.
    const int bodytype = key("bodytype").toInt();
    const int otpexeload = key("otpexeload").toInt();
    s.xilinxselectvalue = key("xilinxselect");
    s.xilinx2selectvalue = key("xilinx2select");
    s.doublecpuvalue = key("double cpu", QStringLiteral("false"));
    s.touchprogramonvalue = key("touchprogramon");
    s.bodytypevalue = bodytype;

    c.showotpexesheet();
    c.showotpbodysheet();

    // One of the two body sheets is visible afterwards: type 1 keeps the 8-bit sheet, and any
    // other value swaps in the four-bit sheet with captions for its CPU.
    w.setTabVisible(QStringLiteral("bodycodesheet"), true);
    w.setTabVisible(QStringLiteral("bit4cpusheet"), false);
    if (bodytype != 1) {
        w.setTabVisible(QStringLiteral("bodycodesheet"), false);
        w.setTabVisible(QStringLiteral("bit4cpusheet"), true);
        setBody4Captions(cpu8bit);
    }

    s.downloadcaption = QStringLiteral("Korvan Download ") + s.selectedChipName();
    w.setWindowTitle(s.downloadcaption);

    // Only type 40 takes its mask from the chip's key; for other types the mask and the watch
    // window's text keep what they held.
    if (s.chipTypeValue() == 40) {
        s.maskidedit = QStringList{key("idmask")};
        app.pwatchtop->maskidedit->setPlainText(s.maskidedit.join(QLatin1Char('\n')));
    }

    QStringList lines;
    if (key("maskhiddenon") == QLatin1String("true")) {
        (void)loadfile(inFolder(key("hiddenfilename")), downloadtexts::kMaskAddNotFound, lines); // told when missing; the sheet stays empty
        w.setLines(QStringLiteral("maskhiddenwrite"), QString(), lines);
    }

    // The flag is compared as exact text, so "True" or "1" would hide the sheet.
    if (s.xilinxselectvalue == QLatin1String("true")) {
        w.setTabVisible(QStringLiteral("circuitsheet"), true);
        (void)loadfile(inFolder(key("xilinx")), downloadtexts::kXilinxNotFound, lines); // told when missing; the sheet stays empty
        w.setLines(QStringLiteral("circuitwriteedit"), QStringLiteral("circuitwriteeditbox"), lines);
        // Each showPage replaces the page before it, so the order of the loads decides what is in
        // front: circuit, then OTP, then the second circuit. setBodyLines also brings its own
        // sheet forward.
        w.showPage(QStringLiteral("circuitsheet"));
    } else {
        w.setTabVisible(QStringLiteral("circuitsheet"), false);
    }

    (void)loadfile(iceboardfile(s.chipTypeValue()), downloadtexts::kIceboardNotFound, lines); // told when missing; the sheet stays empty
    w.setLines(QString(), QStringLiteral("iceboardbox"), lines);

    // Both kinds of body are emptied before the new one is tried. Without this, a missing or
    // refused file would leave the previous chip's body in the window.
    for (const char* name : {"bodywriteedit", "bodywriteeditbox", "bit4write", "bit4writebox"})
        w.clearLines(QString::fromLatin1(name));

    if (otpexeload == 1) {
        (void)loadfile(inFolder(key("otpexe")), downloadtexts::kOtpNotFound, lines); // told when missing; the sheet stays empty
        w.setLines(QStringLiteral("otpexewriteedit"), QString(), lines);
        w.showPage(QStringLiteral("otpexesheet"));
    }

    if (s.xilinx2selectvalue == QLatin1String("true")) {
        w.setTabVisible(QStringLiteral("circuit2sheet"), true);
        // The file and its warning are picked by the same flag and must stay paired: "true" loads
        // the "xilinx3" file with the Xilinx3 text, anything else "xilinx2" with its own.
        const bool doublecpu = s.doublecpuvalue == QLatin1String("true");
        (void)loadfile(inFolder(key(doublecpu ? "xilinx3" : "xilinx2")), // told when missing; the sheet stays empty
            doublecpu ? downloadtexts::kXilinx3NotFound : downloadtexts::kXilinx2NotFound, lines); // told when missing; the sheet stays empty
        w.setLines(QStringLiteral("circuit2writeedit"), QStringLiteral("circuit2writeeditbox"), lines);
        w.showPage(QStringLiteral("circuit2sheet"));
    } else {
        w.setTabVisible(QStringLiteral("circuit2sheet"), false);
    }

    buildmaskoption(s);
    if (otpexeload == 1)
        app.potpconfigure->configure.loadotpinformation();

    // The state keeps the caption only up to "bodycode= "; the path goes into the window title
    // alone. For a chip named AB the title becomes "Korvan Download AB bodycode= " followed by the
    // path, or by nothing when the body is refused.
    s.downloadcaption += QStringLiteral(" bodycode= ");
    // The chip's body as every door of the window takes it: one that is not
    // whole is refused (told) and leaves the window without a body.
    if (bodytype == 1) {
        const QString path = key("bodyload");
        // Presence is tested here so that a missing file gets its own title and warning, distinct
        // from a body that exists but is refused.
        if (QFileInfo(korvan::localPath(path)).isFile()) {
            const bool taken = checks.takebody(path, false) == BodyTake::Taken;
            w.setWindowTitle(s.downloadcaption + (taken ? korvan::shownPath(path) : QString()));
        } else {
            w.setWindowTitle(s.downloadcaption + downloadtexts::kBody8Missing);
            s.prompter.messageBox(korvan::Prompter::Warning, QStringLiteral("open file not found"),
                korvan::shownPath(path) + downloadtexts::kBodyNotFound, korvan::Prompter::Ok);
        }
    } else {
        // Mirrors the branch above with the four-bit key and texts; the true passed to takebody
        // marks the body as four-bit.
        const QString path = key("body4load");
        if (QFileInfo(korvan::localPath(path)).isFile()) {
            const bool taken = checks.takebody(path, true) == BodyTake::Taken;
            w.setWindowTitle(s.downloadcaption + (taken ? korvan::shownPath(path) : QString()));
        } else {
            w.setWindowTitle(s.downloadcaption + downloadtexts::kBody4Missing);
            s.prompter.messageBox(korvan::Prompter::Warning, QStringLiteral("open file not found"),
                korvan::shownPath(path) + downloadtexts::kBody4NotFound, korvan::Prompter::Ok);
        }
    }
    // No path returns early, so the menus are unlocked even when files were missing or the body
    // was refused.
    c.unlocktransfermenus();
}

void TransferSetup::mainlcdClick()
{
    RigdeskApp& app = m_app;
    RigdeskState& s = app.state;
    // Defaults are set first because only keys that are present overwrite them; otherwise the last
    // chip's values would stay.
    s.lcdexevalue = 0;
    s.lcdcpu8bitvalue = QStringLiteral("false");
    int bodytype = -1;
    if (korvan::TreeNode* chip = s.selectedchipnode) {
        if (auto v = korvan::readKey(chip, QStringLiteral("lcdexe")))
            s.lcdexevalue = v->trimmed().toInt();
        if (auto v = korvan::readKey(chip, QStringLiteral("cpu8bit")))
            s.lcdcpu8bitvalue = *v;
        if (auto v = korvan::readKey(chip, QStringLiteral("confirmid"))) {
            s.chiptype = *v;
            s.lcdchiptype = v->trimmed().toInt();
        }
        // An absent key leaves -1, while text that is not a number gives 0: " 2 " is read as 2 and
        // "x" as 0.
        if (auto v = korvan::readKey(chip, QStringLiteral("bodytype")))
            bodytype = v->trimmed().toInt();
    }

    // The window, its choice group, caption and range items, and the grid
    // of the "View memory" window, with the facts the read thread needs.
    Tpmainlcd::Opening o;
    if (s.selectedchipnode)
        o.chipname = s.selectedChipName();
    o.chiptype = s.lcdchiptype;
    o.bodytype = bodytype;
    o.cpu8bit = s.lcdcpu8bitvalue;
    // The number is turned back into text after parsing, so a key of "07" reaches the window as
    // "7".
    o.lcdexe = QString::number(s.lcdexevalue);
    app.pmainlcd->open(o);
    // Fetched after open, so the pointer is to the grid the window holds once it is set up for
    // this chip.
    memoryviewgrid = app.pmainlcd->viewmemorygrid();

    buildmaskoption(s);

    TransferController& c = app.pdownloadtop->controller();
    if (s.transferwindowsshown == 0) {
        c.locktransfermenus();
        s.transferwindowsshown = 1;
    }
    c.unlocktransfermenus();

    // The LCD graph stops a run and reloads the chip's map.
    if (app.plcddisplay)
        app.plcddisplay->reloadForUpload();
}

// ---- the windows the body-code checks work on --------------------------------

QStringList TransferSetup::cadsourceeditbox() const
{
    return m_app.pobjandrom->model.cadsourceeditbox;
}

void TransferSetup::setGenerateEnabled(bool enabled)
{
    // The flag is set in the model first and sync then carries it to the window; in the other
    // order the window would show the old value.
    m_app.pobjandrom->model.menugenerate8bitEnabled = enabled;
    m_app.pobjandrom->sync();
}

void TransferSetup::setCheckImage(const QStringList& image)
{
    QListWidget* box = m_app.p8bitcheckinobjandopt->body8bitotplistbox;
    // Clearing first makes the image replace the earlier one; addItems alone would append to it.
    box->clear();
    box->addItems(image);
}

QStringList TransferSetup::bodywriteeditbox() const
{
    return m_app.pdownloadtop->lines(QStringLiteral("bodywriteeditbox"));
}

QStringList TransferSetup::bit4writebox() const
{
    return m_app.pdownloadtop->lines(QStringLiteral("bit4writebox"));
}

void TransferSetup::setOtpImage(const QStringList& image)
{
    // Works as setCheckImage does, on a list of the same name in a different window.
    QListWidget* box = m_app.pbody8bitforotp->body8bitotplistbox;
    box->clear();
    box->addItems(image);
}

void TransferSetup::setBody8Image(const QStringList& lines)
{
    // Fills only the list box; setBodyLines fills the editor and the box together.
    m_app.pdownloadtop->setLines(QStringLiteral("bodywriteeditbox"), lines);
    m_app.pdownloadtop->showPage(QStringLiteral("bodycodesheet"));
}

void TransferSetup::setDownloadItemEnabled(const QString& item, bool enabled)
{
    m_app.pdownloadtop->controller().setMenuEnabled(item, enabled);
}

void TransferSetup::setBodyLines(bool fourBit, const QStringList& lines)
{
    // The flag picks the editor, box and sheet as one set, so the lines always land on the sheet
    // that is then brought forward.
    if (fourBit) {
        m_app.pdownloadtop->setLines(QStringLiteral("bit4write"), QStringLiteral("bit4writebox"), lines);
        m_app.pdownloadtop->showPage(QStringLiteral("bit4cpusheet"));
    } else {
        m_app.pdownloadtop->setLines(QStringLiteral("bodywriteedit"), QStringLiteral("bodywriteeditbox"), lines);
        m_app.pdownloadtop->showPage(QStringLiteral("bodycodesheet"));
    }
}

} // namespace rigdesk
