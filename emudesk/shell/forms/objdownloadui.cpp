/*
 * Stands between the transfer core and the rest of the IDE. attach() makes the core with this
 * object as its host and gives the window a plain pointer to it, while ownership stays here. Each
 * answer is fetched from the window or the state at the moment of the call, so nothing is cached
 * here that could go stale.
 */
#include "emudesk/shell/forms/objdownloadui.h"

#include "emudesk/shell/forms/allwindows.h"
#include "emudesk/shell/forms/runcontrolui.h"

#include "shared/selectiontree.h"
#include "shared/textfile.h"

#include <QDir>
#include <QMetaObject>
#include <QTextEdit>

namespace emudesk {

ObjDownloadUi::ObjDownloadUi(Emudesk& desk) : QObject(nullptr), m_desk(desk) {}

ObjDownloadUi::~ObjDownloadUi()
{
    // The windows are gone by now: only the core goes (its workers were
    // joined when the run control shut down).
    m_transfer.reset();
}

void ObjDownloadUi::attach()
{
    EmudeskState& s = m_desk.state;
    // Without a run control there is nothing to build the core on: transfer() stays null and the
    // download hook is not set.
    if (!s.runcontrol)
        return;
    m_transfer = std::make_unique<ObjTransfer>(*s.runcontrol, VersionFlags{s.versionchecked8bit, s.versionchecked4bit},
        *this, m_desk.prompter);
    m_desk.pobjdownloadform->bind(m_transfer.get(), &m_desk.prompter, m_desk.pemudesk8bitforotp);
    s.hooks.menuobjdownloadClick = [this] { m_desk.pobjdownloadform->menuobjdownloadClick(); };
}

ChipFacts ObjDownloadUi::prepare()
{
    return m_desk.runcontrolui->prepareCommand();
}

std::optional<QString> ObjDownloadUi::chipkey(const QString& key)
{
    return korvan::readKey(m_desk.state.selectedchipnode, key);
}

QStringList ObjDownloadUi::objdownloadwritebox()
{
    return m_desk.pobjdownloadform->objdownloadlines();
}

QStringList ObjDownloadUi::objuploadreadbox()
{
    return m_desk.pobjdownloadform->objuploadrows();
}

QStringList ObjDownloadUi::otpdownloadwritebox()
{
    return m_desk.pemudesk8bitforotp->otpdownloadlines();
}

QStringList ObjDownloadUi::iceversionwrite()
{
    return korvan::splitLines(m_desk.pversionup->iceversionwrite()->toPlainText().toLatin1());
}

QStringList& ObjDownloadUi::otptemplistbox()
{
    // Handed out by reference: what the caller changes in the list is changed in the state itself.
    return m_desk.state.otptemplistbox;
}

int ObjDownloadUi::assembleanddownload()
{
    return m_desk.state.assembleanddownload;
}

void ObjDownloadUi::setassembleanddownload(int value)
{
    m_desk.state.assembleanddownload = value;
}

void ObjDownloadUi::runonui(std::function<void()> fn)
{
    // Queued even when the caller is on the UI thread, so fn runs later from the event loop and
    // never inside this call.
    QMetaObject::invokeMethod(this, std::move(fn), Qt::QueuedConnection);
}

QString ObjDownloadUi::currentfolder()
{
    return QDir::currentPath();
}

} // namespace emudesk
