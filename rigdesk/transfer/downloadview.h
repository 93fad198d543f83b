#pragma once
// What the transfer logic reads from and shows on the download window and
// on the version window's "ICE Version" page, by the controls' object
// names. The download window implements it; a test implements it without
// widgets. Every call comes on the user-interface thread.
#include <QString>
#include <QStringList>

#include "link/transferend.h"

namespace rigdesk {

// Where a bar with the given maximum stands for a value a transfer gave it
// (the one rule of every transfer's bar: full only after a whole transfer).
inline int progressposition(int value, int maximum)
{
    return korvan::link::barposition(value, maximum);
}

class DownloadView {
public:
    virtual ~DownloadView() = default;

    // The lines of a list box or rich edit (a rich edit's last line break
    // ends its last line; it starts no new one).
    virtual QStringList lines(const QString& control) const = 0;
    virtual void setLines(const QString& control, const QStringList& lines) = 0;
    virtual void appendLine(const QString& control, const QString& line) = 0;
    // Several lines at the end, in one step where the view can.
    virtual void appendLines(const QString& control, const QStringList& lines)
    {
        for (const QString& line : lines)
            appendLine(control, line);
    }
    void clearLines(const QString& control) { setLines(control, {}); }

    // A text area comes in front of the others that share its place.
    virtual void bringToFront(const QString& control) = 0;
    // A button's caption.
    virtual QString caption(const QString& control) const = 0;
    virtual void setCaption(const QString& control, const QString& text) = 0;

    // The find dialog of a side: its search-down option; and its find step
    // run on a text view after the view's caret was put at `caret` (a text
    // position where a line break counts two characters) and the dialog's
    // find text set to `text`. The step selects the occurrence or shows
    // "not find ... word string!".
    [[nodiscard]] virtual bool findSearchDown(const QString& dialog) const = 0;
    virtual void runFind(const QString& dialog, const QString& edit, int caret, const QString& text) = 0;

    // The active page of `pagedownload` (or of the version window's
    // `pagesupervisor`), and a page's tab.
    virtual void showPage(const QString& page) = 0;
    virtual void setTabVisible(const QString& page, bool visible) = 0;

    // A progress bar (value < 0: its maximum; see progressposition) and a
    // label.
    virtual void setProgress(const QString& bar, int value) = 0;
    virtual void setLabel(const QString& label, const QString& text) = 0;

    // The enabled states of the transfer controls changed.
    virtual void menusChanged() = 0;
    // The stopwatch counters changed.
    virtual void stopwatchChanged() = 0;
    // The version window's "ICE Version" page becomes the active one.
    virtual void showVersionPage() = 0;
};

} // namespace rigdesk
