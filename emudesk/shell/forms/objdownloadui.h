#pragma once
// The OBJ Download window's side of the program: makes the transfers' core
// with the program's run control and binds the window to it, gives the core
// what it reads of the IDE (the selected chip's keys, the working lists, the
// "Assembler & Download" state) and routes the main window's OBJ download
// command (tool button, F1, the system timer after Assembler & Download) to
// the window's download command.
#include "emudesk/icelink/objdownload.h"

#include <QObject>

#include <memory>

namespace emudesk {

class Emudesk;

class ObjDownloadUi : public QObject, public ObjTransferHost {
    Q_OBJECT
public:
    explicit ObjDownloadUi(Emudesk& desk);
    ~ObjDownloadUi() override;

    // After the run control exists.
    void attach();
    ObjTransfer* transfer() const { return m_transfer.get(); }

    // ObjTransferHost
    ChipFacts prepare() override;
    [[nodiscard]] std::optional<QString> chipkey(const QString& key) override;
    QStringList objdownloadwritebox() override;
    QStringList objuploadreadbox() override;
    QStringList otpdownloadwritebox() override;
    QStringList iceversionwrite() override;
    QStringList& otptemplistbox() override;
    int assembleanddownload() override;
    void setassembleanddownload(int value) override;
    void runonui(std::function<void()> fn) override;
    QString currentfolder() override;

private:
    Emudesk& m_desk;
    std::unique_ptr<ObjTransfer> m_transfer;
};

} // namespace emudesk
