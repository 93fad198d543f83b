#pragma once
// The IDE's MDI main window: the menu bar, the tool bar, the 100 ms system
// timer and the dialogs of the File and Edit commands. Its creation sets the
// start values of the shared state; its first show runs the start-up.
#include <QFont>
#include <QHash>
#include <QMainWindow>

#include <memory>

class QAction;
class QKeySequence;
class QMdiArea;
class QMenu;
class QPushButton;
class QTimer;

namespace korvan {
class ChosenPath;
class FindDialog;
}

namespace emudesk {

class Emudesk;
class MainWinPolling;
class ReplaceDialog;

class Tpmainwin : public QMainWindow {
    Q_OBJECT
public:
    explicit Tpmainwin(Emudesk& desk);
    ~Tpmainwin() override;

    QMdiArea* mdiArea() const { return m_mdi; }
    QTimer* systemtimer() const { return m_systemtimer; }
    // The command (QAction) of a menu item or tool button by the item's or
    // the button's object name; nullptr if none. A tool button and its menu
    // item give the same action.
    QAction* item(const QString& name) const { return m_actions.value(name); }
    // A menu of the menu bar by its object name.
    QMenu* menu(const QString& name) const { return m_menus.value(name); }
    korvan::FindDialog* programfinddialog() const { return m_programfinddialog; }
    ReplaceDialog* programreplacedialog() const { return m_programreplacedialog; }
    // The file name that programopendialog and programsavedialog offer next.
    QString programdialogFileName() const { return m_programdialogfile; }
    // The font of programfontdialog.
    QFont programfont() const { return m_programfont; }

    // Filter and default extension of programopendialog and programsavedialog.
    static QString programDialogFilter();
    static QString programDialogDefaultExt() { return QStringLiteral("asm"); }

    // Creation: drops accepted, run commands disabled, start values set.
    void FormCreate();
    // The start-up, run once by the first show.
    void FormShow();
    [[nodiscard]] bool startupDone() const { return m_startupDone; }

    // The C-language mode: the program window's "H" button is shown.
    [[nodiscard]] bool clanguagemode() const;

public slots:
    // File and Edit commands.
    void menunewClick();
    void menuopenClick();
    void menusaveClick();
    void menusaveasClick();
    void menuprintClick();
    void menuundoClick();
    void menucopyClick();
    void menupasteClick();
    void menucutClick();
    void menudeleteClick();
    void menuselectallClick();
    void menufontClick();
    void menucolorClick();
    void menufindClick();
    void programfinddialogFind();
    void menureplaceClick();
    void programreplacedialogFind();
    void programreplacedialogReplace();
    void programreplacedialogReplaceAll();
    void menuclearClick();
    void menuexitClick();
    // Files dropped on the main window, in order.
    void filedropped(const QStringList& paths);

    // View, Windows, Configure and the tool buttons that start transfers.
    void menuhorizontallyClick();
    void menuverticallyClick();
    void menucascadeClick();
    void menuarrangeClick();
    void objdownloadbuttonClick();
    void tbtnassembleranddownloadClick();
    void menuupdatebreakpointonscreenClick();

    // The 100 ms system timer: runs the ticks due by the desk's clock.
    void systemtimerTimer();

public:
    // The close query: every attempt to close the window runs it; true when
    // the window may close.
    [[nodiscard]] bool FormCloseQuery();
    // The system timer's and the close query's work.
    MainWinPolling& polling() const { return *m_polling; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void connectCommands();
    void loadProgram(const QString& path, const QByteArray& bytes);
    // The program's text saved by Save As where the user chose (Save goes
    // through saveProgramEditor).
    [[nodiscard]] bool writeProgram(const korvan::ChosenPath& path);
    // Where Open and Save As open: the file they offered last, else the
    // project's folder.
    QString programDialogStart() const;
    // The program file at path through the one reader of program files;
    // false, told in a box, when it is missing, cannot be read or is no
    // source.
    [[nodiscard]] bool readSourceOrTell(const QString& path, QByteArray& bytes);
    void showProgramPath(const QString& path);
    QAction* addItem(QMenu* menu, const char* name, const QString& caption, bool visible = true);
    QMenu* addMenu(const char* name, const QString& caption);
    // The tool button named button: a door of the menu item command's
    // action, or (command nullptr) of a command of its own.
    QAction* addTool(const char* command, const char* button, const QString& hint);
    // A run command's key, taken in every window of the program.
    static void runKey(QAction* action, const QKeySequence& key);
    void buildMenus();
    void buildToolBar();

    Emudesk& m_desk;
    QMdiArea* m_mdi;
    QTimer* m_systemtimer;
    korvan::FindDialog* m_programfinddialog;
    ReplaceDialog* m_programreplacedialog;
    QString m_programdialogfile;
    QFont m_programfont;
    QPushButton* m_button1;
    QHash<QString, QAction*> m_actions;
    QHash<QString, QMenu*> m_menus;
    bool m_showStarted = false;
    bool m_startupDone = false;
    std::unique_ptr<MainWinPolling> m_polling;
};

} // namespace emudesk
