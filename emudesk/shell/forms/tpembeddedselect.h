#pragma once
// The embedded select window: switches the embedded program on or off and
// chooses its object file; the choice is kept in the selected chip's keys.
#include <QWidget>

class QCheckBox;
class QListWidget;
class QPushButton;

namespace emudesk {

class Emudesk;

class Tpembeddedselect : public QWidget {
    Q_OBJECT
public:
    Tpembeddedselect(Emudesk& desk, QWidget* parent = nullptr);
    QCheckBox* embeddedcheckbox() const { return m_embeddedcheckbox; }
    QPushButton* openembeddedobjbutton() const { return m_openembeddedobjbutton; }
    QListWidget* embeddedsourceeditbox() const { return m_embeddedsourceeditbox; }

public slots:
    // The user clicked the check box (its new state is the box's state).
    void embeddedcheckboxClick();
    // "select embedded obj ": the file choice.
    void openembeddedobjbuttonClick();

private:
    Emudesk& m_desk;
    QCheckBox* m_embeddedcheckbox;
    QPushButton* m_openembeddedobjbutton;
    QListWidget* m_embeddedsourceeditbox;
};

} // namespace emudesk
