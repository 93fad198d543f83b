#pragma once
// The "ICE LCD" window `Tpmainlcd`: created hidden at start-up and never
// shown by a command. It holds the list of the last LCD RAM read (which the
// watch window saves as "lcd.dat"), the read's progress bar, the hidden
// data selection, the display speed, and the run and stop controls whose
// enabled state shows whether an LCD read holds the serial line. The reads
// themselves are the LcdReader's; this window binds its controls to it.
#include "emudesk/targetemu/lcdreader.h"

#include <QMainWindow>

#include <functional>

class QAction;
class QButtonGroup;
class QGroupBox;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QScrollBar;
class QStackedWidget;
class QTabWidget;
class QTextEdit;

namespace korvan {
class Prompter;
class TreeNode;
} // namespace korvan

namespace emudesk {

// What the window's commands need of the program. Until it is bound the
// commands do nothing.
struct LcdWindowBinding {
    LcdReader* reader = nullptr;
    korvan::Prompter* prompter = nullptr;
    // The selected chip's facts now (UI thread, before each command).
    std::function<ChipFacts()> prepare;
    // The LCD graph's show and Run, before a read the window starts.
    std::function<void()> graphrun;
    // Shows the LCD graph window, restored when minimised.
    std::function<void()> showgraph;
    // Closes the LCD graph window.
    std::function<void()> closegraph;
    // The display speed chosen, for the program's state.
    std::function<void(int)> speedchanged;

    [[nodiscard]] bool bound() const { return reader && prompter; }
};

class Tpmainlcd : public QMainWindow {
    Q_OBJECT
public:
    explicit Tpmainlcd(QWidget* parent = nullptr);

    // Binds the commands; the reader's mode message then goes to the
    // prompter's message dialog on this window's thread.
    void bind(const LcdWindowBinding& binding);
    const LcdWindowBinding& binding() const { return m_binding; }

    QAction* subbegin() const { return m_subbegin; }
    QAction* subcontinuously() const { return m_subcontinuously; }
    QAction* subend() const { return m_subend; }
    QAction* viewlcddisplay() const { return m_viewlcddisplay; }
    QPushButton* rungobutton() const { return m_rungobutton; }
    QPushButton* lcdendbutton() const { return m_lcdendbutton; }
    QPushButton* runoncebutton() const { return m_runoncebutton; }
    QTabWidget* pagelcd() const { return m_pagelcd; }
    QWidget* uploadlcdsheet() const { return m_uploadlcdsheet; }
    QListWidget* lcdreadeditbox() const { return m_lcdreadeditbox; }
    QTextEdit* lcdreadedit() const { return m_lcdreadedit; }
    QProgressBar* lcdupprogress() const { return m_lcdupprogress; }
    QGroupBox* lcddataselectgroup() const { return m_lcddataselectgroup; }
    QScrollBar* displayscrollbar() const { return m_displayscrollbar; }

    // The hidden choice group: 0 "lcd data", 1 "memory data with/without lcd data".
    int lcddataselectindex() const;
    void setLcddataselectindex(int index);

public slots:
    // "Run Once" (item `subbegin` and button `runoncebutton`).
    void subbeginClick();
    // "Run and run forward if go command is on" (item `subcontinuously`
    // and button `rungobutton`).
    void subcontinuouslyClick();
    // "LCD Run Stop" (item `subend` and button `lcdendbutton`).
    void subendClick();
    // "LCD Graph".
    void viewlcddisplayClick();
    void displayscrollbarChange(int position);

public:
    // The main window's "ICE  LCD" (`Tpmainwin::menulcdClick`): the
    // selected chip's "confirmid" and "lcdexe" into chiptype and
    // lcdexevalue, the data selection back to LCD data, and for a chip with
    // an LCD this window's caption and the LCD graph shown.
    void menulcdClick(const korvan::TreeNode* chip, int& chiptype, int& lcdexevalue);

protected:
    // The close question (`FormCloseQuery`).
    void closeEvent(QCloseEvent* event) override;

private:
    ChipFacts prepare() const;

    LcdWindowBinding m_binding;
    QAction* m_subbegin;
    QAction* m_subcontinuously;
    QAction* m_subend;
    QAction* m_viewlcddisplay;
    QPushButton* m_rungobutton;
    QPushButton* m_lcdendbutton;
    QPushButton* m_runoncebutton;
    QScrollBar* m_displayscrollbar;
    QGroupBox* m_lcddataselectgroup;
    QButtonGroup* m_dataselect;
    QProgressBar* m_lcdupprogress;
    QTabWidget* m_pagelcd;
    QWidget* m_uploadlcdsheet;
    QStackedWidget* m_lcdplace;
    QListWidget* m_lcdreadeditbox;
    QTextEdit* m_lcdreadedit;
};

} // namespace emudesk
