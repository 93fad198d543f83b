#pragma once
// The modeless replace dialog of the program editor: a find text, a replace
// text, and Find Next, Replace and Replace All. Its requests are run by the
// main window (the search options are those of the main find dialog).
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace emudesk {

class ReplaceDialog : public QDialog {
    Q_OBJECT
public:
    explicit ReplaceDialog(QWidget* parent = nullptr);
    QString findText() const;
    void setFindText(const QString& text);
    QString replaceText() const;
    void setReplaceText(const QString& text);

signals:
    void find();
    void replace();
    void replaceAll();

private:
    QLineEdit* m_find;
    QLineEdit* m_replace;
};

} // namespace emudesk
