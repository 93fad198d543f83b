#pragma once
// The ICE-link windows created at start-up: ROM File, Read Debug and Trace,
// Read Memory, Version, pass count, OBJ Download, the OTP list holder and
// HEX download. They hold the read-back texts and lists that start-up empties;
// their commands come with the ICE-link work. The Read Debug and Trace, Read
// Memory, OBJ Download and OTP transfer windows have files of their own.
#include "emudesk/icelink/forms/tpemudesk8bitforotp.h"
#include "emudesk/icelink/forms/tpobjdownloadform.h"
#include "emudesk/icelink/forms/tpreaddebug.h"
#include "emudesk/icelink/forms/tpreadmemory.h"

#include <QMainWindow>
#include <QWidget>

class QAction;
class QListWidget;
class QPushButton;
class QTextEdit;

namespace emudesk {

class Tpobjandrom : public QMainWindow {
    Q_OBJECT
public:
    explicit Tpobjandrom(QWidget* parent = nullptr);
    QListWidget* cadsourceeditbox() const { return m_cadsourceeditbox; }
    QListWidget* cadmapeditbox() const { return m_cadmapeditbox; }
    // The file name that the ROM save dialog offers next.
    QString romsavedialogFileName;

private:
    QListWidget* m_cadsourceeditbox;
    QListWidget* m_cadmapeditbox;
};

class Tpversionup : public QWidget {
    Q_OBJECT
public:
    explicit Tpversionup(QWidget* parent = nullptr);
    QTextEdit* iceversionwrite() const { return m_iceversionwrite; }
    QTextEdit* iceversionupread() const { return m_iceversionupread; }
    QListWidget* iceversionupreadeditbox() const { return m_iceversionupreadeditbox; }
    QAction* subuploadiceordownloadversion() const { return m_subuploadiceordownloadversion; }
    QPushButton* Button1() const { return m_Button1; }

private:
    QTextEdit* m_iceversionwrite;
    QTextEdit* m_iceversionupread;
    QListWidget* m_iceversionupreadeditbox;
    QAction* m_subuploadiceordownloadversion;
    QPushButton* m_Button1;
};

} // namespace emudesk
