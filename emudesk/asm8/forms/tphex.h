#pragma once
// Holder window "phex" (stays on top when shown): its rich edit hexedit holds
// the HEX file of the last 8-bit assembly, line by line.
#include <QStringList>
#include <QWidget>

class QTextEdit;

namespace emudesk {

class Tphex : public QWidget {
    Q_OBJECT
public:
    explicit Tphex(QWidget* parent = nullptr);
    QTextEdit* hexedit() const { return m_hexedit; }
    QStringList lines() const;
    void setLines(const QStringList& lines);

private:
    QTextEdit* m_hexedit;
};

} // namespace emudesk
