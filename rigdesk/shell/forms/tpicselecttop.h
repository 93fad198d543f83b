#pragma once
#include <QWidget>

#include <vector>

class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;
class QTabWidget;

namespace rigdesk {

class ListBox;
class RadioGroup;
class RigdeskApp;

// The chip selection window: series and body lists, the chip's option
// groups and clock widgets, the STEP buttons and the one-key mask-option
// commands.
class Tpicselecttop : public QWidget {
    Q_OBJECT
public:
    explicit Tpicselecttop(RigdeskApp& app, QWidget* parent = nullptr);

    // Copies the selection window's view onto the controls.
    void sync();
    // The run-time option group of option j; nullptr when there is none.
    RadioGroup* optionGroup(int j) const;
    int optionGroupCount() const { return int(m_optiongroups.size()); }

    void formpriorityresettoicselectClick();
    // "Select   IC" brought the lists forward: the keyboard goes to them.
    void showLists();

    QScrollArea* scroll;
    QTabWidget* pageicselect;
    QWidget* icitemsheet;
    QWidget* itemoptionsheet;
    QLabel* Panel1;
    ListBox* serieslistbox;
    ListBox* bodylistbox;
    QPushButton* step1button;
    QPushButton* step2button;
    QPushButton* Button1;
    QPushButton* downloadmaskoptionkey;
    QPushButton* downloadmaskoptionandicexilinxkey;
    QPushButton* idwriterbutton = nullptr;
    QMenu* picselectpopup;
    RadioGroup* clocksourceradiogroup;
    QComboBox* clocksourcecombobox;
    QLabel* clocksourcelabel;
    QLabel* resultlabel;
    QComboBox* clocksourcelowcombobox;
    QLabel* clocksourcelownote;
    QLabel* clocksourcelowlabel;
    QLabel* lowresultlabel;

private:
    void rebuildOptionGroups();
    void resetScroll();
    void afterChoice();
    RigdeskApp& m_app;
    int m_shownSeriesRow = -2;
    int m_shownBodyRow = -2;
    std::vector<RadioGroup*> m_optiongroups;
    int m_groupsGeneration = -1;
    bool m_syncing = false;
};

} // namespace rigdesk
