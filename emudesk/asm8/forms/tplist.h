#pragma once
// Holder window "plist": its rich edit listedit, which nothing fills.
#include <QStringList>
#include <QWidget>

class QTextEdit;

namespace emudesk {

class Tplist : public QWidget {
    Q_OBJECT
public:
    explicit Tplist(QWidget* parent = nullptr);
    QTextEdit* listedit() const { return m_listedit; }
    QStringList lines() const;
    void setLines(const QStringList& lines);

private:
    QTextEdit* m_listedit;
};

} // namespace emudesk
