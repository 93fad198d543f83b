// The option control events: picking an item writes the option at once,
// entering a per-key box moves the key pointer, a click in the key list
// commits the per-key values and moves the pointer key, the all-keys
// buttons copy the present key to every key, and the enhance mode button
// switches between the default and the enhanced view.
#include "padtuner/cfgtree.h"
#include "padtuner/touchpadtool.h"

namespace padtuner {

namespace {
// "column[k]" gives the column and k; false for a single box's name.
[[nodiscard]] bool splitColumnName(const QString& name, QString* column, int* k)
{
    const int open = name.indexOf(QLatin1Char('['));
    if (open <= 0 || !name.endsWith(QLatin1Char(']')))
        return false;
    bool ok = false;
    *k = name.mid(open + 1, name.size() - open - 2).toInt(&ok);
    *column = name.left(open);
    return ok && *k >= 0 && *k < kKeyRows;
}
} // namespace

void TouchpadTool::optionboxChange(const QString& box)
{
    QString column;
    int k = 0;
    if (splitColumnName(box, &column, &k)) {
        const ColumnEvent* e = m_profile.columnEvent(column);
        if (!e)
            return;
        st.keypointer = k;
        setPointerCaption();
        if (e->section.isEmpty())
            return;
        ComboControl* c = combo(columnBoxName(column, st.keypointer));
        const int i = c ? c->itemIndex() : -1;
        if (i >= 0)
            encodekeyoption(i, e->section, QStringLiteral("data"), e->type);
        return;
    }
    const BoxEvent* e = m_profile.boxEvent(box);
    if (!e)
        return;
    if (e->enablesEnhanceButton)
        if (Control* b = ctl(QStringLiteral("enhancemodebutton")))
            b->setEnabled(true);
    ComboControl* c = combo(box);
    // A typed text that is no item is checked only at save.
    const int i = c ? c->itemIndex() : -1;
    if (i < 0)
        return;
    switch (e->kind) {
    case BoxEvent::MaxKeyNumber: setmaxkeynumber(i); break;
    case BoxEvent::Option:
        encodeoption(i, e->section, QStringLiteral("data"), e->type);
        forcekeytypereset();
        break;
    case BoxEvent::KeyOption: encodekeyoption(i, e->section, QStringLiteral("data"), e->type); break;
    case BoxEvent::Nothing: break;
    }
}

void TouchpadTool::optionboxEnter(const QString& box)
{
    QString column;
    int k = 0;
    if (!splitColumnName(box, &column, &k))
        return;
    const ColumnEvent* e = m_profile.columnEvent(column);
    if (!e || !e->hasEnter)
        return;
    st.keypointer = k;
    setPointerCaption();
}

void TouchpadTool::keylistboxMouseDown(int index)
{
    ListControl* keys = m_view.list(QStringLiteral("keylistbox"));
    if (!keys || index < 0 || index >= keys->itemCount())
        return;
    // The per-key values of every key are checked and written before the
    // pointer moves.
    const int ok = commitkeyvalues();
    for (int j = 0; j < keys->itemCount(); ++j)
        if (j != index)
            keys->setSelected(j, false);
    if (ok == 1) {
        st.keynumberpointer = index;
        encodeoption(index, QStringLiteral("maxkeynumber expectcount"), QStringLiteral("pointer maxkeynumber"), 0);
        showkeyoptions();
    } else {
        keys->setSelected(index, false);
        keys->setSelected(st.keynumberpointer, true);
    }
}

void TouchpadTool::showkeyoptions()
{
    for (const KeyRow& row : *m_profile.keyRows)
        if (isShown(row.option))
            showkeyoption(row.section, QStringLiteral("data"), row.type);
}

void TouchpadTool::showkeyoption(const QString& section, const QString& key, int type)
{
    if (!st.bodynode)
        return;
    for (int s = 0; s < st.bodynode->childCount(); ++s) {
        const TreeNode* sec = st.bodynode->child(s);
        if (sec->text() != section)
            continue;
        for (int k = 0; k < sec->childCount(); ++k) {
            const TreeNode* keynode = sec->child(k);
            if (keynode->text() != key)
                continue;
            const TreeNode* line = keynode->child(st.keynumberpointer / 8);
            if (!line)
                continue;
            switch (type) {
            case 0: showdebounce(line->text()); break;
            case 1: showsensibility(line->text()); break;
            case 2: showcountcompensation(line->text()); break;
            case 3: showdirectmodeoutput(line->text()); break;
            default: break;
            }
        }
    }
}

void TouchpadTool::enhancemodebuttonClick()
{
    Control* b = ctl(QStringLiteral("enhancemodebutton"));
    if (st.enhancemode == 1) {
        st.enhancemode = 0;
        if (b)
            b->setCaption(QStringLiteral("enhance mode"));
        hideenhancecontrols();
    } else {
        st.enhancemode = 1;
        if (b)
            b->setCaption(QStringLiteral("default mode"));
        showenhancecontrols();
    }
}

void TouchpadTool::hideenhancecontrols()
{
    runpass(m_profile.hideEnhance);
}

void TouchpadTool::showenhancecontrols()
{
    runpass(m_profile.showEnhance);
}

} // namespace padtuner
