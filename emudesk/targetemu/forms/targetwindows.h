#pragma once
// The target-emulation windows created at start-up: the 72-key matrix, the
// ICE LCD window (holder of the LCD read-back and of the 10 ms ICE tick) and
// the LCD graph. Their behaviour comes with the LCD and key-matrix work.
#include <QMainWindow>
#include <QWidget>

class QAction;
class QListWidget;
class QPushButton;
class QTextEdit;
class QTimer;

namespace emudesk {

class TKeyPad : public QWidget {
    Q_OBJECT
public:
    explicit TKeyPad(QWidget* parent = nullptr);
};

class Tpmainlcd : public QMainWindow {
    Q_OBJECT
public:
    explicit Tpmainlcd(QWidget* parent = nullptr);
    QTextEdit* lcdreadedit() const { return m_lcdreadedit; }
    QListWidget* lcdreadeditbox() const { return m_lcdreadeditbox; }
    QTimer* timergo() const { return m_timergo; }

private:
    QTextEdit* m_lcdreadedit;
    QListWidget* m_lcdreadeditbox;
    QTimer* m_timergo;
};

class Tplcddisplay : public QWidget {
    Q_OBJECT
public:
    explicit Tplcddisplay(QWidget* parent = nullptr);
};

} // namespace emudesk
