#pragma once
// The List file window: the listing of the last assembly as plain text, with
// a find command.
#include <QWidget>

class QPlainTextEdit;
class QToolButton;

namespace korvan {
class FindDialog;
class Prompter;
} // namespace korvan

namespace emudesk {

class Tplistfile : public QWidget {
    Q_OBJECT
public:
    Tplistfile(korvan::Prompter& prompter, QWidget* parent = nullptr);
    QPlainTextEdit* listfileedit() const { return m_listfileedit; }
    korvan::FindDialog* listfilefinddialog() const { return m_listfilefinddialog; }

public slots:
    void listfindbuttonClick();
    void listfilefinddialogFind();

private:
    korvan::Prompter& m_prompter;
    QToolButton* m_listfindbutton;
    QPlainTextEdit* m_listfileedit;
    korvan::FindDialog* m_listfilefinddialog;
};

} // namespace emudesk
