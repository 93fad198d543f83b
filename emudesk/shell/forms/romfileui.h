#pragma once
// The ROM File window's side of the program: "Obj and Opt to Generate Rom
// File" of the main window (menuobjandromClick), the window's generate item
// (menugenerate8bitClick) and the ROM text build that the 4-bit assembler's
// back end starts after every error-free assembly. The build runs in a
// worker of its own on texts gathered on the UI thread (a touch-pad chip's
// memory read first); its result, the messages and the save are applied on
// the UI thread. Also binds the Version window's
// board version read-back (its upload item and its stop button).
//
// The window stays open across assemblies and option changes: a build takes
// what holds when it starts. A chip whose option text the maker fixed takes
// its customer option file as it is then (and a touch-pad chip its object
// file), as the programmer's ROM conversion does, never the copy the window
// took when it opened nor the option file an assembly loaded since.
#include "emudesk/icelink/romtext.h"
#include "emudesk/icelink/versionread.h"

#include <QObject>
#include <QPointer>
#include <QThread>

#include <memory>

namespace emudesk {

class Emudesk;

class RomFileUi : public QObject {
    Q_OBJECT
public:
    explicit RomFileUi(Emudesk& desk);
    ~RomFileUi() override;

    void attach();
    void menuobjandromClick();
    void menugenerate8bitClick();
    // The build; autosave: started by the 4-bit back end (`autosaverom`).
    // fixedtaken: the fixed texts were read for this build already.
    void startbuild(bool autosave, bool fixedtaken = false);
    [[nodiscard]] bool building() const { return m_building; }

    // The Version window's upload item and Button1 (UI thread).
    void subuploadiceordownloadversionClick();
    VersionRead* versionread() const { return m_version.get(); }

private:
    // The texts the maker fixes, read now into the window: the customer
    // option file (and a touch-pad chip's object file, its function number
    // and checksum previewed). forbuild: a file that is missing or refused
    // builds nothing (false); else it leaves its list as it was.
    [[nodiscard]] bool takefixedtexts(bool forbuild);
    // The commands a build holds given back (its end, or a build that did
    // not start).
    void releasecommands();
    void endbuild(const RomTextJob& job, const rigdesk::RomBuildResult& result);
    void save(const RomTextJob& job);

    Emudesk& m_desk;
    bool m_building = false;
    bool m_versionheld = false;  // the build took the version read (a touch-pad chip's board read)
    QPointer<QThread> m_thread;
    std::unique_ptr<VersionRead> m_version;
};

} // namespace emudesk
