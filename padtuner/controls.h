#pragma once
// What the touch-pad tool's logic needs of its window. The tool's routines
// work on named controls through these interfaces; the window implements
// them with widgets, the tests with MemoryView. So every rule about items,
// texts and visibility lives in the core and runs without a window.
#include <QString>
#include <QStringList>

namespace padtuner {

// Any control: visibility (the control's own flag, not whether its window is
// on screen), enabled state and caption. For a combo box the caption is the
// text of its edit field.
class Control {
public:
    virtual ~Control() = default;
    virtual QString name() const = 0;
    virtual void setVisible(bool on) = 0;
    [[nodiscard]] virtual bool visible() const = 0;
    virtual void setEnabled(bool on) = 0;
    [[nodiscard]] virtual bool enabled() const = 0;
    virtual void setCaption(const QString& text) = 0;
    virtual QString caption() const = 0;
};

// An editable combo box (an option box). Adding items leaves the edit text
// as it is; clearing the items clears it. setCaption selects the item of
// that text when there is one.
class ComboControl : public Control {
public:
    virtual void clearItems() = 0;
    virtual void addItem(const QString& text) = 0;
    virtual void addItems(const QStringList& texts)
    {
        for (const QString& t : texts)
            addItem(t);
    }
    virtual int itemCount() const = 0;
    virtual QString itemText(int i) const = 0;
    QStringList items() const
    {
        QStringList out;
        for (int i = 0; i < itemCount(); ++i)
            out << itemText(i);
        return out;
    }
    // The picked item, -1 when the edit text is no picked item.
    virtual int itemIndex() const = 0;
    QString text() const { return caption(); }
    void setText(const QString& t) { setCaption(t); }
};

// A list box (series, bodies, keys); the key list allows several selected items.
class ListControl : public Control {
public:
    virtual void clearItems() = 0;
    virtual void addItem(const QString& text) = 0;
    virtual int itemCount() const = 0;
    virtual QString itemText(int i) const = 0;
    virtual void setItemIndex(int i) = 0;
    virtual int itemIndex() const = 0;
    virtual void setSelected(int i, bool on) = 0;
    [[nodiscard]] virtual bool isSelected(int i) const = 0;
};

enum class Panel { Ref, Option };

// Where and how a run-time control is made.
struct ControlPlace {
    QString name;
    Panel parent = Panel::Ref;
    int left = 0;
    int top = 0;
    int width = 70;
    int height = 26;
    int tag = 0;
    int fontSize = 12;
    bool visible = true;
    QString caption;   // labels
};

// The pages of the main window.
inline const QString kCustomerSheet = QStringLiteral("customersheet");
inline const QString kObjSheet = QStringLiteral("objsheet");
inline const QString kSelectSheet = QStringLiteral("selectsheet");
// The two object text views.
inline const QString kObjEdit = QStringLiteral("objedit");
inline const QString kInsertObjEdit = QStringLiteral("insertobjedit");

class PadView {
public:
    virtual ~PadView() = default;
    // A control of the window's design ("customerpanel", "filetext",
    // "enhancemodebutton", ...); nullptr when there is none of that name.
    virtual Control* control(const QString& name) = 0;
    // "keylistbox", "serieslistbox", "bodylistbox".
    virtual ListControl* list(const QString& name) = 0;
    // Run-time controls, owned by the window until destroy().
    virtual ComboControl* createCombo(const ControlPlace& place) = 0;
    virtual Control* createLabel(const ControlPlace& place) = 0;
    virtual void destroy(Control* control) = 0;

    virtual void setActivePage(const QString& page) = 0;
    virtual QString activePage() const = 0;
    // The lines of "objedit" and "insertobjedit".
    virtual QStringList lines(const QString& edit) const = 0;
    virtual void setLines(const QString& edit, const QStringList& lines) = 0;

    virtual void showWatch() = 0;
    // Closes the main window, which asks formCloseQuery.
    virtual void closeWindow() = 0;
};

} // namespace padtuner
