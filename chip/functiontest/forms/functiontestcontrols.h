#pragma once
// The controls of the "Function Test " window, which the IDE and the
// programmer both carry: the menu, the panel with the label, bar, speed
// bar and the three run buttons (doors of the three menu commands), the "Memory  DATA" page with the rich
// edit and the list box at one place, and the window's 10 ms timer. Each
// program's window binds them to its own read.
class QAction;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QScrollBar;
class QTabWidget;
class QTextEdit;
class QTimer;
class QWidget;

namespace emudesk {

struct FunctionTestControls {
    QAction* subbegin = nullptr;          // "Run Once"
    QAction* subcontinuously = nullptr;   // "Run Continuously"
    QAction* subend = nullptr;            // "Memory Run Stop"
    QAction* mainmenuview = nullptr;      // "View Function Test   "
    QPushButton* runoncebutton = nullptr;
    QPushButton* rungobutton = nullptr;
    QPushButton* memoryendbutton = nullptr;
    QLabel* functionuplabel = nullptr;
    QProgressBar* functionupprogress = nullptr;
    QScrollBar* displayscrollbar = nullptr;  // "Display speed", 3 .. 15
    QTabWidget* pagememory = nullptr;
    QWidget* uploadmemorysheet = nullptr;
    QTextEdit* functionreadedit = nullptr;
    QListWidget* functionreadeditbox = nullptr;
    QTimer* functiontimergo = nullptr;       // 10 ms, off
};

// Lays the controls out on window (which gets the caption, object name and
// size of the window).
FunctionTestControls buildFunctionTestControls(QWidget* window);

} // namespace emudesk
