#pragma once
// The programmer's smaller shell windows: the tree store, the directory
// setting, the help viewer, the OTP configure window and the warning window.
#include "rigdesk/shell/dirsetting.h"
#include "rigdesk/shell/otpconfigure.h"

#include <QWidget>

class QCheckBox;
class QListWidgetItem;
class QGroupBox;
class QLabel;
class QListWidget;
class QTextEdit;
class QTreeWidget;
class QPushButton;
class QComboBox;
class QToolBar;

namespace korvan {
class Prompter;
class FindDialog;
class TreeEditBinding;
class Tree;
} // namespace korvan

namespace rigdesk {

class RadioGroup;
struct RigdeskState;

// The tree store: the selection tree, the option tree and the touch-pad
// default configuration shown as trees; the working lists hidden.
class Tpwatchtop : public QWidget {
    Q_OBJECT
public:
    explicit Tpwatchtop(RigdeskState& state, QWidget* parent = nullptr);
    // Shows the trees held in the state.
    void refresh();
    // "Tree Label": shows the window with the text drawn at 10/70.
    void showTreeLabel(const QString& text);
    korvan::TreeEditBinding* selectBinding;
    korvan::TreeEditBinding* microBinding;
    QString treelabeltext;

    QTreeWidget* selecttree;
    QTreeWidget* microtree;
    QTreeWidget* updateselecttree;
    QTreeWidget* eachbodytree;
    QTreeWidget* defaulttree;
    QTextEdit* maskfileedit;
    QTextEdit* optionfileedit;
    QTextEdit* maskidedit;
    QListWidget* iceboardbox;
    QListWidget* transformlistbox;
    QListWidget* romtoobjtransformlistbox;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    RigdeskState& m_state;
};

// Points a chip's emulatorpath at another folder.
class Tpdirsetting : public QWidget {
    Q_OBJECT
public:
    explicit Tpdirsetting(RigdeskState& state, QWidget* parent = nullptr);
    void FormShow();
    void dirokClick();
    void dircancelClick();
    void driveboxChange();
    // Opens a folder in the list (a double click on a row does this).
    void openFolder(const QString& folder);
    // The folder of a row of dirbox.
    static QString rowFolder(const QListWidgetItem* item);
    DirectorySetting setting;

    QLabel* dirnamelabel;
    QLabel* dirlabel;
    QListWidget* dirbox;
    QLabel* driverlabel;
    QComboBox* drivebox;
    QPushButton* dirok;
    QPushButton* dircancel;

protected:
    void showEvent(QShowEvent* event) override;
};

// The help viewer: a help file of the MANUAL folder with a find command.
class Tplistfile : public QWidget {
    Q_OBJECT
public:
    Tplistfile(korvan::Prompter& prompter, QWidget* parent = nullptr);
    QToolBar* listtoolbar;
    QTextEdit* listfileedit;
    korvan::FindDialog* listfilefinddialog;

    void listfindbuttonClick();
    void listfilefinddialogFind();

private:
    korvan::Prompter& m_prompter;
};

// Shows the chip's OTP lock and burn settings.
class Tpotpconfigure : public QWidget {
    Q_OBJECT
public:
    Tpotpconfigure(RigdeskState& state, RigdeskWindows& windows, QWidget* parent = nullptr);
    void showSettings(int otplockvalue, int otpburnvalue);
    // The radio group only shows the flag: its click changes nothing.
    void otplockselectClick() {}
    OtpConfigure configure;

    RadioGroup* otplockselect;
    QGroupBox* burninggroupbox;
    QCheckBox* otpbodycheckbox;
    QCheckBox* otpmaskcheckbox;
    QCheckBox* otpinformationcheckbox;
    QPushButton* otplockvaluetoggle;
    QPushButton* otpbodytoggle;
    QPushButton* otpmaskoptiontoggle;
    QPushButton* otpinformationtoggle;
    // The bytes that mirror the three burn bits.
    quint8 otpbodyselect = 0;
    quint8 otpmaskselect = 0;
    quint8 otpinformationselect = 0;
};

// Short warning lines of the clock display and the mask-option build.
class Tpwarningdownload : public QWidget {
    Q_OBJECT
public:
    explicit Tpwarningdownload(QWidget* parent = nullptr);
    // Clears the lines, adds one and shows the window.
    void showWarning(const QString& line);
    QTextEdit* warningedit;
};

} // namespace rigdesk
