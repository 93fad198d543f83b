#pragma once
// The embedded select window: switches the embedded program on or off and
// chooses its object file.
#include <QWidget>

class QCheckBox;
class QListWidget;
class QPushButton;

namespace emudesk {

class Tpembeddedselect : public QWidget {
    Q_OBJECT
public:
    explicit Tpembeddedselect(QWidget* parent = nullptr);
    QCheckBox* embeddedcheckbox() const { return m_embeddedcheckbox; }
    QPushButton* openembeddedobjbutton() const { return m_openembeddedobjbutton; }
    QListWidget* embeddedsourceeditbox() const { return m_embeddedsourceeditbox; }

signals:
    // The user clicked the check box (its new state is the box's state).
    void embeddedcheckboxClick();
    // "select embedded obj ".
    void openembeddedobjbuttonClick();

private:
    QCheckBox* m_embeddedcheckbox;
    QPushButton* m_openembeddedobjbutton;
    QListWidget* m_embeddedsourceeditbox;
};

} // namespace emudesk
