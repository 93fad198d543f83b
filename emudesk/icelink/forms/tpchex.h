#pragma once
// The "HEX download" window: the C compiler's HEX file and its transform on
// the "HEX" page, the object words sent and the read-back dump on the "OBJ"
// page, the transform report along the bottom. Its commands run the headless
// HexDownload; the transfers' progress comes back as window changes applied
// on the UI thread to the controls named as in the OBJ Download window.
#include "emudesk/icelink/hexdownload.h"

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

namespace korvan {
class FindDialog;
class Prompter;
} // namespace korvan

namespace emudesk {

class Tpchex : public QMainWindow {
    Q_OBJECT
public:
    explicit Tpchex(QWidget* parent = nullptr);

    // The commands and the prompter; until bound the commands do nothing.
    void bind(HexDownload* commands, korvan::Prompter* prompter);

    void showAndRestore();
    void showpage(bool objpage);
    // Load steps 3 and 6: everything emptied, the HEX file shown.
    void beginload(const QString& path, const QStringList& hexlines);
    void settransform(const QStringList& transformed, const QStringList& report);
    QStringList hextransformlines() const;
    void setobjectlines(const QStringList& lines);
    QStringList objdownloadlines() const;
    QStringList objuploadrows() const;
    void selectdumpentry(const CompareOutcome& o);

    QTabWidget* pageobjdownload() const { return m_pageobjdownload; }
    QTextEdit* hexdownloadwrite() const { return m_hexdownloadwrite; }
    QTextEdit* hextransform() const { return m_hextransform; }
    QTextEdit* hexerroredit() const { return m_hexerroredit; }
    QTextEdit* objdownloadwrite() const { return m_objdownloadwrite; }
    QListWidget* objdownloadwritebox() const { return m_objdownloadwritebox; }
    QTextEdit* objuploadread() const { return m_objuploadread; }
    QListWidget* objuploadreadbox() const { return m_objuploadreadbox; }
    korvan::FindDialog* chexupfinddialog() const { return m_chexupfinddialog; }

public slots:
    void menuloadfileClick();
    void menuobjdownloadClick();
    void menuobjuploadClick();
    void menucompareClick();
    void sopbuttonforobjdownloadClick();
    void bodyfindClick();
    void bodyupfindClick();
    void chexdownfinddialogFind();
    void chexupfinddialogFind();

private:
    HexDownload* m_commands = nullptr;
    korvan::Prompter* m_prompter = nullptr;

    QAction* m_menuloadfile;
    QAction* m_menuobjdownload;
    QAction* m_menuobjupload;
    QAction* m_menucompare;
    QPushButton* m_sopbuttonforobjdownload;
    QTabWidget* m_pageobjdownload;
    QWidget* m_hexsheet;
    QWidget* m_objdownloadsheet;
    QTextEdit* m_hexdownloadwrite;
    QTextEdit* m_hextransform;
    QTextEdit* m_hexerroredit;
    QTextEdit* m_objdownloadwrite;
    QListWidget* m_objdownloadwritebox;
    QProgressBar* m_objdownloadprogress;
    QLabel* m_objdownloadlabel;
    QTextEdit* m_objuploadread;
    QListWidget* m_objuploadreadbox;
    QProgressBar* m_objuploadprogress;
    QLabel* m_objuploadlabel;
    QMenu* m_chexdownpop;
    QMenu* m_chexuppop;
    QAction* m_bodyfind;
    QAction* m_bodyupfind;
    korvan::FindDialog* m_chexdownfinddialog;
    korvan::FindDialog* m_chexupfinddialog;
};

} // namespace emudesk
