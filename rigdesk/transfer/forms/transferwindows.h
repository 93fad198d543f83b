#pragma once
// The transfer windows of the programmer other than the download window:
// created at start-up with their classes, captions and object names; their
// controls and commands come with the transfers that use them.
#include "rigdesk/transfer/forms/tpfunctiontest.h"
#include "rigdesk/transfer/forms/tpkq01idwriter.h"
#include "rigdesk/transfer/forms/tplcdgraph.h"
#include "rigdesk/transfer/forms/tpmainlcd.h"
#include "rigdesk/transfer/forms/tpreadwritememory.h"

#include <QMainWindow>
#include <QWidget>

class QListWidget;
class QTabWidget;
class QTextEdit;

namespace rigdesk {

class RadioGroup;

// The holder of the OTP transfer image.
class Tpbody8bitforotp : public QWidget {
    Q_OBJECT
public:
    explicit Tpbody8bitforotp(QWidget* parent = nullptr);
    QListWidget* body8bitotplistbox = nullptr;
};

// The memory range choice of the LCD and memory upload.
class Tpmemoryrangeselect : public QWidget {
    Q_OBJECT
public:
    explicit Tpmemoryrangeselect(QWidget* parent = nullptr);
    RadioGroup* memoryselectgroup = nullptr;
};

// The board version record window: the five expected versions, the two
// record pages with what is written (left) and what was read back (right).
// The download threads read the board's record into its "ICE Version" page.
class Tpsupervisorforhw : public QMainWindow {
    Q_OBJECT
public:
    explicit Tpsupervisorforhw(QWidget* parent = nullptr);
    // The five expected versions: download-board circuit, ICE circuit, ICE
    // hardware, download-board hardware, software.
    void showVersions(const QString& xilinxversion, const QString& xilinx2version, const QString& icehwversion,
        const QString& downhwversion, const QString& iceswversion);
    QTabWidget* pagesupervisor = nullptr;
    QWidget* icesupervisorsheet = nullptr;
    QWidget* downloadboardsupervisorsheet = nullptr;
};

// The memory grid window.
class Tpviewmemory : public QWidget {
    Q_OBJECT
public:
    explicit Tpviewmemory(QWidget* parent = nullptr);
};

} // namespace rigdesk
