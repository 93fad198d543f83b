#pragma once
// The windows of the ROM conversions and the ROM build's working lists,
// created at start-up; the chip selection sets the caption of "Rom To OPT
// And OBJ" and clears their lists. Their commands come with the
// conversions.
#include <QMainWindow>
#include <QWidget>

class QLabel;
class QListWidget;
class QTabWidget;
class QTextEdit;

namespace rigdesk {

class Tptransformfortest : public QWidget {
    Q_OBJECT
public:
    explicit Tptransformfortest(QWidget* parent = nullptr);
};

class Tpromtooptandobj : public QWidget {
    Q_OBJECT
public:
    explicit Tpromtooptandobj(QWidget* parent = nullptr);
    QTabWidget* pagerom;
    QListWidget* cadromeditbox;
    QListWidget* cadopteditbox;
    QListWidget* cadobjeditbox;
};

class Tpobjandrom : public QMainWindow {
    Q_OBJECT
public:
    explicit Tpobjandrom(QWidget* parent = nullptr);
    QLabel* Panel3;
    QListWidget* cadmapeditbox;
    QListWidget* cadsourceeditbox;
};

// Hidden holder of the ROM build's lists.
class Tpwatchcadx : public QWidget {
    Q_OBJECT
public:
    explicit Tpwatchcadx(QWidget* parent = nullptr);
    QTextEdit* tempedit;
    QListWidget* romtexteditbox;
    QListWidget* maskchecksumbox;
    QListWidget* addmaskchecksumbox;
    QListWidget* cadopteditbox;
};

class Tp8bitcheckinobjandopt : public QWidget {
    Q_OBJECT
public:
    explicit Tp8bitcheckinobjandopt(QWidget* parent = nullptr);
    QListWidget* body8bitotplistbox;
};

} // namespace rigdesk
