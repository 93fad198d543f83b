#pragma once
// Binds the HEX download window's commands to the program: its state, the
// selected chip's keys, the program, C program, ROM File and main windows.
#include "emudesk/icelink/hexdownload.h"

#include <memory>

namespace emudesk {

class Emudesk;

class HexDownloadUi : public HexDownloadHost {
public:
    explicit HexDownloadUi(Emudesk& desk);
    ~HexDownloadUi() override;
    // Creates the commands and binds the window (after the OBJ download
    // core exists).
    void attach();
    HexDownload* commands() const { return m_commands.get(); }

    QString hexcodefile() override;
    int optionnumber() override;
    [[nodiscard]] bool cprojectok() override;
    HexImportFlags& flags() override;
    [[nodiscard]] std::optional<QString> chipkey(const QString& key) override;
    QStringList projectfolders() override;
    void setchipkeys(const QList<QPair<QString, QString>>& keys) override;
    void beginload(const QString& path, const QStringList& hexlines) override;
    void loadlisting(const QString& path, const QStringList& lines) override;
    void loadcprogram(const QStringList& lines) override;
    [[nodiscard]] bool loadcfilenametree(const QString& path, bool modulewindows) override;
    void showiceerror(const QString& text) override;
    void breakclear() override;
    void showwindow() override;
    void showpage(bool objpage) override;
    void settransform(const QStringList& transformed, const QStringList& report) override;
    QStringList hextransformlines() override;
    void setobjectlines(const QStringList& lines) override;
    QStringList objdownloadlines() override;
    QStringList objuploadrows() override;
    const korvan::TreeNode* reloadoptionnode(QString& error) override;
    void setoptionlines(const QStringList& lines) override;
    DataRomRanges dataromranges() override;
    void selectdumpentry(const CompareOutcome& o) override;

private:
    void syncflags();
    void enable(const QString& name, bool on);

    Emudesk& m_desk;
    HexImportFlags m_flags;
    // The error window entry of a load, shown after its breakpoint clear.
    QString m_pendingiceerror;
    std::unique_ptr<HexDownload> m_commands;
};

} // namespace emudesk
