#pragma once
// The "OBJ Download" window: the object code to download on the left, the
// read-back dump on the right, each a text view with its working list lying
// behind it; the download, upload and compare items, the stop button, the
// find dialogs of both sides and the OTP transfer view. Its commands run the
// headless ObjTransfer; the transfers' progress comes back as window changes
// applied on the UI thread.
#include "emudesk/icelink/objdownload.h"

#include <QMainWindow>

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTextEdit;
class QTimer;

namespace korvan {
class FindDialog;
class Prompter;
} // namespace korvan

namespace emudesk {

class Tpobjdownloadform : public QMainWindow {
    Q_OBJECT
public:
    explicit Tpobjdownloadform(QWidget* parent = nullptr);

    // The commands' core, the prompter and the OTP transfer window; until
    // bound the commands do nothing.
    void bind(ObjTransfer* transfer, korvan::Prompter* prompter, QWidget* otpwindow);
    ObjTransfer* transfer() const { return m_transfer; }

    // What the assemblers' back ends do after an assembly without error:
    // the object file's lines into both controls of the download side.
    void loadobject(const QStringList& lines);
    QStringList objdownloadlines() const;
    QStringList objuploadrows() const;

    QTabWidget* pageobjdownload() const { return m_pageobjdownload; }
    QWidget* objdownloadsheet() const { return m_objdownloadsheet; }
    QTextEdit* objdownloadwrite() const { return m_objdownloadwrite; }
    QListWidget* objdownloadwritebox() const { return m_objdownloadwritebox; }
    QProgressBar* objdownloadprogress() const { return m_objdownloadprogress; }
    QLabel* objdownloadlabel() const { return m_objdownloadlabel; }
    QTextEdit* objuploadread() const { return m_objuploadread; }
    QListWidget* objuploadreadbox() const { return m_objuploadreadbox; }
    QProgressBar* objuploadprogress() const { return m_objuploadprogress; }
    QLabel* objuploadlabel() const { return m_objuploadlabel; }
    QPushButton* sopbuttonforobjdownload() const { return m_sopbuttonforobjdownload; }
    QAction* menuobjdownload() const { return m_menuobjdownload; }
    QAction* menuobjupload() const { return m_menuobjupload; }
    QAction* menucompareobjdownloadandupload() const { return m_menucompare; }
    QTimer* timerfordownload() const { return m_timerfordownload; }
    QMenu* bodypop() const { return m_bodypop; }
    QMenu* bodyuppop() const { return m_bodyuppop; }
    QAction* bodyfind() const { return m_bodyfind; }
    QAction* Viewforotptransferfile1() const { return m_viewotp; }
    QAction* bodyupfind() const { return m_bodyupfind; }
    korvan::FindDialog* bodyfinddialog() const { return m_bodyfinddialog; }
    korvan::FindDialog* bodyupfinddialog() const { return m_bodyupfinddialog; }

public slots:
    void menuobjdownloadClick();
    void menuobjuploadClick();
    void menucompareobjdownloadanduploadClick();
    void sopbuttonforobjdownloadClick();
    void timerfordownloadTimer();
    void Viewforotptransferfile1Click();
    void bodyfindClick();
    void bodyupfindClick();
    void bodyfinddialogFind();
    void bodyupfinddialogFind();

private:
    void showAndRestore(QWidget* w);
    void selectentry(const CompareOutcome& o);

    ObjTransfer* m_transfer = nullptr;
    korvan::Prompter* m_prompter = nullptr;
    QWidget* m_otpwindow = nullptr;

    QAction* m_menuobjdownload;
    QAction* m_menuobjupload;
    QAction* m_menucompare;
    QPushButton* m_sopbuttonforobjdownload;
    QTabWidget* m_pageobjdownload;
    QWidget* m_objdownloadsheet;
    QStackedWidget* m_writeplace;
    QTextEdit* m_objdownloadwrite;
    QListWidget* m_objdownloadwritebox;
    QProgressBar* m_objdownloadprogress;
    QLabel* m_objdownloadlabel;
    QStackedWidget* m_readplace;
    QTextEdit* m_objuploadread;
    QListWidget* m_objuploadreadbox;
    QProgressBar* m_objuploadprogress;
    QLabel* m_objuploadlabel;
    QTimer* m_timerfordownload;
    QMenu* m_bodypop;
    QMenu* m_bodyuppop;
    QAction* m_bodyfind;
    QAction* m_viewotp;
    QAction* m_bodyupfind;
    korvan::FindDialog* m_bodyfinddialog;
    korvan::FindDialog* m_bodyupfinddialog;
};

} // namespace emudesk
