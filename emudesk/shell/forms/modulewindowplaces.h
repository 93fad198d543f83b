#pragma once
// Where the windows that open over the program window open (the C module
// windows, the 8-bit assembler's message window): clear of the program
// window's buttons (the C single step and "Find asm error" among them must
// stay within reach of the mouse while such a window is open), after the
// window manager has framed and placed the windows, and again when the
// buttons move. The module windows stay above the IDE's main window as its
// transients, not above other programs' windows.
#include "emudesk/state/windowplaces.h"

#include <QHash>
#include <QObject>
#include <QPointer>

class QWidget;
class QWindow;

namespace emudesk {

class Tpprogram;

class ModuleWindowPlaces : public QObject {
public:
    // mainWindow holds the program window (an MDI child: its frame is
    // programFrame); moduleWindows are the windows kept clear of its
    // buttons.
    ModuleWindowPlaces(QWidget* mainWindow, Tpprogram* program, QWidget* programFrame,
        const QList<QWidget*>& moduleWindows, QObject* parent = nullptr);

protected:
    [[nodiscard]] bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ModuleWindowOpening::Report report(QWidget* window) const;
    void apply(QWidget* window, const std::optional<QRect>& frame);
    void buttonsMoved();
    void exposed(QWindow* window);

    QPointer<QWidget> m_main;
    QPointer<Tpprogram> m_program;
    QPointer<QWidget> m_programFrame;
    QHash<QWidget*, ModuleWindowOpening> m_windows;
    // Module windows shown before the main window reached the screen (the
    // start-up's): a window manager takes a window's owner only when the
    // owner is there, so they are shown once more when it is.
    QList<QPointer<QWidget>> m_shownEarly;
    bool m_mainExposed = false;
    bool m_moving = false;
};

} // namespace emudesk
