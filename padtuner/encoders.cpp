// The option encoders: an item index becomes the option's field in its data
// text, the text goes back into the configuration tree and is patched into
// the transform object text; the key type and output type also choose the
// source object file, rebuild the transform object from it and, in the
// builds that keep one, set the touch-pad function number.
#include "padtuner/cfgtree.h"
#include "padtuner/hexfields.h"
#include "padtuner/objpatch.h"
#include "padtuner/touchpadtool.h"

#include "shared/textfile.h"

#include <QFileInfo>

namespace padtuner {

// ---------------------------------------------------------------- patching

void TouchpadTool::patchobjline(const QString& data)
{
    QStringList lines = m_view.lines(kInsertObjEdit);
    // A data address past the object's last line has nowhere to go: the
    // object text stays as it is; the data value keeps the field.
    if (patchdata(lines, data, false))
        m_view.setLines(kInsertObjEdit, lines);
}

void TouchpadTool::patchobjlinealigned(const QString& data)
{
    QStringList lines = m_view.lines(kInsertObjEdit);
    if (patchdata(lines, data, true))
        m_view.setLines(kInsertObjEdit, lines);
}

void TouchpadTool::storeandpatch(const QString& data, bool aligned)
{
    if (st.datanode)
        st.datanode->setText(data);
    if (aligned)
        patchobjlinealigned(data);
    else
        patchobjline(data);
}

void TouchpadTool::setboxtext(const QString& box, const QString& text)
{
    if (ComboControl* c = combo(box))
        c->setText(text);
}

void TouchpadTool::setPointerCaption()
{
    if (Control* b = ctl(QStringLiteral("allkeysamebutton")))
        b->setCaption(allKeySameCaption(st.keypointer));
}

// ---------------------------------------------------------------- object reload and records

void TouchpadTool::reloadsourceobj()
{
    st.objmissing = 0;
    QStringList lines;
    if (!QFileInfo(st.sourceobjpath).isFile() || !korvan::readTextLines(st.sourceobjpath, lines)) {
        st.objmissing = 1;
        warnMissing(st.sourceobjpath);
        return;
    }
    m_view.setLines(kObjEdit, lines);
    if (Control* panel = ctl(QStringLiteral("sourceobjpanel")))
        panel->setCaption(st.sourceobjpath);
    if (m_profile.showsObjVersion)
        showobjversion();
    // The transform object starts again as a copy of the source object,
    // made in memory: every earlier patch is gone.
    m_view.setLines(kInsertObjEdit, lines);
    recordobjfilename();
    if (m_profile.recordsFunctionNumber)
        (void)recordfunctionnumber(); // a failed save is told by reportwrite
}

void TouchpadTool::recordobjfilename()
{
    if (!st.bodynode)
        return;
    for (int i = 0; i < st.bodynode->childCount(); ++i) {
        TreeNode* key = st.bodynode->child(i);
        if (key->text() == QLatin1String("objfilename"))
            if (TreeNode* value = key->firstChild())
                value->setText(st.sourceobjname);
    }
}

bool TouchpadTool::recordfunctionnumber()
{
    TreeNode* value = recordValueNode(st.defaulttree, 1);
    if (!value)
        return true;
    const QString before = value->text();
    value->setText(st.functionnumbertext);
    QString error;
    if (!st.defaulttree.save(st.defaultcfgpath, &error)) {
        // What the programmer reads stays what is on the disk.
        value->setText(before);
        reportwrite(error);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- encoders

void TouchpadTool::encodeoption(int value, const QString& section, const QString& key, int type)
{
    if (!st.bodynode)
        return;
    for (int s = 0; s < st.bodynode->childCount(); ++s) {
        TreeNode* sec = st.bodynode->child(s);
        if (sec->text() != section)
            continue;
        for (int k = 0; k < sec->childCount(); ++k) {
            TreeNode* keynode = sec->child(k);
            // A key without a value has no field to write.
            if (keynode->text() != key || !keynode->firstChild())
                continue;
            st.datanode = keynode->firstChild();
            const QString data = st.datanode->text();
            switch (type) {
            case 0: encodekeypointer(data, value); break;
            case 1: encodemaxkeyexpect(data, value, 0); break;
            case 2: encodemaxkeyexpect(data, value, 2); break;
            case 3: encodeoutputlevel(data, value); break;
            case 4: encodeoutputtype(data, value); break;
            case 5: encodesystempower(data, value); break;
            case 6: encoderefreshtype(data, value); break;
            case 7: encoderefreshtime(data, value); break;
            case 8: encodeinputholdreset(data, value); break;
            case 9: encodeholdresettime(data, value); break;
            case 10: encodesleepcountvalue(data, value); break;
            case 11: encodesleepcountoffset(data, value); break;
            case 12:
                encodekeytype(data, value);
                keytypecaption();
                break;
            case 13: encodetestdisplay(data, value); break;
            case 14: encodeserialmode(data, value); break;
            case 15: encodekeylimit(data, value); break;
            default: break;
            }
        }
    }
}

void TouchpadTool::encodekeypointer(const QString& data, int v)
{
    // The pointer value is no object line: it is not patched.
    if (st.datanode)
        st.datanode->setText(writefield(data, 1, v, 2));
}

void TouchpadTool::encodemaxkeyexpect(const QString& data, int v, int width)
{
    const BuildProfile::Field f = width == 0 ? m_profile.maxkeynumberField : m_profile.expectcountField;
    storeandpatch(writefield(data, f.column, v, f.digits), true);
}

void TouchpadTool::encodeoutputlevel(const QString& data, int v)
{
    storeandpatch(writefield(data, 11, v, 1));
}

void TouchpadTool::encodetestdisplay(const QString& data, int v)
{
    storeandpatch(writefield(data, 11, v, 1));
}

void TouchpadTool::encodeserialmode(const QString& data, int v)
{
    storeandpatch(writefield(data, 11, v, 1));
}

void TouchpadTool::encodesleepcountvalue(const QString& data, int v)
{
    storeandpatch(writefield(data, 8, itemcount(14, v), 2));
}

void TouchpadTool::encodesleepcountoffset(const QString& data, int v)
{
    storeandpatch(writefield(data, 10, v, 2));
}

void TouchpadTool::encodekeylimit(const QString& data, int v)
{
    storeandpatch(writefield(data, 8, itemcount(19, v), 2));
}

void TouchpadTool::encodesystempower(const QString& data, int v)
{
    const int d = hextonibble(chars(data, 11, 1));
    storeandpatch(writefield(data, 11, (d & 14) | v, 1));
}

void TouchpadTool::encoderefreshtime(const QString& data, int v)
{
    // The count of the item in half seconds; the field counts eighths.
    if (v == 0) {
        st.refreshtimeword = 0;
        if (m_profile.refreshTimeZeroWarning && chars(data, 11, 1) == QLatin1String("1"))
            message(QStringLiteral(" warning: sleep mode the refresh time can not be zero"));
    } else {
        st.refreshtimeword = itemcount(6, v) * 4;
    }
    storeandpatch(writefield(data, 8, st.refreshtimeword, 2));
}

void TouchpadTool::showtimebox(const QString& box)
{
    // The time boxes belong to the enhanced view; in the default view a
    // refresh or hold reset turned on leaves its time box where the hiding
    // passes put it (a save commits every option and would otherwise bring
    // both forth, the hold reset time over the hold reset box).
    if (st.enhancemode == 1)
        setVisibleWithLabel(box, true);
}

void TouchpadTool::encoderefreshtype(const QString& data, int v)
{
    const QString timebox = QStringLiteral("refreshtimebox");
    if (v == 2) {
        // Refresh off: the time field is zeroed and the last time kept.
        const int b = hextobyte(chars(data, 8, 2));
        if (b != 0)
            st.refreshtimeword = b;
        storeandpatch(writetext(data, 8, QStringLiteral("00")));
        setVisibleWithLabel(timebox, false);
        return;
    }
    showtimebox(timebox);
    const int w = st.refreshtimeword;
    if (w / 8 > (st.refreshtimemark * st.refreshtimestep) / 10) {
        message(QStringLiteral("the default.cfg set the refresh time larger than the refresh time mark  "));
    } else {
        // The same text the decoder shows, so that the box holds an item:
        // below one second the leading "0" is written out.
        QString text = tenthstext((w * 10) / 8);
        if (w == 0 || w == 4)
            text.prepend(QLatin1Char('0'));
        setboxtext(timebox, text + QStringLiteral("sec"));
    }
    QString out = writefield(data, 8, w, 2);
    const int d = hextonibble(chars(out, 11, 1));
    out = writefield(out, 11, (d & 13) | (2 * v), 1);
    storeandpatch(out);
}

void TouchpadTool::encodeinputholdreset(const QString& data, int v)
{
    const QString timebox = QStringLiteral("inputholdresettimebox");
    if (v == 1) {
        // Disabled: the time field is zeroed and the last time kept.
        const int h = hextoword12(chars(data, 9, 3));
        if (h != 0)
            st.holdresettimeword = h;
        storeandpatch(writetext(data, 9, QStringLiteral("000")));
        setVisibleWithLabel(timebox, false);
        return;
    }
    showtimebox(timebox);
    if (st.holdresettimeword / 8 > st.holdresettimemark * st.holdresettimestep)
        message(QStringLiteral(
            "the default.cfg set the input hold reset time larger than the input hold reset time mark  "));
    else
        setboxtext(timebox, QString::number(st.holdresettimeword / 8) + QStringLiteral("sec"));
    storeandpatch(writefield(data, 9, st.holdresettimeword, 3));
}

void TouchpadTool::encodeholdresettime(const QString& data, int v)
{
    st.holdresettimeword = v == 0 ? 0 : v * 80;
    storeandpatch(writefield(data, 9, st.holdresettimeword, 3));
}

void TouchpadTool::setobjname(const QString& name)
{
    st.sourceobjname = name;
    st.sourceobjpath = local(m_profile.objFolderWindowsPath + st.sourceobjname);
}

void TouchpadTool::keytypecaption()
{
    ComboControl* box = combo(QStringLiteral("keysuppressionbox"));
    if (Control* panel = ctl(QStringLiteral("customerpanel")))
        panel->setCaption(QStringLiteral("  IC:") + (st.seriesnode ? st.seriesnode->text() : QString())
            + m_profile.keyTypeCaption + (box ? box->text() : QString()));
}

void TouchpadTool::encodekeytype(const QString& data, int v)
{
    // A single key has its own object file; multi key the one of the output.
    if (v == 0) {
        st.multikey = 1;
        if (m_profile.recordsFunctionNumber)
            st.functionnumbertext = st.directoutput == 1 ? QStringLiteral("2") : QStringLiteral("3");
        setobjname(st.directoutput == 1 ? m_profile.multiDirectObjName : m_profile.multiSerialObjName);
    } else {
        st.multikey = 0;
        if (m_profile.recordsFunctionNumber)
            st.functionnumbertext = QStringLiteral("1");
        setobjname(m_profile.singleKeyObjName);
    }
    runpass(m_profile.keyTypeEncoded);
    reloadsourceobj();
    // Into the freshly rebuilt transform object text.
    storeandpatch(writefield(data, 10, v, 1));
}

void TouchpadTool::applyoutputtype(int v, bool encoding)
{
    const OutputTypeView& view = v != 0 ? m_profile.serialOutputView : m_profile.directOutputView;
    st.directoutput = v != 0 ? 0 : 1;
    runpass(view.view);
    Control* keytype = ctl(QStringLiteral("keysuppressionbox"));
    if (!encoding || v == 0 || st.multikey == 1) {
        if (keytype)
            keytype->setEnabled(view.keytypeEnabled);
        if (encoding && v != 0)
            st.keytypereset = 0;
    } else if (m_profile.serialOutputResetsKeyType) {
        // A serial output with a single key: the caller forces the key type to 0.
        st.keytypereset = 1;
    }
}

void TouchpadTool::encodeoutputtype(const QString& data, int v)
{
    // The digit is not patched here: it reaches the object through the
    // object file chosen, or through another option of the same data text.
    if (st.datanode)
        st.datanode->setText(writefield(data, m_profile.outputtypeField.column, v, m_profile.outputtypeField.digits));
    if (v != 0) {
        if (m_profile.recordsFunctionNumber)
            st.functionnumbertext = QStringLiteral("3");
        setobjname(m_profile.multiSerialObjName);
    } else {
        if (m_profile.recordsFunctionNumber)
            st.functionnumbertext = st.multikey == 0 ? QStringLiteral("1") : QStringLiteral("2");
        setobjname(st.multikey == 1 ? m_profile.multiDirectObjName : m_profile.singleKeyObjName);
    }
    reloadsourceobj();
    applyoutputtype(v, true);
}

void TouchpadTool::forcekeytypereset()
{
    if (st.keytypereset != 1)
        return;
    encodeoption(0, QStringLiteral("auto power refresh time"), QStringLiteral("data"), 12);
    loadkeytype();
    if (Control* keytype = ctl(QStringLiteral("keysuppressionbox")))
        keytype->setEnabled(false);
    st.keytypereset = 0;
}

int TouchpadTool::itemcount(int option, int v) const
{
    // Item k of a list with a fixed first item: that item is count 0, the
    // others count k - 1 + the first count; without one, k + the first count.
    const ValueListSpec* list = m_profile.valueList(option);
    if (!list)
        return v;
    if (!list->firstItem.isEmpty())
        return v == 0 ? 0 : v - 1 + list->firstN;
    return v + list->firstN;
}

// ---------------------------------------------------------------- per-key encoders

void TouchpadTool::encodekeyoption(int value, const QString& section, const QString& key, int type)
{
    if (!st.bodynode)
        return;
    const int line = st.keynumberpointer / 8;
    for (int s = 0; s < st.bodynode->childCount(); ++s) {
        TreeNode* sec = st.bodynode->child(s);
        if (sec->text() != section)
            continue;
        for (int k = 0; k < sec->childCount(); ++k) {
            TreeNode* keynode = sec->child(k);
            if (keynode->text() != key)
                continue;
            TreeNode* child = keynode->child(line);
            if (!child)
                continue;
            st.datanode = child;
            const QString data = child->text();
            switch (type) {
            case 0: encodedebounce(data, value, 0); break;
            case 1: encodedebounce(data, value, 2); break;
            case 3: encodesensibility(data, value, 0); break;
            case 4: encodesensibility(data, value, 2); break;
            case 5: encodecountcompensation(data, value, 2); break;
            default: break;
            }
        }
    }
}

void TouchpadTool::encodedebounce(const QString& data, int v, int width)
{
    const int m = st.keypointer % 8;
    storeandpatch(writefield(data, 10 - width + 6 * m, itemcount(1, v), 2), true);
}

void TouchpadTool::encodesensibility(const QString& data, int v, int width)
{
    const int m = st.keypointer % 8;
    storeandpatch(writefield(data, 10 - width + 6 * m, itemcount(2, v), 2), true);
}

void TouchpadTool::encodecountcompensation(const QString& data, int v, int width)
{
    const int m = st.keypointer % 8;
    storeandpatch(writefield(data, 10 - width + 6 * m, itemcount(4, v), 2), true);
}

// ---------------------------------------------------------------- max key number

void TouchpadTool::setKeyRowVisible(int k, const QStringList& columns, bool on)
{
    for (const QString& col : columns)
        setVisibleIf(columnBoxName(col, k), on);
    setVisibleIf(columnBoxName(QStringLiteral("keylabel"), k), on);
}

void TouchpadTool::setmaxkeynumber(int value)
{
    const QString section = QStringLiteral("maxkeynumber expectcount");
    encodeoption(value, section, QStringLiteral("data"), 1);
    st.maxkeynumbervalue = value;
    if (st.keypointer > value) {
        st.keynumberpointer = 0;
        st.keypointer = 0;
        setPointerCaption();
        encodeoption(0, section, QStringLiteral("pointer maxkeynumber"), 0);
    }
    const QStringList five{QStringLiteral("pressondebounceboxeach8"), QStringLiteral("pressoffdebounceboxeach8"),
        QStringLiteral("pressoffsenseboxeach8"), QStringLiteral("pressonsenseboxeach8"),
        QStringLiteral("directmodeoutputboxeach8")};
    for (int k = value + 1; k < kKeyRows; ++k)
        setKeyRowVisible(k, five, false);
    // Rows 0 .. value (maxkeynumbervalue) in enhance mode.
    runpass(m_profile.enhancedKeyRows);
}

} // namespace padtuner
