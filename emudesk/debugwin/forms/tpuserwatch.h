#pragma once
// The User Watch window (an MDI child) and its Watch select window.
#include "emudesk/debugwin/userwatch.h"

#include <QWidget>

#include <functional>

class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace emudesk {

class Tpuserwatchselect;

// What the user watch reads from the windows around it.
struct UserWatchLinks {
    // The lines of the program window's source editor.
    std::function<QStringList()> programLines;
    // Entries of the target's data-memory and register-file images.
    UserWatch::ImageRead memoryimage;
    UserWatch::ImageRead registerimage;
};

class Tpuserwatch : public QWidget {
    Q_OBJECT
public:
    explicit Tpuserwatch(QWidget* parent = nullptr);

    void bind(const UserWatchLinks& links) { m_links = links; }
    const UserWatchLinks& links() const { return m_links; }
    // The select window whose ">>", "<<" and filter this window serves.
    void setSelectWindow(Tpuserwatchselect* select);
    // `userwatchrefreshon` lives where the continuous refresh is counted.
    void setRefreshFlag(std::atomic<int>* flag);

    UserWatch& watch() { return m_watch; }
    QPushButton* runContinuouslybtn() const { return m_runContinuouslybtn; }
    QPushButton* btnwatchselect() const { return m_btnwatchselect; }
    QTableWidget* userwatchgrid() const { return m_grid; }
    // The key chord that shows or hides runContinuouslybtn.
    static QKeySequence userwatchchord();
    // What the chord does: shows or hides runContinuouslybtn, its caption
    // following the continuous refresh.
    void togglerunbutton();

public slots:
    void btnwatchselectClick();
    void btnuserwatchselectaddClick();
    void btnuserwatchselectdelClick();
    void parameterseacheditChange(const QString& text);
    void refreshuserwatch();
    void runContinuouslybtnClick();
    void stopuserwatchrefresh();

private:
    void writeGrid();

    UserWatch m_watch;
    UserWatchLinks m_links;
    Tpuserwatchselect* m_select = nullptr;
    QWidget* m_panel;
    QPushButton* m_btnwatchselect;
    QPushButton* m_runContinuouslybtn;
    QTableWidget* m_grid;
};

class Tpuserwatchselect : public QWidget {
    Q_OBJECT
public:
    explicit Tpuserwatchselect(QWidget* parent = nullptr);
    QLineEdit* parameterseachedit() const { return m_edit; }
    QListWidget* parameterlist() const { return m_parameterlist; }
    QListWidget* watchlist() const { return m_watchlist; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* delButton() const { return m_del; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLineEdit* m_edit;
    QListWidget* m_parameterlist;
    QListWidget* m_watchlist;
    QPushButton* m_add;
    QPushButton* m_del;
};

} // namespace emudesk
