#pragma once
// The IDE's MDI main window: the menu bar, the tool bar, the 100 ms system
// timer and the dialogs of the File and Edit commands. Its creation sets the
// start values of the shared state; its first show runs the start-up.
#include <QHash>
#include <QMainWindow>

class QAction;
class QMdiArea;
class QMenu;
class QPushButton;
class QTimer;

namespace korvan {
class FindDialog;
}

namespace emudesk {

class Emudesk;

class Tpmainwin : public QMainWindow {
    Q_OBJECT
public:
    explicit Tpmainwin(Emudesk& desk);

    QMdiArea* mdiArea() const { return m_mdi; }
    QTimer* systemtimer() const { return m_systemtimer; }
    // A menu item or tool button (QAction) by its object name; nullptr if none.
    QAction* item(const QString& name) const { return m_actions.value(name); }
    // A menu of the menu bar by its object name.
    QMenu* menu(const QString& name) const { return m_menus.value(name); }
    korvan::FindDialog* programfinddialog() const { return m_programfinddialog; }

    // Filter and default extension of programopendialog and programsavedialog.
    static QString programDialogFilter();
    static QString programDialogDefaultExt() { return QStringLiteral("asm"); }

    // Creation: drops accepted, run commands disabled, start values set.
    void FormCreate();
    // The start-up, run once by the first show.
    void FormShow();
    bool startupDone() const { return m_startupDone; }

protected:
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private slots:
    void systemtimerTimer();

private:
    QAction* addItem(QMenu* menu, const char* name, const QString& caption, bool visible = true);
    QMenu* addMenu(const char* name, const QString& caption);
    QAction* addTool(const char* name, const QString& hint);
    void buildMenus();
    void buildToolBar();

    Emudesk& m_desk;
    QMdiArea* m_mdi;
    QTimer* m_systemtimer;
    korvan::FindDialog* m_programfinddialog;
    QPushButton* m_button1;
    QHash<QString, QAction*> m_actions;
    QHash<QString, QMenu*> m_menus;
    bool m_showStarted = false;
    bool m_startupDone = false;
};

} // namespace emudesk
