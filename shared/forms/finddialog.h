#pragma once
// The modeless find dialog of the text views: a find text, match case, the
// direction up or down, and a whole-word box that some dialogs hide and that
// is never read. Find Next emits find(); the owner runs the find step.
#include "shared/findstep.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QPushButton;

namespace korvan {

class FindDialog : public QDialog {
    Q_OBJECT
public:
    explicit FindDialog(QWidget* parent = nullptr, bool wholeWordVisible = true);

    // Opens the dialog for its user as every command opens a window
    // (korvan::openWindow): shown, in front and with the keyboard, where
    // typed text lands in it and Esc closes it, with or without a window
    // manager.
    void openWithKeyboard();
    // A bare show leaves the keyboard where it was: the dialog is opened
    // with openWithKeyboard.
    void show() = delete;

    QString findText() const;
    void setFindText(const QString& text);
    [[nodiscard]] bool matchCase() const;
    void setMatchCase(bool on);
    [[nodiscard]] bool searchDown() const;
    void setSearchDown(bool down);
    FindRequest request() const;

    // The dialog's pair of the find step (shared between dialogs where the
    // programs share it).
    FindPair pair;

signals:
    void find();

private:
    QLineEdit* m_text;
    QCheckBox* m_wholeWord;
    QCheckBox* m_matchCase;
    QRadioButton* m_up;
    QRadioButton* m_down;
    QPushButton* m_findNext;
};

} // namespace korvan
