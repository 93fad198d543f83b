#pragma once
// The C-mode windows created at start-up: C options, C program listing, C
// file list and the eight C module windows (plus one spare form). Their
// behaviour comes with the C-mode work.
#include <QWidget>

class QListWidget;
class QTextEdit;

namespace emudesk {

class Tpcconfigure : public QWidget {
    Q_OBJECT
public:
    explicit Tpcconfigure(QWidget* parent = nullptr);
};

class Tpcprogram : public QWidget {
    Q_OBJECT
public:
    explicit Tpcprogram(QWidget* parent = nullptr);
    QListWidget* cprogrameditbox() const { return m_cprogrameditbox; }

private:
    QListWidget* m_cprogrameditbox;
};

class Tpcmodule : public QWidget {
    Q_OBJECT
public:
    explicit Tpcmodule(QWidget* parent = nullptr);
};

// What the eight C module windows share: a line list and a source editor.
class CModuleWindow : public QWidget {
    Q_OBJECT
public:
    CModuleWindow(QWidget* parent, const QString& instance, const QString& caption, const QString& listName);
    QListWidget* linelist() const { return m_list; }
    QTextEdit* sourceedit() const { return m_edit; }

private:
    QListWidget* m_list;
    QTextEdit* m_edit;
};

class Tpcform1 : public CModuleWindow {
    Q_OBJECT
public:
    explicit Tpcform1(QWidget* parent = nullptr);
};
class Tpcform2 : public CModuleWindow {
    Q_OBJECT
public:
    explicit Tpcform2(QWidget* parent = nullptr);
};
class Tpcform3 : public CModuleWindow {
    Q_OBJECT
public:
    explicit Tpcform3(QWidget* parent = nullptr);
};
class Tpcform4 : public CModuleWindow {
    Q_OBJECT
public:
    explicit Tpcform4(QWidget* parent = nullptr);
};
class Tpcform5 : public CModuleWindow {
    Q_OBJECT
public:
    explicit Tpcform5(QWidget* parent = nullptr);
};
class Tpcform6 : public CModuleWindow {
    Q_OBJECT
public:
    explicit Tpcform6(QWidget* parent = nullptr);
};
class Tpcform7 : public CModuleWindow {
    Q_OBJECT
public:
    explicit Tpcform7(QWidget* parent = nullptr);
};
class Tpcform8 : public CModuleWindow {
    Q_OBJECT
public:
    explicit Tpcform8(QWidget* parent = nullptr);
};

// A spare form without behaviour.
class Tpcformn1 : public QWidget {
    Q_OBJECT
public:
    explicit Tpcformn1(QWidget* parent = nullptr);
};

} // namespace emudesk
