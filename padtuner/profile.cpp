/*
 * Builds the fixed settings for three variants of the touch-pad tool and looks up entries in their
 * tables. Each variant is made once, on the first call of its accessor, and is then shared
 * read-only by reference. One builder serves both kp04 variants, which differ in the names passed
 * in and in one caption; a second fills the kp01 variant. A profile holds plain values, passes of
 * show/hide steps that name controls, and pointers to tables it does not own. The lookups scan
 * those tables without testing the pointers, so a builder must have set them first.
 */
#include "padtuner/profile.h"

#include <initializer_list>

namespace padtuner {

// Linear search by option number; the first match wins, so a second entry with the same number
// would never be found. The result is null when the build has no such option, and callers must
// allow for that.
const OptionControls* BuildProfile::optionControls(int n) const
{
    // The loop variable must stay a reference: the address returned is that of the table's own
    // element, and a by-value copy would be gone on return.
    for (const OptionControls& c : *controls)
        if (c.n == n)
            return &c;
    return nullptr;
}

const OptionSource* BuildProfile::optionSource(int n) const
{
    for (const OptionSource& o : *sources)
        if (o.n == n)
            return &o;
    return nullptr;
}

// Matches on the option field, as these entries carry no n of their own. Null means that no value
// list is described for that option.
const ValueListSpec* BuildProfile::valueList(int n) const
{
    for (const ValueListSpec& v : *valueLists)
        if (v.option == n)
            return &v;
    return nullptr;
}

// The name must match exactly, including case.
const BoxEvent* BuildProfile::boxEvent(const QString& box) const
{
    for (const BoxEvent& e : *boxEvents)
        if (e.box == box)
            return &e;
    return nullptr;
}

const ColumnEvent* BuildProfile::columnEvent(const QString& column) const
{
    for (const ColumnEvent& e : *columnEvents)
        if (e.column == column)
            return &e;
    return nullptr;
}

const Validator* BuildProfile::validator(const QString& name) const
{
    for (const Validator& v : *validators)
        if (v.name == name)
            return &v;
    return nullptr;
}

namespace {
// Boxes with their caption labels.
QStringList withLabels(std::initializer_list<const char*> boxes)
{
    QStringList names;
    // The label name comes from labelName, so it follows its box: "multikeylimitbox" gives
    // "multikeylimitbox", "multikeylimitboxlabel". Only boxes whose label has that derived name
    // belong here; other controls go through names().
    for (const char* b : boxes)
        names << latin1(b) << labelName(latin1(b));
    return names;
}

// Takes the names as they are and adds no labels, for buttons, headings and column names.
QStringList names(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* n : list)
        out << latin1(n);
    return out;
}

// The condition is an int rather than an enum so that callers can combine flags with |, as in
// V::DirectOutput | V::Enhanced. Left out, the step applies to single controls with the condition
// Always.
ViewStep step(const QStringList& names, bool visible, int when = ViewStep::Always,
    ViewStep::Rows rows = ViewStep::Single)
{
    ViewStep v;
    v.names = names;
    v.visible = visible;
    v.rows = rows;
    v.when = when;
    return v;
}

// A step whose names are per-key columns, not finished object names. The row choice comes before
// the condition here, the reverse of step(), and has no default. In the passes below, steps that
// hide use AllRows and steps that show use KeyRows.
ViewStep rows(const QStringList& columns, bool visible, ViewStep::Rows which, int when = ViewStep::Always)
{
    return step(columns, visible, when, which);
}

// Base names only: a row's box is named by columnBoxName, so row 3 of the last column is
// "pressonsenseboxeach8[3]". Built once and returned by reference, like the lists below.
const QStringList& fourColumns()
{
    static const QStringList c = names({"pressondebounceboxeach8", "pressoffdebounceboxeach8",
        "pressoffsenseboxeach8", "pressonsenseboxeach8"});
    return c;
}

// Kept apart from the four columns because it is shown under other conditions, or not at all: no
// kp04 pass shows it, while kp01 ties it to direct output.
const QStringList& directColumn()
{
    static const QStringList c = names({"directmodeoutputboxeach8"});
    return c;
}

const QStringList& keyLabels()
{
    static const QStringList c = names({"keylabel"});
    return c;
}

// The four column labels and the two headings of the per-key options.
const QStringList& columnLabels()
{
    // Four names derive from a box, for example "pressondebounceboxlabel". The two headings belong
    // to no single box, so they are spelled out.
    static const QStringList c = QStringList{labelName(latin1("pressondebouncebox")), labelName(latin1("pressoffdebouncebox")),
        latin1("debouncelabel"), labelName(latin1("pressoffsensebox")), labelName(latin1("pressonsensebox")), latin1("sensibilitylabel")};
    return c;
}

// Separate from columnLabels() so that it can follow the direct mode column. Callers wrap it in a
// QStringList because a step takes a list.
const QString& directLabel()
{
    static const QString l = labelName(latin1("directmodeoutputbox"));
    return l;
}

// Shared by all three variants, so a change here reaches every one of them.
const ViewPass& defaultModeFirstPass()
{
    static const ViewPass pass = {
        rows(fourColumns() + directColumn() + keyLabels(), false, ViewStep::AllRows),
        step(columnLabels() + QStringList{directLabel(), latin1("allkeysamebutton")}, false),
    };
    return pass;
}

// The names arrive as run-time pointers, hence latin1() instead of QStringLiteral, which accepts
// only literals. Fields not assigned here keep the defaults of BuildProfile.
BuildProfile kp04(const char* program, const char* cfgName, const char* objName)
{
    using V = ViewStep;
    BuildProfile p;
    p.program = latin1(program);
    p.defaultCfgName = latin1(cfgName);
    // Needs defaultCfgName, so it must stay after that assignment.
    p.defaultCfgWindowsPath = QStringLiteral("C:\\Program Files\\KORVAN ICE\\") + p.defaultCfgName;
    p.notOverwriteWindowsPath = QStringLiteral("C:\\Program Files\\KORVAN ICE\\defaultnotoverwrite.dat");
    p.objFolderWindowsPath = QStringLiteral("c:\\Program Files\\Korvan ICE\\");
    // One object file name serves all three cases here; kp01 has a separate file for each.
    p.singleKeyObjName = p.multiDirectObjName = p.multiSerialObjName = latin1(objName);
    p.chipIdKey = QStringLiteral("kp04id");
    p.chipIdValue = QStringLiteral("42");
    p.ignoredCloseWParam = 42;
    p.notifyWParam = 42;
    p.recordsFunctionNumber = true;
    p.openKeepsSaveok = false;
    p.keyPassesSetSaveok = true;
    p.refreshTimeZeroWarning = true;
    p.serialOutputResetsKeyType = false;
    p.showsObjVersion = false;
    p.mainGeometry = QRect(173, 28, 767, 687);
    p.keyPreview = true;
    p.versionCaption = QStringLiteral("Version: 09/09/07");
    p.watchGeometry = QRect(195, 133, 696, 547);
    p.watchDefaultTree = QRect(8, 8, 336, 530);
    p.watchSelectTree = QRect(352, 8, 336, 530);
    p.maxkeynumberField = {11, 1};
    p.expectcountField = {9, 2};
    p.outputtypeField = {10, 1};
    p.outputTypeDefaultText = QStringLiteral("direct mode output");
    p.keyTypeCaption = QStringLiteral(",  KEY TYPE: ");

    // The key limit box and its label, an option that kp01 lacks. Several passes below switch this
    // pair.
    const QStringList limit = withLabels({"multikeylimitbox"});
    p.hideEnhanceOptions = {
        step(withLabels({"maxkeynumberbox"}) + names({"keyslabel"})
                + withLabels({"expectcountbox", "refreshtimebox", "inputholdresettimebox", "sleepcountvaluebox",
                    "testdisplaybox"}),
            false),
        step(withLabels({"serialmodebox", "outputlevelbox"}), false, V::DefaultCfg),
        step(names({"enhancemodebutton"}), false),
    };
    p.defaultModeFirst = defaultModeFirstPass();
    p.defaultModeLast = {step(limit, false)};
    // The test display box and its label are hidden here only for direct output; no step of this
    // pass shows them.
    p.showEnhance = {
        rows(fourColumns() + keyLabels(), true, V::KeyRows),
        step(names({"testdisplaybox"}), false, V::DirectOutput),
        step(columnLabels(), true),
        step(QStringList{directLabel(), labelName(latin1("testdisplaybox"))}, false, V::DirectOutput),
        step(names({"allkeysamebutton", "keyslabel"})
                + withLabels({"expectcountbox", "refreshtimebox", "inputholdresettimebox", "sleepcountvaluebox",
                    "sleepcountoffsetbox", "multikeylimitbox"}),
            true),
    };
    p.hideEnhance = {
        rows(fourColumns() + directColumn() + keyLabels(), false, V::AllRows),
        step(columnLabels() + QStringList{directLabel(), latin1("allkeysamebutton")} + withLabels({"maxkeynumberbox"})
                + names({"keyslabel"})
                + withLabels({"expectcountbox", "refreshtimebox", "inputholdresettimebox", "sleepcountvaluebox",
                    "testdisplaybox", "multikeylimitbox"}),
            false),
    };
    p.enhancedKeyRows = {rows(fourColumns() + keyLabels(), true, V::KeyRows, V::Enhanced)};
    // Two steps on the same controls with different conditions: shown under direct output with
    // enhanced mode, hidden under serial output.
    p.keyTypeMultiShown = {step(limit, true, V::DirectOutput | V::Enhanced), step(limit, false, V::SerialOutput)};
    p.keyTypeSingleShown = {step(limit, false)};
    p.keyTypeEncoded = {step(limit, true, V::Enhanced)};
    // The key type stays enabled in both output views, in line with serialOutputResetsKeyType
    // being false.
    p.serialOutputView.keytypeEnabled = true;
    p.serialOutputView.view = {
        step(withLabels({"serialmodebox"}), true),
        step(withLabels({"outputlevelbox"}), false),
        step(limit, true, V::Enhanced),
        step(withLabels({"testdisplaybox"}), false, V::Enhanced),
        rows(directColumn(), false, V::AllRows, V::Enhanced),
        step(QStringList{directLabel()}, false, V::Enhanced),
    };
    p.directOutputView.keytypeEnabled = true;
    p.directOutputView.view = {
        step(limit, true, V::Enhanced),
        step(withLabels({"serialmodebox", "outputlevelbox"}), false),
        step(withLabels({"testdisplaybox"}), false, V::Enhanced),
    };

    // Must suit the tables assigned below. PadState sizes its per-option vectors from such a
    // count, so 20 gives the indexes 0 to 19.
    p.optionCount = 20;
    // Only addresses are stored, so each function must return a reference to a table that lives as
    // long as the profile, which is until the program ends.
    p.controls = &kp04OptionControls();
    p.columns = &kp04Columns();
    p.buildOrder = &kp04BuildOrder();
    p.selectWalks = &kp04SelectWalks();
    p.sources = &kp04OptionSources();
    p.valueLists = &kp04ValueLists();
    p.boxEvents = &kp04BoxEvents();
    p.columnEvents = &kp04ColumnEvents();
    p.validators = &kp04Validators();
    p.commitSteps = &kp04CommitSteps();
    p.keyBlocks = &kp04KeyBlocks();
    p.keyRows = &kp04KeyRows();
    return p;
}

BuildProfile kp01build()
{
    using V = ViewStep;
    BuildProfile p;
    p.program = QStringLiteral("padtuner");
    p.defaultCfgName = QStringLiteral("default.cfg");
    p.defaultCfgWindowsPath = QStringLiteral("C:\\Program Files\\KORVAN ICE\\default.cfg");
    // Reads defaultCfgWindowsPath, so that must be set first; the default configuration thereby
    // heads the protected list.
    p.protectedCfgWindowsPaths = QStringList{p.defaultCfgWindowsPath,
        QStringLiteral("c:\\Program Files\\KORVAN ICE\\defaultkp01.cfg"),
        QStringLiteral("c:\\Program Files\\KORVAN ICE\\defaultkp01multidirect.cfg"),
        QStringLiteral("c:\\Program Files\\KORVAN ICE\\defaultkp01multiserial.cfg")};
    p.objFolderWindowsPath = QStringLiteral("c:\\Program Files\\Korvan ICE\\");
    p.singleKeyObjName = QStringLiteral("defaultkp01.obj");
    p.multiDirectObjName = QStringLiteral("defaultkp01multidirect.obj");
    p.multiSerialObjName = QStringLiteral("defaultkp01multiserial.obj");
    p.ignoredCloseWParam = std::nullopt;
    p.notifyWParam = 1234;
    p.recordsFunctionNumber = false;
    p.openKeepsSaveok = true;
    p.keyPassesSetSaveok = false;
    p.refreshTimeZeroWarning = false;
    p.serialOutputResetsKeyType = true;
    p.showsObjVersion = true;
    p.mainGeometry = QRect(220, 16, 767, 687);
    p.keyPreview = false;
    p.versionCaption = QStringLiteral("Version: 08/06/02");
    p.watchGeometry = QRect(205, 199, 696, 439);
    p.watchDefaultTree = QRect(104, 96, 257, 273);
    p.watchSelectTree = QRect(392, 128, 257, 273);
    p.maxkeynumberField = {10, 2};
    p.expectcountField = {8, 2};
    p.outputtypeField = {11, 1};
    p.outputTypeDefaultText = QString();
    p.keyTypeCaption = QStringLiteral(",  KEY SUPPRESSION: ");

    // Used by the passes that hide and show the enhanced options, so a control added here is
    // switched in all of them alike.
    const QStringList enhanced = withLabels({"expectcountbox", "refreshtimebox", "inputholdresettimebox",
        "sleepcountvaluebox", "sleepcountoffsetbox", "testdisplaybox"});
    p.hideEnhanceOptions = {
        step(withLabels({"maxkeynumberbox"}) + names({"keyslabel"}) + enhanced, false),
        step(withLabels({"serialmodebox", "outputlevelbox"}), false, V::DefaultCfg),
    };
    p.defaultModeFirst = defaultModeFirstPass();
    // Unlike kp04, the direct mode column and its label appear here, but only under direct output.
    p.showEnhance = {
        rows(fourColumns() + keyLabels(), true, V::KeyRows),
        rows(directColumn(), true, V::KeyRows, V::DirectOutput),
        step(columnLabels(), true),
        step(QStringList{directLabel()}, true, V::DirectOutput),
        step(names({"allkeysamebutton"}) + withLabels({"maxkeynumberbox"}) + names({"keyslabel"}) + enhanced, true),
    };
    p.hideEnhance = {
        rows(fourColumns() + directColumn() + keyLabels(), false, V::AllRows),
        step(columnLabels() + QStringList{directLabel(), latin1("allkeysamebutton")} + withLabels({"maxkeynumberbox"})
                + names({"keyslabel"}) + enhanced,
            false),
    };
    p.enhancedKeyRows = {
        rows(fourColumns() + keyLabels(), true, V::KeyRows, V::Enhanced),
        rows(directColumn(), true, V::KeyRows, V::Enhanced | V::DirectOutput),
    };
    // Key type is disabled for serial output because this build forces it to 0 there
    // (serialOutputResetsKeyType); the direct output view enables it again.
    p.serialOutputView.keytypeEnabled = false;
    p.serialOutputView.view = {
        step(withLabels({"serialmodebox"}), true),
        step(withLabels({"outputlevelbox"}), false),
        rows(directColumn(), false, V::AllRows, V::Enhanced),
        step(QStringList{directLabel()}, false, V::Enhanced),
    };
    p.directOutputView.keytypeEnabled = true;
    p.directOutputView.view = {
        step(withLabels({"serialmodebox"}), false),
        step(withLabels({"outputlevelbox"}), true),
        rows(directColumn(), true, V::KeyRows, V::Enhanced),
        step(QStringList{directLabel()}, true, V::Enhanced),
    };

    // One fewer than kp04, as there is no key limit option.
    p.optionCount = 19;
    p.controls = &kp01OptionControls();
    // The columns, column events, key blocks and key rows are the kp04 tables themselves, so
    // editing one of those changes this build too.
    p.columns = &kp04Columns();
    p.buildOrder = &kp01BuildOrder();
    p.selectWalks = &kp01SelectWalks();
    p.sources = &kp01OptionSources();
    p.valueLists = &kp01ValueLists();
    p.boxEvents = &kp01BoxEvents();
    p.columnEvents = &kp04ColumnEvents();
    p.validators = &kp01Validators();
    p.commitSteps = &kp01CommitSteps();
    p.keyBlocks = &kp04KeyBlocks();
    p.keyRows = &kp04KeyRows();
    return p;
}
} // namespace

const BuildProfile& BuildProfile::kp04spi()
{
    static const BuildProfile p = kp04("padtunerkp04spi", "defaultk04spi.cfg", "defaultkp04spi.obj");
    return p;
}

const BuildProfile& BuildProfile::kp04iic()
{
    static const BuildProfile p = [] {
        // Works on a local, still changeable copy, because the finished profile is const. The
        // extra caption therefore stays out of the spi variant.
        BuildProfile b = kp04("padtunerkp04iic", "defaultk04iic.cfg", "defaultkp04iic.obj");
        b.labelCaptions.insert(14, QStringLiteral("reference de-bounce time "));
        return b;
    }();
    return p;
}

const BuildProfile& BuildProfile::kp01()
{
    static const BuildProfile p = kp01build();
    return p;
}

} // namespace padtuner
