// Option value lists, mark parsing and the value decoders.
#include "padtuner/cfgtree.h"
#include "padtuner/hexfields.h"
#include "padtuner/touchpadtool.h"

namespace padtuner {

namespace {
// Ties an option whose choices are free texts to the two PadState members that hold them. Member
// pointers let one routine fill and count the table of whichever option is being loaded.
struct TextTable {
    int option;
    QStringList PadState::*table;
    int PadState::*count;
};

// An option listed here gets its choices as texts from the configuration's child lines; for an
// option left out, textTable returns null and loadoption passes the list key's value to
// buildvaluelist instead.
const TextTable kTextTables[] = {
    {7, &PadState::refreshtypetexts, &PadState::refreshtypecount},
    {8, &PadState::systempowertexts, &PadState::systempowercount},
    {9, &PadState::outputleveltexts, &PadState::outputlevelcount},
    {10, &PadState::outputtypetexts, &PadState::outputtypecount},
    {11, &PadState::directmodeoutputtexts, &PadState::directmodeoutputcount},
    {12, &PadState::inputholdresettexts, &PadState::inputholdresetcount},
    {16, &PadState::keytypetexts, &PadState::keytypecount},
    {17, &PadState::testdisplaytexts, &PadState::testdisplaycount},
    {18, &PadState::serialmodetexts, &PadState::serialmodecount},
};

const TextTable* textTable(int option)
{
    for (const TextTable& t : kTextTables)
        if (t.option == option)
            return &t;
    return nullptr;
}

// Turns a list number into the text the user picks. With n 3 and step 4, Ms gives "12ms" and Sec
// gives "12sec", while Decimal ignores step and gives "3".
QString itemText(ItemForm form, int n, int step)
{
    switch (form) {
    case ItemForm::Decimal:
        return QString::number(n);
    case ItemForm::Ms:
        return QString::number(n * step) + QStringLiteral("ms");
    case ItemForm::TenthsSec:
        return tenthstext(n * step) + QStringLiteral("sec");
    case ItemForm::Sec:
        return QString::number(n * step) + QStringLiteral("sec");
    }
    // Reached when form holds a value outside the cases above; the list then gets an empty item.
    return QString();
}
} // namespace

// ---------------------------------------------------------------- lists

void TouchpadTool::buildvaluelist(int option, const QString& mark)
{
    // Options 2 and 3 share one mark, so either number rebuilds both lists.
    if (option == 2 || option == 3) {
        buildsensibilitylists(mark);
        return;
    }
    const ValueListSpec* v = m_profile.valueList(option);
    if (!v)
        return;
    const QList<ComboControl*> boxes = optionBoxes(option);
    for (ComboControl* b : boxes)
        b->clearItems();
    int step = 0;
    int highest = 0;
    // The mark text is read by fixed columns. Count and WideCount carry just the highest number,
    // in two or four hex digits; StepCount has the step in columns 1 to 4 and the highest number
    // in columns 10 and 11.
    switch (v->form) {
    case MarkForm::Count:
        highest = hextobyte(chars(mark, 1, 2));
        break;
    case MarkForm::WideCount:
        highest = hextowordupper(chars(mark, 1, 4));
        break;
    case MarkForm::StepCount:
        step = hextowordupper(chars(mark, 1, 4));
        highest = hextobyte(chars(mark, 10, 2));
        break;
    }
    // A spec without a step member skips this; for the Count forms a step member would receive 0.
    if (v->step)
        st.*(v->step) = step;
    // Stored before the visibility test, so the mark is up to date even when the guard option is
    // hidden and its boxes stay empty.
    st.*(v->mark) = highest;
    if (v->guardOption >= 0 && !isShown(v->guardOption))
        return;
    QStringList items;
    // The optional first item stands ahead of the numbered ones, so box positions are then shifted
    // by one against the numbers.
    if (!v->firstItem.isEmpty())
        items << v->firstItem;
    // Both ends are inclusive. With firstN 1, highest 5 and lastExtra 0 the list runs from 1 to 5;
    // when the upper end lies below firstN no numbered item is added.
    for (int n = v->firstN; n <= highest + v->lastExtra; ++n)
        items << itemText(v->item, n, step);
    // The state keeps the same texts in the same order as the boxes, so the two have to be changed
    // together.
    st.*(v->list) = items;
    for (ComboControl* b : boxes)
        b->addItems(items);
}

// Builds the lists of options 2 and 3 from one mark. For a hidden side the boxes are emptied and
// the mark stored, but its list in the state keeps the earlier content.
void TouchpadTool::buildsensibilitylists(const QString& mark)
{
    // Both sides share the mark; each side is made only while its option is shown.
    for (int option : {2, 3}) {
        const ValueListSpec* v = m_profile.valueList(option);
        if (!v)
            continue;
        const QList<ComboControl*> boxes = optionBoxes(option);
        for (ComboControl* b : boxes)
            b->clearItems();
        const int highest = hextowordupper(chars(mark, 1, 4));
        st.*(v->mark) = highest;
        if (!isShown(option))
            continue;
        QStringList items;
        // The step passed is 0, so these specs need an item form that does not multiply by it; Ms
        // or Sec would give zero for each entry.
        for (int n = v->firstN; n <= highest + v->lastExtra; ++n)
            items << itemText(v->item, n, 0);
        st.*(v->list) = items;
        for (ComboControl* b : boxes)
            b->addItems(items);
    }
}

// Adds one choice to the option's boxes and stores it in the table under index. That index is the
// value the decoders later look up, so texts must be added in the order of their values. An option
// without a text table is ignored.
void TouchpadTool::addoptiontext(int option, const QString& text, int index)
{
    const TextTable* t = textTable(option);
    if (!t)
        return;
    for (ComboControl* b : optionBoxes(option))
        b->addItem(text);
    setTableEntry(st.*(t->table), index, text);
}

// ---------------------------------------------------------------- decoders

void TouchpadTool::showmaxkeynumber(const QString& data)
{
    // The place and width of the field depend on the build: one hex digit can express up to 16
    // keys, two digits more.
    const BuildProfile::Field f = m_profile.maxkeynumberField;
    const QString field = chars(data, f.column, f.digits);
    // The stored number is the highest key index, not the key count: 7 means eight keys, so the
    // box shows 8 and the list runs from key1 to key8.
    const int v = f.digits == 1 ? hextonibble(field) : hextobyte(field);
    ListControl* keys = m_view.list(QStringLiteral("keylistbox"));
    // Cleared before the range check, so a refused value leaves the key list empty while the box
    // and maxkeynumbervalue keep what they had.
    keys->clearItems();
    if (v > st.maxkeynumbermark) {
        message(QStringLiteral("the default.cfg set the max key number larger than the max key number mark "));
        return;
    }
    if (ComboControl* box = combo(QStringLiteral("maxkeynumberbox")))
        box->setText(QString::number(v + 1));
    st.maxkeynumbervalue = v;
    for (int k = 1; k <= v + 1; ++k)
        keys->addItem(QStringLiteral("key") + QString::number(k) + QStringLiteral(" function"));
}

// Selects the key whose settings the single boxes show. The pointer counts from 0 and is checked
// against maxkeynumbervalue, so showmaxkeynumber has to run first for the check to use the new
// configuration's limit.
void TouchpadTool::showkeypointer(const QString& pointer)
{
    const int v = hextobyte(chars(pointer, 1, 2));
    if (v > st.maxkeynumbervalue) {
        message(QStringLiteral("the default.cfg set the max key number pointer larger than the max key number "));
        return;
    }
    ListControl* keys = m_view.list(QStringLiteral("keylistbox"));
    // The list may hold fewer rows than the pointer asks for, for instance after a refused key
    // number; the selection is then skipped but the pointer is still stored.
    if (v < keys->itemCount())
        keys->setSelected(v, true);
    st.keynumberpointer = v;
    st.keypointer = v;
    if (Control* b = ctl(QStringLiteral("allkeysamebutton")))
        b->setCaption(allKeySameCaption(v));
}

// Shows one key's byte from a line that holds eight keys, six characters apart. With offset 8, key
// 0 is read at column 8 and key 1 at column 14. A value above mark brings up the message and
// leaves the box unchanged; text turns an accepted value into the box's wording.
void TouchpadTool::showKeyByte(ComboControl* box, const QString& data, int k, int offset, int mark,
    const QString& messageText, const std::function<QString(int)>& text)
{
    // Returning before the byte is read means that a missing box also suppresses its range
    // message.
    if (!box)
        return;
    const int v = hextobyte(chars(data, 6 * k + offset, 2));
    if (v > mark) {
        message(messageText);
        return;
    }
    box->setText(text(v));
}

void TouchpadTool::showdebounce(const QString& data)
{
    // The line passed in already belongs to the selected key's group of eight, so only the
    // position within the group is needed.
    const int p = st.keynumberpointer % 8;
    const QString pressMsg =
        QStringLiteral("the default.cfg set the debounce on counter larger than the debounce mark counter ");
    const QString releaseMsg =
        QStringLiteral("the default.cfg set the debounce off counter larger than the debounce mark counter ");
    const int step = st.debouncestep;
    // The data holds a count of steps, and the mark limits that count rather than the
    // milliseconds. With step 4 a value of 3 is shown as "12ms", which matches the item text made
    // by itemText.
    const auto ms = [step](int v) { return QString::number(v * step) + QStringLiteral("ms"); };
    const int mark = st.debouncemark;
    // The press value stands at offset 10 and the release value before it at offset 8. The single
    // boxes show the selected key, the loops below the whole group, so an excessive byte of the
    // selected key can be reported twice.
    showKeyByte(combo(QStringLiteral("pressondebouncebox")), data, p, 10, mark, pressMsg, ms);
    showKeyByte(combo(QStringLiteral("pressoffdebouncebox")), data, p, 8, mark, releaseMsg, ms);
    for (int k = 0; k < kKeyRows; ++k)
        showKeyByte(combo(columnBoxName(QStringLiteral("pressondebounceboxeach8"), k)), data, k, 10, mark, pressMsg, ms);
    for (int k = 0; k < kKeyRows; ++k)
        showKeyByte(
            combo(columnBoxName(QStringLiteral("pressoffdebounceboxeach8"), k)), data, k, 8, mark, releaseMsg, ms);
}

// Works like showdebounce with plain numbers, but each side is decoded only while its option is
// shown, since buildsensibilitylists leaves the boxes of a hidden side empty.
void TouchpadTool::showsensibility(const QString& data)
{
    const int p = st.keynumberpointer % 8;
    const bool press = isShown(2);
    const bool release = isShown(3);
    const QString pressMsg =
        QStringLiteral("the default.cfg set the press on sensibility larger than the sensibility mark ");
    const QString releaseMsg =
        QStringLiteral("the default.cfg set the press off sensibility larger than the sensibility mark ");
    const auto dec = [](int v) { return QString::number(v); };
    const int mark = st.sensibilitymark;
    if (press)
        showKeyByte(combo(QStringLiteral("pressonsensebox")), data, p, 10, mark, pressMsg, dec);
    if (release)
        showKeyByte(combo(QStringLiteral("pressoffsensebox")), data, p, 8, mark, releaseMsg, dec);
    if (press)
        for (int k = 0; k < kKeyRows; ++k)
            showKeyByte(combo(columnBoxName(QStringLiteral("pressonsenseboxeach8"), k)), data, k, 10, mark, pressMsg, dec);
    if (release)
        for (int k = 0; k < kKeyRows; ++k)
            showKeyByte(
                combo(columnBoxName(QStringLiteral("pressoffsenseboxeach8"), k)), data, k, 8, mark, releaseMsg, dec);
}

// One byte per key is used here, at offset 8: first for the selected key's box, then for the eight
// boxes of the group.
void TouchpadTool::showcountcompensation(const QString& data)
{
    const int p = st.keynumberpointer % 8;
    const QString msg =
        QStringLiteral("the default.cfg set the count compensation larger than the count compensation mark ");
    const auto dec = [](int v) { return QString::number(v); };
    const int mark = st.countcompensationmark;
    showKeyByte(combo(QStringLiteral("channelresistancebox")), data, p, 8, mark, msg, dec);
    for (int k = 0; k < kKeyRows; ++k)
        showKeyByte(combo(columnBoxName(QStringLiteral("channelresistanceboxeach8"), k)), data, k, 8, mark, msg, dec);
}

void TouchpadTool::showexpectcount(const QString& data)
{
    // The column comes from the profile because builds place this field differently.
    const BuildProfile::Field f = m_profile.expectcountField;
    const int v = hextobyte(chars(data, f.column, 2));
    if (v > st.expectcountmark) {
        message(QStringLiteral("the default.cfg set the expect count larger than the expect count mark "));
        return;
    }
    if (ComboControl* box = combo(QStringLiteral("expectcountbox")))
        box->setText(QString::number(v));
}

void TouchpadTool::showrefreshtime(const QString& data)
{
    const int v = hextobyte(chars(data, 8, 2));
    // The data counts eighths of a second, while mark times step counts tenths, so both are
    // reduced to whole seconds. With mark 20 and step 5 the limit is 10: value 87 gives 10 and
    // passes, 88 gives 11 and is refused.
    if (v / 8 > (st.refreshtimemark * st.refreshtimestep) / 10) {
        message(QStringLiteral("the default.cfg set the refresh time larger than the refresh time mark  "));
        return;
    }
    // Eighths become tenths, rounded down: 12 gives 15 tenths, and 4 gives 5. The multiplication
    // comes first, as dividing first would lose the fraction.
    QString text = tenthstext((v * 10) / 8);
    if (v == 0 || v == 4)
        text.prepend(QLatin1Char('0'));
    if (ComboControl* box = combo(QStringLiteral("refreshtimebox")))
        box->setText(text + QStringLiteral("sec"));
}

void TouchpadTool::showrefreshtype(const QString& data)
{
    const int t = hextobyte(chars(data, 8, 2));
    ComboControl* box = combo(QStringLiteral("refreshtypebox"));
    // A zero time byte selects the third text, and the time box is hidden because there is no time
    // to set. Any other value shows it again.
    if (t == 0) {
        if (box)
            box->setText(tableEntry(st.refreshtypetexts, 2));
        setVisibleWithLabel(QStringLiteral("refreshtimebox"), false);
        return;
    }
    setVisibleWithLabel(QStringLiteral("refreshtimebox"), true);
    // Bit 1 of the digit picks between the first two texts; showsystempower reads bit 0 of a digit
    // in the same column.
    const bool timed = hextonibble(chars(data, 11, 1)) & 2;
    if (box)
        box->setText(tableEntry(st.refreshtypetexts, timed ? 1 : 0));
}

void TouchpadTool::showsystempower(const QString& data)
{
    const int v = hextonibble(chars(data, 11, 1)) & 1;
    if (ComboControl* box = combo(QStringLiteral("systempowerbox")))
        box->setText(tableEntry(st.systempowertexts, v));
}

void TouchpadTool::showoutputlevel(const QString& data)
{
    const int v = hextonibble(chars(data, 11, 1));
    if (ComboControl* box = combo(QStringLiteral("outputlevelbox")))
        box->setText(tableEntry(st.outputleveltexts, v));
}

void TouchpadTool::showoutputtype(const QString& data)
{
    const int v = hextonibble(chars(data, m_profile.outputtypeField.column, 1));
    // The effects on the window are applied even when the box does not exist. loadoption gets here
    // only while a user configuration is active.
    applyoutputtype(v, false);
    if (ComboControl* box = combo(QStringLiteral("outputtypebox")))
        box->setText(tableEntry(st.outputtypetexts, v));
}

// Three bytes serve as bit planes with one bit per key, and the number of the plane holding a
// key's bit is the index of its output text. The low byte of w is plane 0, its high byte plane 1
// and x plane 2. With w 0x0201, key 0 is in plane 0 and key 1 in plane 1.
void TouchpadTool::showdirectmodeoutput(const QString& data)
{
    const int w = hextowordupper(chars(data, 8, 4));
    const int x = hextobyte(chars(data, 14, 2));
    const int planes[3] = {w & 0xFF, (w >> 8) & 0xFF, x};
    // The plane (0, 1, 2) that holds key k's bit, -1 when none does.
    const auto planeOf = [&](int k) {
        // The lowest plane wins when a key's bit is set in more than one.
        for (int i = 0; i < 3; ++i)
            if (planes[i] & (1 << k))
                return i;
        return -1;
    };
    const int p = st.keynumberpointer % 8;
    const int plane = planeOf(p);
    if (plane < 0) {
        message(QStringLiteral("the default.cfg set the direct mode output wrong default data  "));
    } else if (ComboControl* box = combo(QStringLiteral("directmodeoutputbox"))) {
        box->setText(tableEntry(st.directmodeoutputtexts, plane));
    }
    // Each key's box shows the plane of its own key.
    for (int k = 0; k < kKeyRows; ++k) {
        const int own = planeOf(k);
        ComboControl* box = combo(columnBoxName(QStringLiteral("directmodeoutputboxeach8"), k));
        // A key without a bit in any plane keeps its old box text; a message is given just for the
        // selected key.
        if (box && own >= 0)
            box->setText(tableEntry(st.directmodeoutputtexts, own));
    }
}

void TouchpadTool::showinputholdreset(const QString& data)
{
    const int v = hextoword12(chars(data, 9, 3));
    ComboControl* box = combo(QStringLiteral("inputholdresetbox"));
    // Zero means no reset time: the second text is chosen and the time box hidden. Any other value
    // chooses the first text and shows the time box.
    if (v == 0) {
        if (box)
            box->setText(tableEntry(st.inputholdresettexts, 1));
        setVisibleWithLabel(QStringLiteral("inputholdresettimebox"), false);
    } else {
        if (box)
            box->setText(tableEntry(st.inputholdresettexts, 0));
        setVisibleWithLabel(QStringLiteral("inputholdresettimebox"), true);
    }
}

void TouchpadTool::showholdresettime(const QString& data)
{
    const int v = hextoword12(chars(data, 9, 3));
    // Eighths of a second again, in three hex digits, but here mark times step is already in
    // seconds. A value of 80 is 10 seconds, and so is 87, as the remainder is dropped.
    if (v / 8 > st.holdresettimemark * st.holdresettimestep) {
        message(QStringLiteral(
            "the default.cfg set the input hold reset time larger than the input hold reset time mark  "));
        return;
    }
    if (ComboControl* box = combo(QStringLiteral("inputholdresettimebox")))
        box->setText(QString::number(v / 8) + QStringLiteral("sec"));
}

void TouchpadTool::showsleepcountvalue(const QString& data)
{
    // The count value is the byte at column 8; showsleepcountoffset reads the next byte, at column
    // 10, against its own mark.
    const int v = hextobyte(chars(data, 8, 2));
    if (v > st.sleepcountvaluemark) {
        message(QStringLiteral("the default.cfg set the sleep count value larger than the sleep count value mark "));
        return;
    }
    if (ComboControl* box = combo(QStringLiteral("sleepcountvaluebox")))
        box->setText(QString::number(v));
}

void TouchpadTool::showsleepcountoffset(const QString& data)
{
    const int v = hextobyte(chars(data, 10, 2));
    if (v > st.sleepcountoffsetmark) {
        message(
            QStringLiteral("the default.cfg set the sleep count offset larger than the sleep count offset mark "));
        return;
    }
    if (ComboControl* box = combo(QStringLiteral("sleepcountoffsetbox")))
        box->setText(QString::number(v));
}

void TouchpadTool::showkeytype(const QString& data)
{
    const int v = hextonibble(chars(data, 10, 1));
    if (ComboControl* box = combo(QStringLiteral("keysuppressionbox")))
        box->setText(tableEntry(st.keytypetexts, v));
    // Comes after the box text is set because the key type caption includes that text.
    keytypecaption();
    // Type 0 is multi key and any other type single key. The flag is set before the view pass
    // runs, and the pass is chosen by the same test.
    st.multikey = v == 0 ? 1 : 0;
    runpass(v == 0 ? m_profile.keyTypeMultiShown : m_profile.keyTypeSingleShown);
}

void TouchpadTool::showtestdisplay(const QString& data)
{
    const int v = hextonibble(chars(data, 11, 1));
    if (ComboControl* box = combo(QStringLiteral("testdisplaybox")))
        box->setText(tableEntry(st.testdisplaytexts, v));
}

void TouchpadTool::showserialmode(const QString& data)
{
    const int v = hextonibble(chars(data, 11, 1));
    if (ComboControl* box = combo(QStringLiteral("serialmodebox")))
        box->setText(tableEntry(st.serialmodetexts, v));
}

void TouchpadTool::showkeylimit(const QString& data)
{
    const int v = hextobyte(chars(data, 8, 2));
    if (v > st.keylimitmark) {
        message(QStringLiteral("the default.cfg set the multi key limit larger than the multi key limit mark "));
        return;
    }
    // Zero is a valid setting and is shown as a word, since it switches the limit off.
    if (ComboControl* box = combo(QStringLiteral("multikeylimitbox")))
        box->setText(v == 0 ? QStringLiteral("disable") : QString::number(v));
}

// ---------------------------------------------------------------- loaders

void TouchpadTool::readselectflags()
{
    // With no configuration body loaded the flags keep their values.
    if (!st.bodynode)
        return;
    for (int s = 0; s < st.bodynode->childCount(); ++s) {
        const TreeNode* section = st.bodynode->child(s);
        // The walks are not left after a match, so several walks may read the same section, each
        // with its own keys.
        for (const SelectWalk& walk : *m_profile.selectWalks) {
            if (walk.section != section->text())
                continue;
            for (int k = 0; k < section->childCount(); ++k) {
                const TreeNode* key = section->child(k);
                bool stop = false;
                for (int i = 0; i < walk.keys.size(); ++i) {
                    if (key->text() != walk.keys.at(i).first)
                        continue;
                    const int option = walk.keys.at(i).second;
                    // An option number beyond the flag list is skipped, but its key can still end
                    // the walk.
                    if (option < st.optionshown.size())
                        st.optionshown[option] = keyValue(key);
                    // The last key of a walk ends the scan of the section. With keys A, B and C, a
                    // B that follows C in the configuration is not read, so the order of the
                    // walk's keys matters.
                    stop = i == walk.keys.size() - 1;
                    break;
                }
                if (stop)
                    break;
            }
        }
    }
}

// Sends a data text to the decoder of its option. Option 3 has no case because showsensibility
// decodes the press and release sides from one text.
void TouchpadTool::decodeData(int option, const QString& data)
{
    switch (option) {
    case 0: showmaxkeynumber(data); break;
    case 1: showdebounce(data); break;
    case 2: showsensibility(data); break;
    case 4: showcountcompensation(data); break;
    case 5: showexpectcount(data); break;
    case 6: showrefreshtime(data); break;
    case 7: showrefreshtype(data); break;
    case 8: showsystempower(data); break;
    case 9: showoutputlevel(data); break;
    case 10: showoutputtype(data); break;
    case 11: showdirectmodeoutput(data); break;
    case 12: showinputholdreset(data); break;
    case 13: showholdresettime(data); break;
    case 14: showsleepcountvalue(data); break;
    case 15: showsleepcountoffset(data); break;
    case 16: showkeytype(data); break;
    case 17: showtestdisplay(data); break;
    case 18: showserialmode(data); break;
    case 19: showkeylimit(data); break;
    default: break;
    }
}

// Loads one option from the configuration: its choices first, then its data. Keys are handled in
// the order they stand in the section, so the list key has to precede the data key; otherwise the
// data is checked against the marks and texts of an earlier load.
void TouchpadTool::loadoption(int n)
{
    const OptionSource* src = m_profile.optionSource(n);
    // Option 3 is loaded together with option 2, which builds and decodes both sides.
    if (n == 3 || !src || !st.bodynode)
        return;
    // Options 1, 2, 4 and 11 keep one data line per group of eight keys.
    const bool perKey = n == 1 || n == 2 || n == 4 || n == 11;
    const TextTable* text = textTable(n);
    const bool outputType = n == 10;
    for (int s = 0; s < st.bodynode->childCount(); ++s) {
        const TreeNode* section = st.bodynode->child(s);
        if (section->text() != src->section)
            continue;
        for (int k = 0; k < section->childCount(); ++k) {
            const TreeNode* key = section->child(k);
            bool has = false;
            const QString value = keyValue(key, &has);
            if (key->text() == src->listKey) {
                if (text) {
                    // The two ways of counting differ for an empty list: here the count becomes 0,
                    // whereas counting while adding leaves the previous count in place.
                    if (!src->countWhileAdding)
                        st.*(text->count) = key->childCount();
                    for (ComboControl* b : optionBoxes(n))
                        b->clearItems();
                    for (int i = 0; i < key->childCount(); ++i) {
                        addoptiontext(n, key->child(i)->text(), i);
                        if (src->countWhileAdding)
                            st.*(text->count) = i + 1;
                    }
                } else if (has) {
                    buildvaluelist(n, value);
                }
            } else if (key->text() == src->dataKey) {
                if (outputType) {
                    // The output type is decoded for a user configuration only, because decoding
                    // also changes the window; the default configuration gets just a box text
                    // after the key loop.
                    if (st.usercfgactive == 1 && has)
                        decodeData(n, value);
                } else if (perKey) {
                    // The line is chosen by the selected key, so option 0 must be loaded first to
                    // set the pointer. Pointer 10 takes the second line; a group without a line
                    // leaves the boxes as they are.
                    const TreeNode* line = key->child(st.keynumberpointer / 8);
                    if (line)
                        decodeData(n, line->text());
                } else if (has) {
                    decodeData(n, value);
                }
            } else if (n == 0 && key->text() == QLatin1String("pointer maxkeynumber") && has) {
                showkeypointer(value);
            }
        }
        // The default configuration shows the item its data holds, so that it
        // can be saved as it was opened; the other boxes and the output flags
        // stay as they were until a configuration of the user's is loaded.
        if (outputType && st.usercfgactive != 1)
            if (ComboControl* box = combo(QStringLiteral("outputtypebox")))
                box->setText(defaultoutputtypetext(section, src->dataKey));
    }
}

// Finds the output type text for the default configuration without touching the window or the
// state. The profile's default text is returned when the data key is missing, has no value or
// holds a number outside the table; if the key occurs twice, the last usable one counts.
QString TouchpadTool::defaultoutputtypetext(const TreeNode* section, const QString& dataKey) const
{
    QString text = m_profile.outputTypeDefaultText;
    for (int k = 0; k < section->childCount(); ++k) {
        const TreeNode* key = section->child(k);
        bool has = false;
        const QString value = keyValue(key, &has);
        if (key->text() == dataKey && has) {
            const int v = hextonibble(chars(value, m_profile.outputtypeField.column, 1));
            // The bound is the count from the list key, so the texts must be loaded before this
            // call; loadoption ensures that by calling it after its loop over the section.
            if (v >= 0 && v < st.outputtypecount)
                text = tableEntry(st.outputtypetexts, v);
        }
    }
    return text;
}

} // namespace padtuner
