#pragma once
// The download window: for each board area what is written (left) and what
// was read back (right), the board port choice and the transfer menus. This
// holds the window and its controls; the commands come with the transfers.
#include <QMainWindow>
#include <QStringList>

class QListWidget;
class QMenu;
class QTabWidget;
class QTextEdit;
class QAction;

namespace rigdesk {

class RadioGroup;

class Tpdownloadtop : public QMainWindow {
    Q_OBJECT
public:
    explicit Tpdownloadtop(QWidget* parent = nullptr);

    RadioGroup* comportselection() const { return m_comportselection; }
    QTabWidget* pagedownload() const { return m_pagedownload; }
    // The text areas and working lists of the pages, by object name.
    QTextEdit* richEdit(const QString& name) const;
    QListWidget* listBox(const QString& name) const;
    QAction* menuItem(const QString& name) const;
    QWidget* page(const QString& name) const;
    void showPage(const QString& name);

    // Lines into a page side: the rich edit shows them, the list box (when
    // given) holds them for the transfers.
    void setLines(const QString& editName, const QString& boxName, const QStringList& lines);

private:
    void buildMenus();
    void buildPages();
    RadioGroup* m_comportselection = nullptr;
    QTabWidget* m_pagedownload = nullptr;
};

} // namespace rigdesk
