#pragma once
// The error window `perrorice` ("Message for error or warning"): failures of
// the ICE link and of the operations over it are written here, not in
// message boxes. Any thread may report (`showiceerror`, or the IceErrorSink
// calls the link and the ICE actions use); the window takes the reports on
// its own thread, in the order they were made, each entry whole.
//
// It opens inside the screen and clear of its main window's menu and tool
// bars (where a window manager frames it and where none does), shows each
// message whole (it widens, and grows down, as far as the screen allows;
// a line longer than the screen is wrapped), and closes by its "Close"
// button and Esc as well as by a window manager's close box.
#include "link/iceerrorsink.h"
#include "emudesk/shell/iceerrorqueue.h"
#include "emudesk/state/windowplaces.h"

#include <QStringList>
#include <QWidget>

class QAction;
class QPushButton;
class QTextEdit;

namespace emudesk {

class Tperrorice : public QWidget, public korvan::link::IceErrorSink {
    Q_OBJECT
public:
    explicit Tperrorice(QWidget* parent = nullptr);

    QTextEdit* errorreadedit() const { return m_errorreadedit; }

    // `showiceerror`: appends iceerrortext as one more entry (one line per
    // line of the text) and brings the window up. The text goes with the
    // request, so a later report never replaces it. Any thread; returns at
    // once.
    void showiceerror(const QString& iceerrortext) { showIceError(iceerrortext); }

    // IceErrorSink, any thread: an operation starts (the window is emptied,
    // and stays where it is: it neither comes up nor takes the keyboard) /
    // one more entry (the window comes up).
    void clearIceErrors() override;
    void showIceError(const QString& text) override;
    void showIceNote(const QString& text) override;

    // The lines shown now.
    QStringList lines() const;

public slots:
    // Applies the reports made so far (UI thread).
    void takeReports();

protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    [[nodiscard]] bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void report(const IceErrorRequest& request);
    void bringUp();
    // Widens the window to its longest line and lets it grow down to its
    // last line, as far as the screen allows below where it stands.
    void showTextWhole();
    // showTextWhole once more, from the event loop.
    void keepTextWhole();
    // The main window's menu and tool bars (its title bar included), in
    // screen coordinates; invalid when the main window is not shown.
    QRect barsOnScreen() const;
    ModuleWindowOpening::Report placeReport() const;
    void keepClearOfBars(const std::optional<QRect>& frame);

    IceErrorQueue m_queue;
    QTextEdit* m_errorreadedit;
    QAction* m_close;
    QPushButton* m_closebutton;
    ModuleWindowOpening m_opening;
    // The size showTextWhole asked for (a window system may report the
    // window at its earlier size after the ask).
    QSize m_wanted;
    bool m_placing = false;
    bool m_refitting = false;
    bool m_empty = true;
};

} // namespace emudesk
