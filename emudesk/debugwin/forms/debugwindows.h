#pragma once
// Debugger windows created at start-up whose behaviour comes with their own
// work: user watch, watch select, function test, test panel and the
// hidden store p8bitwatch. The listing find windows have files of their own.
#include "emudesk/debugwin/forms/tpdebugerrorfind.h"
#include "emudesk/debugwin/forms/tpdebugfind.h"
#include "emudesk/debugwin/forms/tpfunctiontest.h"
#include "emudesk/debugwin/forms/tpuserwatch.h"

#include <QWidget>

class QListWidget;
class QPushButton;
class QTreeWidget;

namespace korvan {
class Tree;
}

namespace emudesk {

// Shows a tree file's nodes in a tree widget (the store windows show the
// trees they hold).
void fillTreeWidget(QTreeWidget* widget, const korvan::Tree& tree);

// Hidden store of the C mode: the C window positions ("icwinposinc.dat"),
// the C file-name trees and a scratch list. The trees themselves live in the
// shared state; the tree views show them when the window is shown.
class Tp8bitwatch : public QWidget {
    Q_OBJECT
public:
    explicit Tp8bitwatch(QWidget* parent = nullptr);
    QTreeWidget* cwindowpositiontree() const { return m_cwindowpositiontree; }
    QTreeWidget* cfilenametree() const { return m_cfilenametree; }
    QTreeWidget* csourcestandardtree() const { return m_csourcestandardtree; }
    QListWidget* templistbox() const { return m_templistbox; }

private:
    QTreeWidget* m_cwindowpositiontree;
    QTreeWidget* m_cfilenametree;
    QTreeWidget* m_csourcestandardtree;
    QListWidget* m_templistbox;
};

} // namespace emudesk
