/*
 * Holds a tool window's state in plain members, so that a test can set it, let the tool act on it
 * and read back the result. MemoryView hands out MemoryControl and MemoryList objects through the
 * PadView interface and keeps design controls, lists and run-time controls apart: control() finds
 * the first two kinds only, made() the third. Requests to show the watch or close the window are
 * merely counted.
 */
#pragma once
// A window of plain data for the touch-pad tool: every control the tool
// names, with its items, text and flags, and no widget. Tests drive the
// tool's logic through it; the design-time state matches the real window's.
#include "padtuner/controls.h"
#include "padtuner/optiontable.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <memory>

namespace padtuner {

// Serves for design controls, run-time combos and run-time labels alike. The text and the item
// index are separate fields that setCaption, pick and clearItems bring into step; addItem changes
// neither.
class MemoryControl : public ComboControl {
public:
    explicit MemoryControl(const QString& name) : m_name(name) {}
    QString name() const override { return m_name; }
    void setVisible(bool on) override { m_visible = on; }
    bool visible() const override { return m_visible; }
    void setEnabled(bool on) override { m_enabled = on; }
    bool enabled() const override { return m_enabled; }
    void setCaption(const QString& text) override;
    QString caption() const override { return m_text; }
    void clearItems() override;
    void addItem(const QString& text) override { m_items << text; }
    int itemCount() const override { return int(m_items.size()); }
    // An index out of range gives an empty string.
    QString itemText(int i) const override { return m_items.value(i); }
    int itemIndex() const override { return m_index; }
    // The user picks item i.
    void pick(int i);

    // Filled by createCombo and createLabel; a design control keeps the default one.
    ControlPlace place;
    bool isLabel = false;

private:
    QString m_name;
    bool m_visible = true;
    bool m_enabled = true;
    QString m_text;
    QStringList m_items;
    int m_index = -1;
};

// Item texts and selected flags lie in two parallel lists that addItem and clearItems change
// together. The item index is apart from the flags: setting one does not touch the other.
class MemoryList : public ListControl {
public:
    explicit MemoryList(const QString& name) : m_name(name) {}
    QString name() const override { return m_name; }
    void setVisible(bool on) override { m_visible = on; }
    bool visible() const override { return m_visible; }
    void setEnabled(bool on) override { m_enabled = on; }
    bool enabled() const override { return m_enabled; }
    // The text is dropped, so caption() stays empty whatever was set.
    void setCaption(const QString&) override {}
    QString caption() const override { return QString(); }
    void clearItems() override;
    void addItem(const QString& text) override;
    int itemCount() const override { return int(m_items.size()); }
    QString itemText(int i) const override { return m_items.value(i); }
    void setItemIndex(int i) override;
    int itemIndex() const override { return m_index; }
    void setSelected(int i, bool on) override;
    // A row that does not exist counts as not selected.
    bool isSelected(int i) const override { return m_selected.value(i, false); }
    QStringList items() const { return m_items; }

private:
    QString m_name;
    bool m_visible = true;
    bool m_enabled = true;
    QStringList m_items;
    QList<bool> m_selected;
    int m_index = -1;
};

// A pointer it returns stays good while the view keeps the object: for design controls and lists
// as long as the view lives, for a run-time control until destroy.
class MemoryView : public PadView {
public:
    MemoryView();
    Control* control(const QString& name) override;
    ListControl* list(const QString& name) override;
    ComboControl* createCombo(const ControlPlace& place) override;
    Control* createLabel(const ControlPlace& place) override;
    void destroy(Control* control) override;
    void setActivePage(const QString& page) override { m_page = page; }
    QString activePage() const override { return m_page; }
    // An edit that was never written to reads as an empty list.
    QStringList lines(const QString& edit) const override { return m_lines.value(edit); }
    void setLines(const QString& edit, const QStringList& lines) override { m_lines.insert(edit, lines); }
    void showWatch() override { ++watchShown; }
    void closeWindow() override { ++closeRequests; }

    // A run-time control by name (nullptr when none); the names made, in order.
    MemoryControl* made(const QString& name) const;
    QStringList madeNames() const;
    MemoryList* memoryList(const QString& name) const;

    int watchShown = 0;
    int closeRequests = 0;

private:
    QHash<QString, std::shared_ptr<MemoryControl>> m_design;
    QHash<QString, std::shared_ptr<MemoryList>> m_lists;
    // Kept in the order made, which madeNames() reports; a name may occur twice, and made() then
    // gives the earlier one.
    QList<std::shared_ptr<MemoryControl>> m_made;
    QHash<QString, QStringList> m_lines;
    QString m_page;
};

} // namespace padtuner
