#pragma once
// The programmer's RAM test window `preadwritememory` with its three image
// pages and five buttons, and the RAM error window `pramerror` ("message
// for error or warning"): both drawn from the RAM test's model (ramtest.h).
#include "rigdesk/transfer/ramtest.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTextEdit;

namespace korvan {
class Prompter;
class TreeNode;
} // namespace korvan

namespace rigdesk {

class Tpramerror : public QWidget {
    Q_OBJECT
public:
    explicit Tpramerror(QWidget* parent = nullptr);
    // The window's text: the error lines of the RAM test.
    void showLines(const QStringList& lines);
    QTextEdit* errorreadedit = nullptr;
};

class Tpreadwritememory : public QWidget {
    Q_OBJECT
public:
    explicit Tpreadwritememory(QWidget* parent = nullptr);
    ~Tpreadwritememory() override;

    // The port, the flags and the dialogs of the programmer; the error
    // window the RAM test's texts go to.
    void attach(BoardLink& link, TransferFlags& flags, korvan::Prompter& prompter, Tpramerror* errors);
    RamTest* ramtest() const { return m_ram.get(); }

    // The selected chip's node, whose keys name the image files.
    std::function<const korvan::TreeNode*()> chipnode;
    // The end of the first show: the ID writer's initial load with the
    // values of "body4loadforpiridwriter" and "optionloadforpiridwriter".
    std::function<void(const QString& body, const QString& option)> idwriterinitialload;

    // `FormShow`: the set-up (the images and the ID writer's initial load)
    // for the chip selected now, when the images are not that chip's yet.
    void FormShow();
    [[nodiscard]] bool firstshowdone() const { return m_firstshow != 0; }
    // Before the images are used: the set-up for the selected chip when the
    // images are another chip's. False when that set-up ran now and stopped
    // at a missing file: the use is dropped.
    [[nodiscard]] bool prepare();

    QTabWidget* memoryreadwritepage = nullptr;
    QTextEdit* memoryreadedit = nullptr;
    // The image edits of modes 1 to 3.
    std::array<QTextEdit*, 3> memorywriteedits{};

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void edited(int mode);

    std::unique_ptr<RamTest> m_ram;
    Tpramerror* m_errors = nullptr;
    int m_firstshow = 0;
    std::array<QProgressBar*, 4> m_bars{};
    std::array<QLabel*, 4> m_labels{};
    std::array<QPushButton*, 4> m_transfers{};
    QStringList m_shownread;
};

} // namespace rigdesk
