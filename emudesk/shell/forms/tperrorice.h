#pragma once
// The error window `perrorice` ("Message for error or warning"): failures of
// the ICE link and of the operations over it are written here, not in
// message boxes. Any thread may report (`showiceerror`, or the IceErrorSink
// calls the link and the ICE actions use); the window takes the reports on
// its own thread, in the order they were made, each entry whole.
#include "link/iceerrorsink.h"
#include "emudesk/shell/iceerrorqueue.h"

#include <QStringList>
#include <QWidget>

class QTextEdit;

namespace emudesk {

class Tperrorice : public QWidget, public IceErrorSink {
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

    // The lines shown now.
    QStringList lines() const;

public slots:
    // Applies the reports made so far (UI thread).
    void takeReports();

private:
    void report(const IceErrorRequest& request);
    void bringUp();

    IceErrorQueue m_queue;
    QTextEdit* m_errorreadedit;
    bool m_empty = true;
};

} // namespace emudesk
