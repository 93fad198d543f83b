#include "padtuner/optiontable.h"

namespace padtuner {

namespace {

// The count compensation column stands clear of the heading "direct mode
// output " of the column before it (at 388), which runs past 536.
constexpr int kCountCompensationLeft = 572;

OptionControls single(int n, const char* box, int width, int left, int top, const char* caption, int labelLeft,
    int labelTop)
{
    OptionControls c;
    c.n = n;
    c.boxes = {latin1(box)};
    c.width = width;
    c.left = left;
    c.top = top;
    c.panel = Panel::Ref;
    c.labels = {{labelName(latin1(box)), latin1(caption), labelLeft, labelTop}};
    return c;
}
} // namespace

const QList<OptionControls>& kp04OptionControls()
{
    static const QList<OptionControls> table = [] {
        QList<OptionControls> t;
        OptionControls c;

        c = single(0, "maxkeynumberbox", 78, 193, 88, "available key number ", 193, 61);
        c.boxHidden = c.labelHidden = true;
        t << c;

        c = OptionControls();
        c.n = 1;
        c.boxes = {latin1("pressondebouncebox"), latin1("pressoffdebouncebox")};
        c.panel = Panel::Option;
        c.boxHidden = true;
        c.labels = {{labelName(latin1("pressondebouncebox")), latin1("press"), 228, 68},
            {labelName(latin1("pressoffdebouncebox")), latin1("release"), 298, 68}};
        c.heading = {latin1("debouncelabel"), latin1("debounce"), 258, 46};
        c.columns = {latin1("pressondebounceboxeach8"), latin1("pressoffdebounceboxeach8")};
        t << c;

        c = OptionControls();
        c.n = 2;
        c.boxes = {latin1("pressonsensebox")};
        c.panel = Panel::Option;
        c.boxHidden = true;
        c.labels = {{labelName(latin1("pressonsensebox")), latin1("press"), 68, 68}};
        c.columns = {latin1("pressonsenseboxeach8")};
        t << c;

        c = OptionControls();
        c.n = 3;
        c.boxes = {latin1("pressoffsensebox")};
        c.panel = Panel::Option;
        c.boxHidden = true;
        c.labels = {{labelName(latin1("pressoffsensebox")), latin1("release"), 138, 68}};
        c.heading = {latin1("sensibilitylabel"), latin1("sensibility"), 99, 46};
        c.columns = {latin1("pressoffsenseboxeach8")};
        t << c;

        c = OptionControls();
        c.n = 4;
        c.boxes = {latin1("channelresistancebox")};
        c.panel = Panel::Option;
        c.boxHidden = true;
        c.labels = {{labelName(latin1("channelresistancebox")), latin1("count compensation "), kCountCompensationLeft, 46}};
        c.columns = {latin1("channelresistanceboxeach8")};
        t << c;

        t << single(5, "expectcountbox", 78, 373, 88, "expect count ", 373, 61);
        t << single(6, "refreshtimebox", 78, 193, 147, "refresh update time ", 193, 120);
        t << single(7, "refreshtypebox", 168, 193, 33, "refresh type ", 193, 6);
        t << single(8, "systempowerbox", 78, 193, 33, "sleep mode ", 193, 6);

        c = single(9, "outputlevelbox", 176, 8, 147, "output level active", 8, 120);
        c.boxHidden = c.labelHidden = true;
        c.rebuildCaption = latin1("output level active ");
        t << c;

        c = single(10, "outputtypebox", 163, 8, 33, "output type ", 8, 6);
        c.boxHidden = c.labelHidden = true;
        t << c;

        c = OptionControls();
        c.n = 11;
        c.boxes = {latin1("directmodeoutputbox")};
        c.width = 128;
        c.panel = Panel::Option;
        c.boxHidden = true;
        c.labels = {{labelName(latin1("directmodeoutputbox")), latin1("direct mode output "), 388, 46}};
        c.columns = {latin1("directmodeoutputboxeach8")};
        t << c;

        t << single(12, "inputholdresetbox", 128, 373, 33, "key-stuck release ", 373, 6);
        // Shown with the release (both in the enhanced view): beside it, in
        // the column that this build's enhanced view leaves free, not over it.
        t << single(13, "inputholdresettimebox", 78, 553, 88, "key-stuck release time ", 553, 61);

        c = single(14, "sleepcountvaluebox", 78, 373, 147, "reference de-bounce times ", 373, 120);
        c.showAfterBuild = true;
        c.rebuildCaption = latin1("sleep count compensation ");
        t << c;

        c = single(15, "sleepcountoffsetbox", 78, 193, 200, "sleep compensation offset ", 193, 176);
        c.showAfterBuild = true;
        c.rebuildCaption = latin1("sleep compensation offset");
        t << c;

        t << single(16, "keysuppressionbox", 176, 8, 200, "key type ", 8, 176);

        c = single(17, "testdisplaybox", 78, 553, 33, "test display ", 553, 6);
        c.boxHidden = c.labelHidden = true;
        t << c;

        c = single(18, "serialmodebox", 98, 8, 88, "serial mode output ", 8, 61);
        c.rebuildWidth = 78;
        t << c;

        t << single(19, "multikeylimitbox", 78, 193, 88, "key limit ", 193, 61);
        return t;
    }();
    return table;
}

const QList<ColumnSpec>& kp04Columns()
{
    static const QList<ColumnSpec> columns = {
        {latin1("pressonsenseboxeach8"), 2, 68, 58},
        {latin1("pressoffsenseboxeach8"), 3, 138, 58},
        {latin1("pressondebounceboxeach8"), 1, 228, 70},
        {latin1("pressoffdebounceboxeach8"), 1, 298, 70},
        {latin1("directmodeoutputboxeach8"), 11, 388, 128},
        {latin1("channelresistanceboxeach8"), 4, kCountCompensationLeft, 70},
    };
    return columns;
}

const QList<int>& kp04BuildOrder()
{
    // After option 0 come the key labels; later controls lie above earlier ones.
    static const QList<int> order = {0, 1, 3, 2, 4, 5, 6, 7, 8, 9, 19, 11, 18, 16, 17, 10, 13, 12, 14, 15};
    return order;
}

const QList<SelectWalk>& kp04SelectWalks()
{
    static const QList<SelectWalk> walks = {
        {latin1("press on off debounce"), {{latin1("select"), 1}}},
        {latin1("press on off sensibility"), {{latin1("select on"), 2}, {latin1("select off"), 3}}},
        {latin1("count compensation"), {{latin1("select"), 4}}},
        {latin1("maxkeynumber expectcount"), {{latin1("select"), 0}, {latin1("select expectcount"), 5}}},
        {latin1("auto power refresh time"), {{latin1("select refresh time"), 6}}},
        {latin1("auto power refresh time"), {{latin1("select refresh type"), 7}}},
        {latin1("auto power refresh time"), {{latin1("select system power"), 8}}},
        {latin1("output level"), {{latin1("select"), 9}}},
        {latin1("output type"), {{latin1("select"), 10}}},
        {latin1("direct mode output"), {{latin1("select"), 11}}},
        {latin1("input hold reset"), {{latin1("select"), 12}}},
        {latin1("input hold reset"), {{latin1("select time"), 13}}},
        {latin1("sleep count compensation"), {{latin1("select sleep count value"), 14}, {latin1("select sleep count offset"), 15}}},
        {latin1("auto power refresh time"), {{latin1("select key suppression"), 16}}},
        {latin1("test display"), {{latin1("select"), 17}}},
        {latin1("serial mode"), {{latin1("select"), 18}}},
        {latin1("output level"), {{latin1("select key limit"), 19}}},
    };
    return walks;
}

const QList<OptionSource>& kp04OptionSources()
{
    static const QList<OptionSource> sources = [] {
        const QString data = latin1("data");
        QList<OptionSource> t;
        auto add = [&](int n, const char* section, const char* listKey, bool countWhileAdding = false) {
            OptionSource o;
            o.n = n;
            o.section = latin1(section);
            o.listKey = latin1(listKey);
            o.dataKey = data;
            o.countWhileAdding = countWhileAdding;
            t << o;
        };
        add(0, "maxkeynumber expectcount", "mark maxkeynumber");
        add(1, "press on off debounce", "mark");
        add(2, "press on off sensibility", "mark");
        add(3, "press on off sensibility", "mark");
        add(4, "count compensation", "mark");
        add(5, "maxkeynumber expectcount", "mark expectcount");
        add(6, "auto power refresh time", "mark refresh time");
        add(7, "auto power refresh time", "refresh time text", true);
        add(8, "auto power refresh time", "system power text", true);
        add(9, "output level", "output level text");
        add(10, "output level", "output type text", true);
        add(11, "direct mode output", "direct mode output text");
        add(12, "input hold reset", "input hold reset text");
        add(13, "input hold reset", "mark");
        add(14, "sleep count compensation", "mark sleep count value");
        add(15, "sleep count compensation", "mark sleep count offset");
        add(16, "auto power refresh time", "key suppression text");
        add(17, "test display", "test display text");
        add(18, "serial mode", "serial mode text");
        add(19, "output level", "mark key limit");
        return t;
    }();
    return sources;
}

const QList<ValueListSpec>& kp04ValueLists()
{
    static const QList<ValueListSpec> lists = [] {
        QList<ValueListSpec> t;
        ValueListSpec v;

        v = ValueListSpec();
        v.option = 0;
        v.mark = &PadState::maxkeynumbermark;
        v.list = &PadState::maxkeynumberlist;
        v.firstN = 1;
        v.lastExtra = 1;
        t << v;

        v = ValueListSpec();
        v.option = 1;
        v.form = MarkForm::StepCount;
        v.step = &PadState::debouncestep;
        v.mark = &PadState::debouncemark;
        v.list = &PadState::debouncelist;
        v.firstItem = latin1("0ms");
        v.firstN = 2;
        v.item = ItemForm::Ms;
        t << v;

        v = ValueListSpec();
        v.option = 2;
        v.form = MarkForm::WideCount;
        v.mark = &PadState::sensibilitymark;
        v.list = &PadState::pressonsenselist;
        v.firstN = 2;
        v.guardOption = 2;
        t << v;
        v.option = 3;
        v.list = &PadState::pressoffsenselist;
        v.guardOption = 3;
        t << v;

        v = ValueListSpec();
        v.option = 4;
        v.mark = &PadState::countcompensationmark;
        v.list = &PadState::countcompensationlist;
        v.firstItem = latin1("0");
        v.firstN = 16;
        t << v;

        v = ValueListSpec();
        v.option = 5;
        v.mark = &PadState::expectcountmark;
        v.list = &PadState::expectcountlist;
        t << v;

        v = ValueListSpec();
        v.option = 6;
        v.form = MarkForm::StepCount;
        v.step = &PadState::refreshtimestep;
        v.mark = &PadState::refreshtimemark;
        v.list = &PadState::refreshtimelist;
        v.firstItem = latin1("0.0sec");
        v.firstN = 4;
        v.item = ItemForm::TenthsSec;
        t << v;

        v = ValueListSpec();
        v.option = 13;
        v.form = MarkForm::StepCount;
        v.step = &PadState::holdresettimestep;
        v.mark = &PadState::holdresettimemark;
        v.list = &PadState::holdresettimelist;
        v.item = ItemForm::Sec;
        t << v;

        v = ValueListSpec();
        v.option = 14;
        v.mark = &PadState::sleepcountvaluemark;
        v.list = &PadState::sleepcountvaluelist;
        t << v;

        v = ValueListSpec();
        v.option = 15;
        v.mark = &PadState::sleepcountoffsetmark;
        v.list = &PadState::sleepcountoffsetlist;
        t << v;

        v = ValueListSpec();
        v.option = 19;
        v.mark = &PadState::keylimitmark;
        v.list = &PadState::keylimitlist;
        v.firstItem = latin1("disable");
        v.firstN = 2;
        t << v;
        return t;
    }();
    return lists;
}

// ---------------------------------------------------------------- the kp01 build

const QList<OptionControls>& kp01OptionControls()
{
    // Every box and label is created visible but the single boxes of the
    // per-key options; the hiding passes decide what the default mode shows.
    static const QList<OptionControls> table = [] {
        QList<OptionControls> t;
        OptionControls c;

        t << single(0, "maxkeynumberbox", 78, 193, 88, "available key number ", 193, 61);

        c = OptionControls();
        c.n = 1;
        c.boxes = {latin1("pressondebouncebox"), latin1("pressoffdebouncebox")};
        c.panel = Panel::Option;
        c.boxHidden = true;
        c.labels = {{labelName(latin1("pressondebouncebox")), latin1("active"), 228, 68},
            {labelName(latin1("pressoffdebouncebox")), latin1("release"), 298, 68}};
        c.heading = {latin1("debouncelabel"), latin1("debounce"), 258, 46};
        c.columns = {latin1("pressondebounceboxeach8"), latin1("pressoffdebounceboxeach8")};
        t << c;

        c = OptionControls();
        c.n = 2;
        c.boxes = {latin1("pressonsensebox")};
        c.panel = Panel::Option;
        c.boxHidden = true;
        c.labels = {{labelName(latin1("pressonsensebox")), latin1("active"), 68, 68}};
        c.columns = {latin1("pressonsenseboxeach8")};
        t << c;

        c = OptionControls();
        c.n = 3;
        c.boxes = {latin1("pressoffsensebox")};
        c.panel = Panel::Option;
        c.boxHidden = true;
        c.labels = {{labelName(latin1("pressoffsensebox")), latin1("release"), 138, 68}};
        c.heading = {latin1("sensibilitylabel"), latin1("sensibility"), 99, 46};
        c.columns = {latin1("pressoffsenseboxeach8")};
        t << c;

        c = OptionControls();
        c.n = 4;
        c.boxes = {latin1("channelresistancebox")};
        c.panel = Panel::Option;
        c.boxHidden = true;
        c.labels = {{labelName(latin1("channelresistancebox")), latin1("count compensation "), kCountCompensationLeft, 46}};
        c.columns = {latin1("channelresistanceboxeach8")};
        t << c;

        t << single(5, "expectcountbox", 78, 373, 88, "expect count ", 373, 61);
        t << single(6, "refreshtimebox", 78, 193, 147, "refresh update time ", 193, 120);
        t << single(7, "refreshtypebox", 168, 193, 33, "refresh type ", 193, 6);
        t << single(8, "systempowerbox", 78, 193, 33, "sleep mode ", 193, 6);

        c = single(9, "outputlevelbox", 148, 8, 147, "output level active", 8, 120);
        c.rebuildCaption = latin1("output level active ");
        t << c;

        t << single(10, "outputtypebox", 163, 8, 33, "output type ", 8, 6);

        c = OptionControls();
        c.n = 11;
        c.boxes = {latin1("directmodeoutputbox")};
        c.width = 128;
        c.panel = Panel::Option;
        c.boxHidden = true;
        c.labels = {{labelName(latin1("directmodeoutputbox")), latin1("direct mode output "), 388, 46}};
        c.columns = {latin1("directmodeoutputboxeach8")};
        t << c;

        t << single(12, "inputholdresetbox", 128, 373, 33, "key-stuck release ", 373, 6);
        // Shown with the release (both in the enhanced view): in the free
        // place at the foot of its column, not over it.
        t << single(13, "inputholdresettimebox", 78, 373, 200, "key-stuck release time ", 373, 176);
        t << single(14, "sleepcountvaluebox", 78, 553, 88, "sleep count compensation ", 553, 61);
        t << single(15, "sleepcountoffsetbox", 78, 553, 147, "wake up noise limit ", 553, 120);
        t << single(16, "keysuppressionbox", 78, 8, 200, "key suppression ", 8, 176);
        t << single(17, "testdisplaybox", 78, 553, 33, "test display ", 553, 6);
        t << single(18, "serialmodebox", 78, 8, 88, "serial mode output ", 8, 61);
        return t;
    }();
    return table;
}

const QList<int>& kp01BuildOrder()
{
    static const QList<int> order = {0, 1, 3, 2, 4, 5, 6, 7, 8, 9, 11, 18, 16, 10, 13, 12, 14, 15, 17};
    return order;
}

const QList<SelectWalk>& kp01SelectWalks()
{
    // The kp04 walks without the key limit's.
    static const QList<SelectWalk> walks = [] {
        QList<SelectWalk> w = kp04SelectWalks();
        w.removeLast();
        return w;
    }();
    return walks;
}

const QList<OptionSource>& kp01OptionSources()
{
    static const QList<OptionSource> sources = [] {
        QList<OptionSource> t;
        for (const OptionSource& o : kp04OptionSources()) {
            if (o.n == 19)
                continue;
            OptionSource k = o;
            // The output type keeps its items and value in its own section.
            if (k.n == 10)
                k.section = latin1("output type");
            t << k;
        }
        return t;
    }();
    return sources;
}

const QList<ValueListSpec>& kp01ValueLists()
{
    static const QList<ValueListSpec> lists = [] {
        QList<ValueListSpec> t;
        for (const ValueListSpec& v : kp04ValueLists()) {
            ValueListSpec k = v;
            switch (k.option) {
            case 1:
                // No "0ms" item: item k is count k + 2.
                k.firstItem.clear();
                k.firstN = 2;
                break;
            case 6:
                // After "0.0sec" the counts run from 6.
                k.firstN = 6;
                break;
            case 14:
                // "0", then 16 .. M.
                k.firstItem = latin1("0");
                k.firstN = 16;
                break;
            case 19:
                continue;
            default:
                break;
            }
            t << k;
        }
        return t;
    }();
    return lists;
}

const QList<DesignControl>& designControls()
{
    static const QList<DesignControl> controls = {
        {QStringLiteral("customerpanel"), QStringLiteral("0002.MULTI-KEY      DIRECT"), true, true},
        {QStringLiteral("filetext"), QString(), true, true},
        {QStringLiteral("versiondatetext"), QStringLiteral("Version: 09/09/07"), true, true},
        {QStringLiteral("allkeysamebutton"), QStringLiteral("all key same button"), true, true},
        {QStringLiteral("allthesamebutton"),
            QStringLiteral("press this buton,all keys with same parameters as the present key pointer"), false, true},
        {QStringLiteral("enhancemodebutton"), QStringLiteral("enhance mode "), true, true},
        {QStringLiteral("sourceobjpanel"), QStringLiteral("source.obj"), true, true},
        {QStringLiteral("insertobjpanel"), QStringLiteral("transform.obj"), true, true},
    };
    return controls;
}

} // namespace padtuner
