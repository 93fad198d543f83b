#pragma once
#include <QMainWindow>

class QAction;
class QListWidget;
class QPushButton;

namespace rigdesk {

class RigdeskApp;
struct MainMenuView;

// The programmer's main window: a borderless menu bar from which every
// command opens another window, starts another program or runs a step.
class Tpkvice : public QMainWindow {
    Q_OBJECT
public:
    explicit Tpkvice(RigdeskApp& app, QWidget* parent = nullptr);

    // A menu item by its object name.
    QAction* item(const QString& name) const;
    void syncMenu(const MainMenuView& view);

    void subselecticClick();
    void mainsimClick();
    void maindownloadClick();
    void mainlcdClick();
    void mainiceClick();
    void subwindowClick();
    void subconfirmselectionClick();
    void objandopttoromClick();
    void romtooptandobjClick();
    void subexitClick();
    void subsupervisorforiceordownloadClick();
    void subsettingdirClick();
    void subtestClick();
    void subviewwatchClick();
    void subtransformfortestClick();
    void helpClick(const QString& fileName);
    void Button1Click();

    QPushButton* Button1;
    QListWidget* romrangelistbox;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenu();
    void fitToMenuBar();
    RigdeskApp& m_app;
};

} // namespace rigdesk
