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

    // `FormShow`: the images of the chip selected now, when they are not
    // that chip's yet. A show only reads: the ID writer's initial load,
    // which makes the station's options the chip's and saves them, is left
    // to the commands below.
    void FormShow();
    [[nodiscard]] bool firstshowdone() const { return m_firstshow != 0; }
    // Run by the commands that open the windows and before the images are
    // used: the images of the selected chip when they are another chip's,
    // and the ID writer's initial load once for them. False when the images
    // were loaded now and a file was missing: the use is dropped.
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
    // The images of the chip selected now; false when they were loaded now
    // and a file was missing.
    [[nodiscard]] bool loadimages();

    int m_firstshow = 0;
    // Whether the images held were all read, and whether the ID writer's
    // initial load ran for them.
    bool m_imagesread = false;
    bool m_stationloaded = false;
    std::array<QProgressBar*, 4> m_bars{};
    std::array<QLabel*, 4> m_labels{};
    std::array<QPushButton*, 4> m_transfers{};
    QStringList m_shownread;
};

} // namespace rigdesk
