#pragma once
// What the program sheet's two find forms share: a start line, a search text
// and the buttons that search the program window's listing forward or
// backward, wrapping around at its ends. Each search runs on a thread of its
// own over a copy of the listing's lines; the UI thread then shows the found
// line or the "find nothing " box.
//
// Tpdebugfind ("Find") and Tpdebugerrorfind ("Find error", preset "error")
// differ in their names and texts only.
#include <QList>
#include <QString>
#include <QWidget>

class QLineEdit;
class QPushButton;
class QThread;

namespace korvan {
class Prompter;
}

namespace emudesk {

class Tpprogram;

// The object names and texts of one find form.
struct ListingFindNames {
    const char* instance;
    const char* caption;
    int width;
    int height;
    const char* beginaddresstext;   // static text "Start line for  FIND forward "
    const char* pleaseentertext;    // static text "Please enter the text ..."
    const char* startaddress;       // start-line edit
    const char* textedit;           // search-text edit
    const char* findbutton;         // "Find forward and find next"
    const char* findbackbutton;     // "Find backward and  find next"
    const char* presettext;         // the search text at creation
    const char* searchthread;       // object name of the search threads
};

class ListingFindForm : public QWidget {
    Q_OBJECT
public:
    ~ListingFindForm() override;

    QLineEdit* startaddress() const { return m_startaddress; }
    QLineEdit* textedit() const { return m_textedit; }
    QPushButton* findbutton() const { return m_findbutton; }
    QPushButton* findbackbutton() const { return m_findbackbutton; }

    // The line after which the next search begins.
    int findstartline() const { return m_findstartline; }
    // 1 after a forward search was started, 0 after a backward one.
    int findforward() const { return m_findforward; }
    // Shows a start line in the start edit; its change handler sets
    // findstartline as typing does.
    void setStartLine(int line);

    // Searches whose result has not reached the window yet.
    int searchesRunning() const { return int(m_threads.size()); }

public slots:
    void findbuttonClick();
    void findbackbuttonClick();
    // The start edit changed: decimal digits give the start line; any other
    // letter a message box and the start line 0.
    void startaddressChange(const QString& text);

protected:
    ListingFindForm(const ListingFindNames& names, Tpprogram& program, korvan::Prompter& prompter,
        QWidget* parent);

private:
    void startSearch(bool forward);
    void searchDone(int line, const QString& text);

    ListingFindNames m_names;
    Tpprogram& m_program;
    korvan::Prompter& m_prompter;
    QLineEdit* m_startaddress;
    QLineEdit* m_textedit;
    QPushButton* m_findbutton;
    QPushButton* m_findbackbutton;
    int m_findstartline = 0;
    int m_findforward = 1;
    // The start edit's text and length kept from its last change.
    QString m_starttext;
    int m_startlength = 0;
    QList<QThread*> m_threads;
};

} // namespace emudesk
