#pragma once
// The Configure window `pconfigure` (Configure > "Options"): the file save,
// trace and LCD display settings, and the two buttons that open and close
// the ICE port by hand to test the serial connection.
#include <QWidget>

#include <memory>

class QButtonGroup;
class QGroupBox;
class QPushButton;

namespace korvan::link {
class IceLink;
class PortLink;
}

namespace korvan {
class Prompter;
}

namespace emudesk {

class EmudeskState;

class Tpconfigure : public QWidget {
    Q_OBJECT
public:
    Tpconfigure(EmudeskState& state, korvan::Prompter& prompter, QWidget* parent = nullptr);
    ~Tpconfigure() override;

    QGroupBox* filesaveoptions() const { return m_filesaveoptions; }
    QGroupBox* traceoptions() const { return m_traceoptions; }
    QGroupBox* lcddisplayoption() const { return m_lcddisplayoption; }
    QPushButton* opencom() const { return m_opencom; }
    QPushButton* closecom() const { return m_closecom; }

    // The item checked in a radio group (-1: none).
    static int itemIndex(const QGroupBox* group);

public slots:
    // Each stores the group's item index in its setting.
    void filesaveoptionsClick();
    void traceoptionsClick();
    void lcddisplayoptionClick();
    // The port test.
    void opencomClick();
    void closecomClick();

private:
    QGroupBox* radioGroup(QWidget* parent, const char* name, const char* caption,
        std::initializer_list<const char*> items, void (Tpconfigure::*click)());
    korvan::link::PortLink& link();

    EmudeskState& m_state;
    korvan::Prompter& m_prompter;
    QGroupBox* m_filesaveoptions;
    QGroupBox* m_traceoptions;
    QGroupBox* m_lcddisplayoption;
    QPushButton* m_opencom;
    QPushButton* m_closecom;
    // Used only while the program has not given the window its ICE link.
    std::unique_ptr<korvan::link::IceLink> m_ownlink;
};

} // namespace emudesk
