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
    // Opened for its user as every command opens a window: in front and
    // with the keyboard (a bare show leaves the keyboard where it was).
    void openWithKeyboard();
    void show() = delete;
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
