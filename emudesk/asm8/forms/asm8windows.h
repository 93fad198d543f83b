#pragma once
// The windows of the 8-bit RISC assembler path created at start-up: the
// assembler's window, the holders of its messages, listing and HEX output,
// and the ok/error message window. Their contents come with the 8-bit
// assembler work.
#include <QWidget>

namespace emudesk {

class Tprisc8bit : public QWidget {
    Q_OBJECT
public:
    explicit Tprisc8bit(QWidget* parent = nullptr);
};

class Tpdos : public QWidget {
    Q_OBJECT
public:
    explicit Tpdos(QWidget* parent = nullptr);
};

class Tplist : public QWidget {
    Q_OBJECT
public:
    explicit Tplist(QWidget* parent = nullptr);
};

class Tphex : public QWidget {
    Q_OBJECT
public:
    explicit Tphex(QWidget* parent = nullptr);
};

class Tpassemblerokerror : public QWidget {
    Q_OBJECT
public:
    explicit Tpassemblerokerror(QWidget* parent = nullptr);
};

} // namespace emudesk
