#pragma once
// The programmer's "Upload LCD/memory  for debug or demo" window: binds
// its controls to the upload's logic (lcdupload.h) and redraws the list,
// the rich edit, the bar, the choice group and the "View memory" grid from
// the upload's model whenever it changes.
#include "rigdesk/transfer/lcdupload.h"

#include <QMainWindow>

#include <memory>

class QAction;
class QCloseEvent;
class QListWidget;
class QMenu;
class QProgressBar;
class QScrollBar;
class QTabWidget;
class QTableWidget;
class QTextEdit;
class QTimer;

namespace korvan {
class FindDialog;
class Prompter;
} // namespace korvan

namespace rigdesk {

class RadioGroup;
class Tpmemoryrangeselect;
class Tpviewmemory;

class Tpmainlcd : public QMainWindow {
    Q_OBJECT
public:
    // bringOthersForward: the windows "Form Priority Toggle" back to the
    // normal style brings forward (the program's other windows).
    explicit Tpmainlcd(std::function<void()> bringOthersForward, QWidget* parent = nullptr);
    ~Tpmainlcd() override;

    // The port, the flags and the stop bytes of the programmer, and its
    // dialogs; the menu lock and unlock of the download window.
    void attach(BoardLink& link, TransferFlags& flags, std::atomic<quint8>& runstop,
        std::atomic<quint8>& continuousstop, korvan::Prompter& prompter);
    // The range choice and the grid window; the LCD graph window.
    void attachForms(Tpmemoryrangeselect* range, Tpviewmemory* view, QWidget* graph);

    // What the opener ("Upload LCD ") reads of the selected chip.
    struct Opening {
        QString chipname;
        int chiptype = 0;
        int bodytype = 0;
        QString cpu8bit = QStringLiteral("false");
        QString lcdexe;
    };
    // The opener's work on this window, the range form and the grid.
    void open(const Opening& chip);

    LcdUpload* upload() const { return m_upload.get(); }
    // The grid of the "View memory" window (null before the first opening).
    QTableWidget* viewmemorygrid() const { return m_grid; }

    // The menu lock, the LCD graph's Run; set by the program.
    std::function<void()> locktransfermenus;
    std::function<void()> unlocktransfermenus;
    std::function<void()> graphrun;

    RadioGroup* lcddataselectgroup = nullptr;
    QTextEdit* lcdreadedit = nullptr;
    QListWidget* lcdreadeditbox = nullptr;

    // The commands.
    void subbeginClick();
    void subcontinuouslyClick();
    void subendClick();
    void formpriorityresettomainlcdClick();
    void lcdupfindpopClick();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void refresh();
    void afterStart();
    void syncChoices();

    std::unique_ptr<LcdUpload> m_upload;
    std::function<void()> m_bringOthersForward;
    korvan::Prompter* m_prompter = nullptr;
    Tpmemoryrangeselect* m_range = nullptr;
    Tpviewmemory* m_view = nullptr;
    QWidget* m_graph = nullptr;
    QTableWidget* m_grid = nullptr;
    QTabWidget* m_pages = nullptr;
    QProgressBar* m_progress = nullptr;
    QScrollBar* m_speed = nullptr;
    QTimer* m_timergo = nullptr;
    QAction* m_memoryrange = nullptr;
    korvan::FindDialog* m_find = nullptr;
    QStringList m_shownlist;
    QStringList m_shownedit;
};

// The close question of the upload windows (caption, empty text, Yes/No):
// Yes stops both reads, closes the partner window and lets the window
// close; No keeps it.
void closeUploadWindow(
    QCloseEvent* event, korvan::Prompter* prompter, const QString& caption, PacedUpload* upload, QWidget* partner);

} // namespace rigdesk
