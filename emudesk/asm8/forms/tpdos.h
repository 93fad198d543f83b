#pragma once
// Holder window "pdos": its rich edit dosedit holds the message lines of the
// last 8-bit assembly.
#include <QStringList>
#include <QWidget>

class QTextEdit;

namespace emudesk {

class Tpdos : public QWidget {
    Q_OBJECT
public:
    explicit Tpdos(QWidget* parent = nullptr);
    QTextEdit* dosedit() const { return m_dosedit; }
    QStringList lines() const;
    void setLines(const QStringList& lines);

private:
    QTextEdit* m_dosedit;
};

} // namespace emudesk
