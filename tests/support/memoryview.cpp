/*
 * Carries out the state changes of the in-memory window: which item a control has picked, which
 * list rows are selected and which run-time controls exist. The constructor fills two tables,
 * design controls and list boxes, whose entries stay afterwards, while createCombo and createLabel
 * append to a third list that destroy shrinks. Callers get plain pointers; the view's shared
 * pointers own the objects.
 */
#include "support/memoryview.h"

namespace padtuner {

// The index follows the text: the first item equal to it, or -1 when none is. With items A, B, A
// the caption A gives 0. Items added later do not bring the index up to date.
void MemoryControl::setCaption(const QString& text)
{
    m_text = text;
    m_index = int(m_items.indexOf(text));
}

void MemoryControl::clearItems()
{
    m_items.clear();
    m_text.clear();
    m_index = -1;
}

void MemoryControl::pick(int i)
{
    // An index outside the items leaves text and index as they were.
    if (i < 0 || i >= m_items.size())
        return;
    m_index = i;
    m_text = m_items.at(i);
}

void MemoryList::clearItems()
{
    m_items.clear();
    m_selected.clear();
    m_index = -1;
}

void MemoryList::addItem(const QString& text)
{
    m_items << text;
    // One flag per item, so that both lists keep the same length and a row number fits either.
    m_selected << false;
}

void MemoryList::setItemIndex(int i)
{
    // Unlike pick, an index out of range drops the choice instead of keeping the old one.
    m_index = i >= 0 && i < m_items.size() ? i : -1;
}

void MemoryList::setSelected(int i, bool on)
{
    if (i >= 0 && i < m_selected.size())
        m_selected[i] = on;
}

MemoryView::MemoryView()
{
    for (const DesignControl& d : designControls()) {
        auto c = std::make_shared<MemoryControl>(d.name);
        c->setCaption(d.caption);
        c->setVisible(d.visible);
        c->setEnabled(d.enabled);
        m_design.insert(d.name, c);
    }
    m_lists.insert(QStringLiteral("keylistbox"), std::make_shared<MemoryList>(QStringLiteral("keylistbox")));
    m_lists.value(QStringLiteral("keylistbox"))->setVisible(false);
    m_lists.insert(QStringLiteral("serieslistbox"), std::make_shared<MemoryList>(QStringLiteral("serieslistbox")));
    m_lists.value(QStringLiteral("serieslistbox"))->setEnabled(false);
    m_lists.insert(QStringLiteral("bodylistbox"), std::make_shared<MemoryList>(QStringLiteral("bodylistbox")));
}

Control* MemoryView::control(const QString& name)
{
    if (auto c = m_design.value(name))
        return c.get();
    if (auto l = m_lists.value(name))
        return l.get();
    return nullptr;
}

ListControl* MemoryView::list(const QString& name)
{
    return m_lists.value(name).get();
}

MemoryList* MemoryView::memoryList(const QString& name) const
{
    return m_lists.value(name).get();
}

ComboControl* MemoryView::createCombo(const ControlPlace& place)
{
    auto c = std::make_shared<MemoryControl>(place.name);
    c->place = place;
    c->setVisible(place.visible);
    m_made << c;
    return c.get();
}

Control* MemoryView::createLabel(const ControlPlace& place)
{
    auto c = std::make_shared<MemoryControl>(place.name);
    c->place = place;
    c->isLabel = true;
    c->setVisible(place.visible);
    c->setCaption(place.caption);
    m_made << c;
    return c.get();
}

void MemoryView::destroy(Control* control)
{
    // Compared by address, since two run-time controls may share a name; a design control is not
    // in this list and stays.
    for (int i = 0; i < m_made.size(); ++i) {
        if (m_made.at(i).get() == control) {
            m_made.removeAt(i);
            return;
        }
    }
}

MemoryControl* MemoryView::made(const QString& name) const
{
    for (const auto& c : m_made)
        if (c->name() == name)
            return c.get();
    return nullptr;
}

QStringList MemoryView::madeNames() const
{
    QStringList names;
    for (const auto& c : m_made)
        names << c->name();
    return names;
}

} // namespace padtuner
