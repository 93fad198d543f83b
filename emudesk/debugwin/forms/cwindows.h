#pragma once
// The windows of the C-language mode: the C options window, the C program
// window, the C file window and the eight C module windows (plus one spare
// form that nothing shows). They hold controls and say what the user did;
// what a click or a change does is bound by the program (the C-mode binding
// of the shell), which reads and fills them.
#include <QMainWindow>
#include <QWidget>

#include <array>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;
class QRadioButton;
class QTextEdit;
class QTimer;

namespace korvan {
class FindDialog;
}

namespace emudesk {

// "c option": the listing format, the module windows' tab width, whether
// standard-library sources get module windows, whether a stop shows in the
// listing and in the C program window, and the three data-ROM ranges.
class Tpcconfigure : public QWidget {
    Q_OBJECT
public:
    explicit Tpcconfigure(QWidget* parent = nullptr);

    // The radio group `listfileoptions`: its item index (0 "LIST FORMAT",
    // 1 "TEXT FORMAT", -1 none). Setting it programmatically emits nothing.
    int listfileoptionsIndex() const;
    void setListfileoptionsIndex(int index);
    QGroupBox* listfileoptions() const { return m_listfileoptions; }
    QRadioButton* listfileoption(int index) const { return m_listitems[std::size_t(index)]; }
    QComboBox* ctabcombobox() const { return m_ctabcombobox; }
    QCheckBox* standardcincludedbutton() const { return m_standardcincludedbutton; }
    QCheckBox* txtdisplaywhenrunbutton() const { return m_txtdisplaywhenrunbutton; }
    QCheckBox* prodisplaywhenrunbutton() const { return m_prodisplaywhenrunbutton; }
    // Range r (0..2): its start and end edits.
    QLineEdit* startedit(int r) const { return m_start[std::size_t(r)]; }
    QLineEdit* endedit(int r) const { return m_end[std::size_t(r)]; }

signals:
    // `listfileoptionsClick`: the user chose an item.
    void listfileoptionsClick(int index);
    // `ctabcomboboxClick`: an item chosen from the list (not typed).
    void ctabcomboboxClick(int index);
    // The check boxes changed (by the user or by the program).
    void standardcincludedbuttonClick(bool checked);
    void txtdisplaywhenrunbuttonClick(bool checked);
    void prodisplaywhenrunbuttonClick(bool checked);
    // `start1editChange` ... `end3editChange`: range r's start or end edit
    // changed its text.
    void rangeeditChange(int range, bool startedit, const QString& text);

private:
    QGroupBox* m_listfileoptions;
    std::array<QRadioButton*, 2> m_listitems{};
    QComboBox* m_ctabcombobox;
    bool m_ctabtyped = false;  // a typed text is being ended in ctabcombobox
    QCheckBox* m_standardcincludedbutton;
    QCheckBox* m_txtdisplaywhenrunbutton;
    QCheckBox* m_prodisplaywhenrunbutton;
    std::array<QLineEdit*, 3> m_start{};
    std::array<QLineEdit*, 3> m_end{};
};

// "c program    no click for breakpoint function": the C program listing.
class Tpcprogram : public QWidget {
    Q_OBJECT
public:
    explicit Tpcprogram(QWidget* parent = nullptr);
    QListWidget* cprogrameditbox() const { return m_cprogrameditbox; }

signals:
    // `cprogrameditboxMouseDown`: a mouse button pressed on the list.
    void cprogrameditboxMouseDown();

protected:
    [[nodiscard]] bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QListWidget* m_cprogrameditbox;
};

// "c file": the modules of the module windows; "open" shows the chosen ones.
class Tpcmodule : public QMainWindow {
    Q_OBJECT
public:
    explicit Tpcmodule(QWidget* parent = nullptr);
    QListWidget* cfilenamebox() const { return m_cfilenamebox; }
    QCheckBox* cautovisiblebutton() const { return m_cautovisiblebutton; }
    QAction* pcmodulevisiblemenu() const { return m_pcmodulevisiblemenu; }

signals:
    void pcmodulevisiblemenuClick();
    void selectallClick();
    void deselectClick();
    void cautovisiblebuttonClick(bool checked);

private:
    QListWidget* m_cfilenamebox;
    QCheckBox* m_cautovisiblebutton;
    QAction* m_pcmodulevisiblemenu;
};

// What the eight C module windows share: the module's text in an editor for
// reading, searching and copying, and again in a line box with a check box
// in front of every line (item i is line i + 1); a check sets a breakpoint
// on that C line.
class CModuleWindow : public QWidget {
    Q_OBJECT
public:
    CModuleWindow(QWidget* parent, int index, const QString& caption, const QString& listName,
        const QString& editName, const QString& findName);
    // 0 for pcform1 .. 7 for pcform8.
    int index() const { return m_index; }
    QListWidget* linelist() const { return m_list; }
    QTextEdit* sourceedit() const { return m_edit; }
    korvan::FindDialog* finddialog() const { return m_finddialog; }
    QTimer* timergo() const { return m_timergo; }

    // The line box's lines, each unchecked; the editor's text.
    void setLines(const QStringList& lines);
    void setEditorLines(const QStringList& lines);
    [[nodiscard]] bool lineChecked(int line) const;
    void setLineChecked(int line, bool checked);

signals:
    // The line box clicked on line `line` (its check already changed when
    // the click was on the check box, or by Space on the current line).
    void lineboxClick(int line);
    // "Find" of the editor's pop-up menu, and its find dialog's Find Next.
    void menufindcricheditfindpopClick();
    void finddialogFind();
    // "copy" of the pop-up menu.
    void menucopycricheditfindpopClick();

private:
    int m_index;
    QListWidget* m_list;
    QTextEdit* m_edit;
    korvan::FindDialog* m_finddialog;
    QMenu* m_cricheditfindpop;
    QTimer* m_timergo;
};

class Tpcform1 : public CModuleWindow {
    Q_OBJECT
public:
    explicit Tpcform1(QWidget* parent = nullptr);
};
class Tpcform2 : public CModuleWindow {
    Q_OBJECT
public:
    explicit Tpcform2(QWidget* parent = nullptr);
};
class Tpcform3 : public CModuleWindow {
    Q_OBJECT
public:
    explicit Tpcform3(QWidget* parent = nullptr);
};
class Tpcform4 : public CModuleWindow {
    Q_OBJECT
public:
    explicit Tpcform4(QWidget* parent = nullptr);
};
class Tpcform5 : public CModuleWindow {
    Q_OBJECT
public:
    explicit Tpcform5(QWidget* parent = nullptr);
};
class Tpcform6 : public CModuleWindow {
    Q_OBJECT
public:
    explicit Tpcform6(QWidget* parent = nullptr);
};
class Tpcform7 : public CModuleWindow {
    Q_OBJECT
public:
    explicit Tpcform7(QWidget* parent = nullptr);
};
class Tpcform8 : public CModuleWindow {
    Q_OBJECT
public:
    explicit Tpcform8(QWidget* parent = nullptr);
};

// A spare form without behaviour.
class Tpcformn1 : public QWidget {
    Q_OBJECT
public:
    explicit Tpcformn1(QWidget* parent = nullptr);
};

} // namespace emudesk
