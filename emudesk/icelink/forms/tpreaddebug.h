#pragma once
// The "Read Debug and Trace" window: the list of the last debug-area read
// (debug block and register area) and of the last trace read, and the
// commands that start and stop those reads. Its upload commands are the end
// marker of a read: disabled while one runs.
#include "emudesk/icelink/forms/icebinding.h"

#include <QMainWindow>

class QAction;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTextEdit;

namespace emudesk {

class Tpreaddebug : public QMainWindow {
    Q_OBJECT
public:
    explicit Tpreaddebug(QWidget* parent = nullptr);

    void bind(const IceBinding& binding) { m_binding = binding; }
    const IceBinding& binding() const { return m_binding; }

    QListWidget* debugreadeditbox() const { return m_debugreadeditbox; }
    QTextEdit* debugreadedit() const { return m_debugreadedit; }
    QListWidget* tracereadeditbox() const { return m_tracereadeditbox; }
    QTextEdit* tracereadedit() const { return m_tracereadedit; }
    QLabel* readdebuguplabel() const { return m_readdebuguplabel; }
    QProgressBar* readdebugprogress() const { return m_readdebugprogress; }
    QAction* subuploaddebugdata() const { return m_subuploaddebugdata; }
    QAction* subuploadtracedata() const { return m_subuploadtracedata; }
    QAction* subuploaddatastop() const { return m_subuploaddatastop; }
    QPushButton* uploaddebugdatabutton() const { return m_uploaddebugdatabutton; }
    QPushButton* uploadtracedatabutton() const { return m_uploadtracedatabutton; }
    QPushButton* uploaddatastopbutton() const { return m_uploaddatastopbutton; }

public slots:
    // "Upload Debug Data" (item and button).
    void subuploaddebugdataClick();
    // "Upload Trace Data" (item and button).
    void subuploadtracedataClick();
    // "Upload Data Stop" (item and button).
    void subuploaddatastopClick();

private:
    IceBinding m_binding;
    QAction* m_subuploaddebugdata;
    QAction* m_subuploadtracedata;
    QAction* m_subuploaddatastop;
    QPushButton* m_uploaddebugdatabutton;
    QPushButton* m_uploaddatastopbutton;
    QPushButton* m_uploadtracedatabutton;
    QTabWidget* m_pagedebugtrace;
    QLabel* m_readdebuguplabel;
    QProgressBar* m_readdebugprogress;
    QStackedWidget* m_debugplace;
    QStackedWidget* m_traceplace;
    QListWidget* m_debugreadeditbox;
    QTextEdit* m_debugreadedit;
    QListWidget* m_tracereadeditbox;
    QTextEdit* m_tracereadedit;
};

} // namespace emudesk
