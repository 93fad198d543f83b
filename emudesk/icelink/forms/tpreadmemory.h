#pragma once
// The "Read Memory" window: the list of the last data-memory read, its
// upload and stop commands and the save of the list to a text file. Its
// "Upload Memory Data" command is the end marker of a memory read: disabled
// while one runs.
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

class Tpreadmemory : public QMainWindow {
    Q_OBJECT
public:
    explicit Tpreadmemory(QWidget* parent = nullptr);

    void bind(const IceBinding& binding) { m_binding = binding; }
    const IceBinding& binding() const { return m_binding; }

    // The save dialog's filter and default extension.
    static QString ramsavedialogFilter() { return QStringLiteral("Text Files(*.txt);;All Files(*.*)"); }
    static QString ramsavedialogDefaultExt() { return QStringLiteral("txt"); }

    QListWidget* memoryreadeditbox() const { return m_memoryreadeditbox; }
    QTextEdit* memoryreadedit() const { return m_memoryreadedit; }
    QLabel* readmemoryuplabel() const { return m_readmemoryuplabel; }
    QProgressBar* readmemoryprogress() const { return m_readmemoryprogress; }
    QAction* subuploadmemorydata() const { return m_subuploadmemorydata; }
    QAction* subuploadmemorydatastop() const { return m_subuploadmemorydatastop; }
    QPushButton* uploadmemorydatabutton() const { return m_uploadmemorydatabutton; }
    QPushButton* uploadmemorystopbutton() const { return m_uploadmemorystopbutton; }
    QPushButton* savememorybutton() const { return m_savememorybutton; }
    [[nodiscard]] bool stayOnTop() const;

public slots:
    // "Upload Memory Data" (item and button).
    void subuploadmemorydataClick();
    // "Upload Memory Data Stop" and "Upload Memory Stop".
    void subuploadmemorydatastopClick();
    // "save memory to file".
    void savememorybuttonClick();

private:
    void setStayOnTop(bool on);

    IceBinding m_binding;
    QAction* m_subuploadmemorydata;
    QAction* m_subuploadmemorydatastop;
    QPushButton* m_uploadmemorydatabutton;
    QPushButton* m_uploadmemorystopbutton;
    QPushButton* m_savememorybutton;
    QTabWidget* m_pagememory;
    QLabel* m_readmemoryuplabel;
    QProgressBar* m_readmemoryprogress;
    QStackedWidget* m_memoryplace;
    QListWidget* m_memoryreadeditbox;
    QTextEdit* m_memoryreadedit;
};

} // namespace emudesk
