#pragma once
// The PIR serial-ID writer station `pkq01idwriter` ("kq01 id writer 2008 08
// 19"): its menu, ID edits, rolling and lock boxes, burning state, present
// IDs and IC counter, drawn from the station's logic (idwriter.h).
#include "rigdesk/transfer/idwriter.h"

#include <QMainWindow>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace rigdesk {

class Tpreadwritememory;

class Tpkq01idwriter : public QMainWindow {
    Q_OBJECT
public:
    explicit Tpkq01idwriter(QWidget* parent = nullptr);
    ~Tpkq01idwriter() override;

    // The station on the programmer's state, download window and RAM test;
    // the RAM test window that its show prepares and its menu item shows.
    void attach(ShellContext& context, TransferController& controller, DownloadView& download, RamTest& ram,
        Tpreadwritememory* readwritememory);
    IdWriter* writer() const { return m_writer.get(); }

    QLineEdit* firstid1codeedit = nullptr;
    QLineEdit* firstid2codeedit = nullptr;
    QCheckBox* enable1checkbox = nullptr;
    QCheckBox* enable2checkbox = nullptr;
    QCheckBox* lockcheckbox = nullptr;
    QPushButton* enterbutton = nullptr;
    QPushButton* clearbutton = nullptr;
    QPushButton* kq01idwriterstopbutton = nullptr;
    QLabel* idoktext = nullptr;

    void menureadwritememoryClick();
    // The station opened by its command (the chip selection window's
    // button): shown, with its files loaded for the chip selected now.
    void open();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void refresh();
    // The RAM test's images are the selected chip's (loaded now if not).
    [[nodiscard]] bool prepareimages();

    std::unique_ptr<IdWriter> m_writer;
    Tpreadwritememory* m_readwritememory = nullptr;
    QAction* m_openobj = nullptr;
    QAction* m_download = nullptr;
    QLabel* m_presentid1 = nullptr;
    QLabel* m_presentid2 = nullptr;
    QLabel* m_counter = nullptr;
    QLabel* m_filename = nullptr;
    QLabel* m_checksum = nullptr;
};

} // namespace rigdesk
