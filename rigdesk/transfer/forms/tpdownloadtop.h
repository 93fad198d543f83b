#pragma once
// The download window: for each board area what is written (left) and what
// was read back (right), the board port choice, the stop button, the
// stopwatch and the transfer menus. The logic is the transfer controller;
// the window binds its controls to it and shows what it reports.
#include "rigdesk/transfer/downloadview.h"

#include <QMainWindow>
#include <QHash>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class QListWidget;
class QMenu;
class QTabWidget;
class QTextEdit;
class QAction;
class QTimer;

namespace korvan {
class FindDialog;
class Prompter;
} // namespace korvan

namespace rigdesk {

class RadioGroup;
class TransferController;
class Tpmainlcd;
class Tpsupervisorforhw;
struct ShellContext;

class Tpdownloadtop : public QMainWindow, public DownloadView {
    Q_OBJECT
public:
    // bringOthersForward: the windows "Form Priority Toggle" back to the
    // normal style brings forward (the program's other windows).
    Tpdownloadtop(ShellContext& context, std::function<void()> bringOthersForward, QWidget* parent = nullptr);
    ~Tpdownloadtop() override;

    TransferController& controller() { return *m_controller; }
    RadioGroup* comportselection() const { return m_comportselection; }
    QTabWidget* pagedownload() const { return m_pagedownload; }
    QTimer* systemtimer() const { return m_systemtimer; }
    // The text areas and working lists of the pages, by object name.
    QTextEdit* richEdit(const QString& name) const;
    QListWidget* listBox(const QString& name) const;
    QAction* menuItem(const QString& name) const;
    QWidget* page(const QString& name) const;

    // Lines into a page side: the rich edit shows them, the list box (when
    // given) holds them for the transfers.
    void setLines(const QString& editName, const QString& boxName, const QStringList& lines);
    // The port choice set from the status file (no status write).
    void setComPortIndex(int index);

    // The other windows whose transfer controls the lock and unlock set,
    // and where the version read shows.
    void attachWindows(Tpmainlcd* lcd, Tpsupervisorforhw* supervisor);
    // The hidden tree store, which holds the ICE-board firmware list.
    void attachStore(QWidget* store) { m_store = store; }
    // The find dialog of a side, by object name.
    korvan::FindDialog* findDialog(const QString& name) const;
    // DownloadView
    QStringList lines(const QString& control) const override;
    void setLines(const QString& control, const QStringList& lines) override;
    void appendLine(const QString& control, const QString& line) override;
    void appendLines(const QString& control, const QStringList& lines) override;
    void showPage(const QString& page) override;
    void setTabVisible(const QString& page, bool visible) override;
    void setProgress(const QString& bar, int value) override;
    void setLabel(const QString& label, const QString& text) override;
    void menusChanged() override;
    void stopwatchChanged() override;
    void showVersionPage() override;
    void bringToFront(const QString& control) override;
    QString caption(const QString& control) const override;
    void setCaption(const QString& control, const QString& text) override;
    [[nodiscard]] bool findSearchDown(const QString& dialog) const override;
    void runFind(const QString& dialog, const QString& edit, int caret, const QString& text) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildPages();
    void buildFindDialogs();
    void bindCommands();
    void bindVersionWindow();
    void formpriorityresetClick();
    template <typename W>
    W* find(const QString& name) const;
    // The menu item or button a menu state names: looked for once among
    // the window's controls and those of the windows attached to it (each
    // menu change sets dozens of them).
    QObject* menuTarget(const QString& name) const;

    RadioGroup* m_comportselection = nullptr;
    QTabWidget* m_pagedownload = nullptr;
    QTimer* m_systemtimer = nullptr;
    Tpmainlcd* m_lcd = nullptr;
    Tpsupervisorforhw* m_supervisor = nullptr;
    QWidget* m_store = nullptr;
    korvan::Prompter& m_prompter;
    std::function<void()> m_bringOthersForward;
    QHash<QString, korvan::FindDialog*> m_findDialogs;
    QHash<QString, QString> m_findEdits;  // dialog -> the text view it searches
    struct MenuTarget {
        QPointer<QObject> target;
        bool looked = false;
        bool found = false;
    };
    mutable QHash<QString, MenuTarget> m_menuTargets;
    std::unique_ptr<TransferController> m_controller;
};

} // namespace rigdesk
