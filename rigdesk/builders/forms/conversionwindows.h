#pragma once
// The windows of the ROM conversions: "Rom To OPT And OBJ", "Transform For
// Test", "objandopttorom" with its hidden holder of working lists and the
// 8-bit check list. Each binds its controls to the logic of
// rigdesk/builders (RomToOptAndObj, ObjAndRom); ShellConversionHost gives
// that logic the programmer's state.
#include "rigdesk/builders/conversionhost.h"
#include "rigdesk/builders/objandrom.h"
#include "rigdesk/builders/romtooptandobj.h"

#include <QMainWindow>
#include <QWidget>

#include <functional>

class QAction;
class QLabel;
class QListWidget;
class QTabWidget;
class QTextEdit;

namespace rigdesk {

struct RigdeskState;

// ConversionHost over the programmer's state. The program gives it, at its
// creation, what lies beyond the state: the chip selection of the chip
// chosen in the IC select window, the download window's body page (caption
// set, the lines on the 8-bit or the 4-bit body page, that page active) and
// the body-code check of the ROM window's object.
class ShellConversionHost : public ConversionHost {
public:
    using PutBodyCode = std::function<void(const QString& caption, const QStringList& lines, bool eightBit)>;
    ShellConversionHost(RigdeskState& state, std::function<void()> bodylistboxClick, PutBodyCode putBodyCode,
        std::function<bool(const QString&)> checkobjromsize);

    korvan::Prompter& prompter() override;
    korvan::TreeNode* selectedchipnode() override;
    korvan::TreeNode* selectedoptionnode() override;
    ChipOptions chipOptions() override;
    QString chiptype() const override;
    void setChiptype(const QString& chiptype) override;
    QString touchprogramonvalue() const override;
    [[nodiscard]] bool portTransferRunning() const override;
    void reloadselectedfilekeys() override;
    [[nodiscard]] bool saveSelectionTree(const QString& whatNotDone, const QList<korvan::FileBytes>& files) override;
    [[nodiscard]] bool saveOptionChange(const QString& whatNotDone, const QList<korvan::FileBytes>& files) override;
    void reselectKeepingLists() override;
    void putBodyCode(const QString& caption, const QStringList& lines, bool eightBit) override;
    QString downloadCaption() const override;
    [[nodiscard]] bool checkobjromsize(const QString& objectShown) override;

private:
    RigdeskState& m_state;
    std::function<void()> m_bodylistboxClick;
    PutBodyCode m_putBodyCode;
    std::function<bool(const QString&)> m_checkobjromsize;
};

class Tptransformfortest : public QMainWindow {
    Q_OBJECT
public:
    explicit Tptransformfortest(korvan::Prompter& prompter, QWidget* parent = nullptr);
    QListWidget* transforminputbox;
    QListWidget* transformmapbox;
    QStringList transformlistbox;  // the hidden scratch list of the tree store

    void menuromfileinputClick();
    void menutransformobjClick() {}

private:
    korvan::Prompter& m_prompter;
};

class Tpromtooptandobj : public QMainWindow {
    Q_OBJECT
public:
    explicit Tpromtooptandobj(ConversionHost& host, QWidget* parent = nullptr);
    RomToOptAndObj model;
    QTabWidget* pagerom;
    QWidget* mapsheet;
    QWidget* romsheet;
    QListWidget* cadromeditbox;
    QListWidget* cadopteditbox;
    QListWidget* cadobjeditbox;

    // Copies the lists and the page of the logic onto the controls.
    void sync();

protected:
    void showEvent(QShowEvent* event) override;
};

class Tpobjandrom : public QMainWindow {
    Q_OBJECT
public:
    explicit Tpobjandrom(ConversionHost& host, QWidget* parent = nullptr);
    ObjAndRom model;
    QLabel* Panel3;
    QLabel* Panel4;
    QListWidget* cadmapeditbox;
    QListWidget* cadsourceeditbox;
    QAction* menufile;
    QAction* menuoptionfile;
    QAction* menucodefile;
    QAction* menugenerate8bit;
    QAction* menuview8bitcheck;

    // Run when "view 8bitcheck" is chosen (shows the 8-bit check list).
    std::function<void()> view8bitcheck;

    void sync();
};

// Hidden holder of the ROM build's working lists (shows the logic's lists).
class Tpwatchcadx : public QWidget {
    Q_OBJECT
public:
    explicit Tpwatchcadx(ObjAndRom& model, QWidget* parent = nullptr);
    QTextEdit* tempedit;
    QListWidget* romtexteditbox;
    QListWidget* maskchecksumbox;
    QListWidget* addmaskchecksumbox;
    QListWidget* cadopteditbox;

    void sync();

private:
    ObjAndRom& m_model;
};

class Tp8bitcheckinobjandopt : public QWidget {
    Q_OBJECT
public:
    explicit Tp8bitcheckinobjandopt(QWidget* parent = nullptr);
    QListWidget* body8bitotplistbox;
};

} // namespace rigdesk
