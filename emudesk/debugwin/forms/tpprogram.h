#pragma once
// The program window: the source editor programedit over the assembled
// listing debuglistbox, the header texts, and the buttons of the C mode and
// of the embedded program. An MDI child of the main window.
//
// The window's own commands (listing breakpoints, find forms, the C button,
// the C single step) come with the program-window work; this class holds the
// controls that start-up and the editing commands of the main window use.
#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;
class QSplitter;
class QTextEdit;
class QTimer;

namespace emudesk {

class Tpprogram : public QWidget {
    Q_OBJECT
public:
    explicit Tpprogram(QWidget* parent = nullptr);

    // Filter of the open dialog embeddedopenobjdialog (the OBJ filter first:
    // it is the one preselected).
    static QString embeddedopenobjdialogFilter();

    QTextEdit* programedit() const { return m_programedit; }
    QListWidget* debuglistbox() const { return m_debuglistbox; }
    QPushButton* embeddedbutton() const { return m_embeddedbutton; }
    QPushButton* clanguagebutton() const { return m_clanguagebutton; }
    QPushButton* hexcodeincbutton() const { return m_hexcodeincbutton; }

    // Height of the editor above the listing.
    void setEditorHeight(int height);
    int editorHeight() const;

signals:
    // The "embedded" button: shows the embedded select window.
    void embeddedbuttonClick();

private:
    QTextEdit* m_programedit;
    QListWidget* m_debuglistbox;
    QSplitter* m_splitter;
    QPushButton* m_embeddedbutton;
    QPushButton* m_clanguagebutton;
    QPushButton* m_hexcodeincbutton;
    QTimer* m_timergo;
};

} // namespace emudesk
