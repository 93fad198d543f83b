/*
 * Holds the tables that tie input boxes to configuration sections, to text checks and to the order
 * in which options are committed. Rows of different tables meet through shared text and numbers: a
 * commit step names its check, and the check names its box. The kp01 tables are copies of the kp04
 * ones with a few rows dropped or altered, so a change to a kp04 row usually reaches both. Each
 * table is built on its first call and lives until the program ends.
 */
#include "padtuner/commandtable.h"

namespace padtuner {

namespace {
// Sections are found in the tree by exact text, so a changed letter here would no longer match
// existing configurations.
const char* const kMaxKey = "maxkeynumber expectcount";
const char* const kDebounce = "press on off debounce";
const char* const kSense = "press on off sensibility";
const char* const kComp = "count compensation";
const char* const kLevel = "output level";
const char* const kPower = "auto power refresh time";
const char* const kHold = "input hold reset";
const char* const kSleep = "sleep count compensation";
} // namespace

// A type number is unique only within its kind: pressonsensebox and outputlevelbox both have 3,
// one as KeyOption, the other as Option. Read kind before type.
const QList<BoxEvent>& kp04BoxEvents()
{
    static const QList<BoxEvent> events = [] {
        QList<BoxEvent> t;
        auto add = [&](const char* box, BoxEvent::Kind kind, const char* section, int type, bool enables = false) {
            t << BoxEvent{latin1(box), kind, latin1(section), type, enables};
        };
        // Has a kind of its own and an empty section; its commit step likewise has no section, and
        // type -1 instead of 0.
        add("maxkeynumberbox", BoxEvent::MaxKeyNumber, "", 0);
        add("pressondebouncebox", BoxEvent::KeyOption, kDebounce, 0);
        add("pressoffdebouncebox", BoxEvent::KeyOption, kDebounce, 1);
        add("pressonsensebox", BoxEvent::KeyOption, kSense, 3);
        add("pressoffsensebox", BoxEvent::KeyOption, kSense, 4);
        add("channelresistancebox", BoxEvent::KeyOption, kComp, 5);
        add("expectcountbox", BoxEvent::Option, kMaxKey, 2);
        add("outputlevelbox", BoxEvent::Option, kLevel, 3);
        // The only row that sets enables. The kp01 table keeps that flag but moves the box to a
        // section of its own.
        add("outputtypebox", BoxEvent::Option, kLevel, 4, true);
        add("systempowerbox", BoxEvent::Option, kPower, 5);
        add("refreshtypebox", BoxEvent::Option, kPower, 6);
        add("refreshtimebox", BoxEvent::Option, kPower, 7);
        add("inputholdresetbox", BoxEvent::Option, kHold, 8);
        add("inputholdresettimebox", BoxEvent::Option, kHold, 9);
        add("sleepcountvaluebox", BoxEvent::Option, kSleep, 10);
        add("sleepcountoffsetbox", BoxEvent::Option, kSleep, 11);
        // Lies in the power section despite its name. The checkkeytype commit step repeats this
        // section and type 12, so the two must change together.
        add("keysuppressionbox", BoxEvent::Option, kPower, 12);
        add("testdisplaybox", BoxEvent::Option, "test display", 13);
        add("serialmodebox", BoxEvent::Option, "serial mode", 14);
        add("multikeylimitbox", BoxEvent::Option, kLevel, 15);
        // Names no section or option; the "direct mode output" section appears only in
        // kp04KeyRows.
        add("directmodeoutputbox", BoxEvent::Nothing, "", 0);
        return t;
    }();
    return events;
}

// A box here is the single box's name with "each8" added, and carries the same section and type:
// pressonsenseboxeach8 and pressonsensebox both have kSense and 3. The direct mode row has no
// section, so its 0 does not mean press on debounce.
const QList<ColumnEvent>& kp04ColumnEvents()
{
    static const QList<ColumnEvent> events = {
        {latin1("pressondebounceboxeach8"), latin1(kDebounce), 0, true},
        {latin1("pressoffdebounceboxeach8"), latin1(kDebounce), 1, true},
        {latin1("pressonsenseboxeach8"), latin1(kSense), 3, true},
        {latin1("pressoffsenseboxeach8"), latin1(kSense), 4, true},
        {latin1("channelresistanceboxeach8"), latin1(kComp), 5, false},
        {latin1("directmodeoutputboxeach8"), QString(), 0, true},
    };
    return events;
}

// The list and limit are pointers to PadState members, not to data, so the one shared table can be
// applied to any PadState object.
const QList<Validator>& kp04Validators()
{
    static const QList<Validator> validators = [] {
        QList<Validator> t;
        auto add = [&](const char* name, const char* box, bool perKey, QStringList PadState::*list,
                       int PadState::*limit, int adjust, const char* what) {
            // For "key type" the message reads "there is text error on [key type] ", with the
            // trailing space.
            t << Validator{latin1(name), latin1(box), perKey, list, limit, adjust,
                QStringLiteral("there is text error on [") + latin1(what) + QStringLiteral("] ")};
        };
        using P = PadState;
        add("checkmaxkeynumber", "maxkeynumberbox", false, &P::maxkeynumberlist, &P::maxkeynumbermark, 0,
            "max key number");
        add("checkpressondebounce", "pressondebounceboxeach8", true, &P::debouncelist, &P::debouncemark, 0,
            "press on debounce");
        add("checkpressoffdebounce", "pressoffdebounceboxeach8", true, &P::debouncelist, &P::debouncemark, 0,
            "press off debounce");
        // The two sensibility checks have separate lists but share sensibilitymark, while the two
        // debounce checks above share both list and limit. A change to a shared member bears on
        // both checks.
        add("checkpressonsense", "pressonsenseboxeach8", true, &P::pressonsenselist, &P::sensibilitymark, 0,
            "press on sensibility");
        add("checkpressoffsense", "pressoffsenseboxeach8", true, &P::pressoffsenselist, &P::sensibilitymark, 0,
            "press off sensibility");
        add("checkcountcompensation", "channelresistanceboxeach8", true, &P::countcompensationlist,
            &P::countcompensationmark, 0, "count compensation");
        add("checkexpectcount", "expectcountbox", false, &P::expectcountlist, &P::expectcountmark, 0, "expect count");
        // Rows limited by a "count" member have adjust -1 and rows limited by a "mark" member have
        // 0, except this one: refreshtimemark goes with -1.
        add("checkrefreshtime", "refreshtimebox", false, &P::refreshtimelist, &P::refreshtimemark, -1,
            "refresh time");
        add("checkrefreshtype", "refreshtypebox", false, &P::refreshtypetexts, &P::refreshtypecount, -1,
            "refresh type");
        add("checksystempower", "systempowerbox", false, &P::systempowertexts, &P::systempowercount, -1,
            "system power");
        add("checkoutputlevel", "outputlevelbox", false, &P::outputleveltexts, &P::outputlevelcount, -1,
            "output level");
        add("checkoutputtype", "outputtypebox", false, &P::outputtypetexts, &P::outputtypecount, -1, "output type");
        add("checkinputholdreset", "inputholdresetbox", false, &P::inputholdresettexts, &P::inputholdresetcount, -1,
            "input hold reset");
        add("checkholdresettime", "inputholdresettimebox", false, &P::holdresettimelist, &P::holdresettimemark, 0,
            "input hold reset time");
        add("checksleepcountvalue", "sleepcountvaluebox", false, &P::sleepcountvaluelist, &P::sleepcountvaluemark,
            0, "sleep count value");
        add("checksleepcountoffset", "sleepcountoffsetbox", false, &P::sleepcountoffsetlist,
            &P::sleepcountoffsetmark, 0, "sleep count offset");
        add("checkkeytype", "keysuppressionbox", false, &P::keytypetexts, &P::keytypecount, -1, "key type");
        add("checktestdisplay", "testdisplaybox", false, &P::testdisplaytexts, &P::testdisplaycount, -1,
            "test display");
        add("checkserialmode", "serialmodebox", false, &P::serialmodetexts, &P::serialmodecount, -1, "serial mode");
        add("checkkeylimit", "multikeylimitbox", false, &P::keylimitlist, &P::keylimitmark, 0, "key limit value");
        return t;
    }();
    return validators;
}

// The section and type of a step repeat those of its box's event: checkoutputtype checks
// outputtypebox, whose event has kLevel and 4, and so has the step.
const QList<CommitStep>& kp04CommitSteps()
{
    // Output type and key type first: both rebuild the transform object from
    // the source object, so every later step patches into the fresh text;
    // and the key type, second, decides the function number. Refresh time
    // before refresh type, so that "off" zeroes the time just written.
    static const QList<CommitStep> steps = {
        {10, latin1("checkoutputtype"), latin1(kLevel), 4},
        {16, latin1("checkkeytype"), latin1(kPower), 12},
        {9, latin1("checkoutputlevel"), latin1(kLevel), 3},
        {5, latin1("checkexpectcount"), latin1(kMaxKey), 2},
        {8, latin1("checksystempower"), latin1(kPower), 5},
        {6, latin1("checkrefreshtime"), latin1(kPower), 7},
        {7, latin1("checkrefreshtype"), latin1(kPower), 6},
        {13, latin1("checkholdresettime"), latin1(kHold), 9},
        {12, latin1("checkinputholdreset"), latin1(kHold), 8},
        {0, latin1("checkmaxkeynumber"), QString(), -1},
        {14, latin1("checksleepcountvalue"), latin1(kSleep), 10},
        {15, latin1("checksleepcountoffset"), latin1(kSleep), 11},
        {17, latin1("checktestdisplay"), latin1("test display"), 13},
        {18, latin1("checkserialmode"), latin1("serial mode"), 14},
        {19, latin1("checkkeylimit"), latin1(kLevel), 15},
    };
    return steps;
}

// Both debounce rows have option number 1, while press on and press off sensibility have 2 and 3.
// Together with the commit steps and kp04KeyRows these numbers take up 0 to 19, so a new option
// needs one beyond them.
const QList<CommitStep>& kp04KeyBlocks()
{
    static const QList<CommitStep> blocks = {
        {1, latin1("checkpressondebounce"), latin1(kDebounce), 0},
        {1, latin1("checkpressoffdebounce"), latin1(kDebounce), 1, 1},
        {2, latin1("checkpressonsense"), latin1(kSense), 3},
        {3, latin1("checkpressoffsense"), latin1(kSense), 4, 2},
        {4, latin1("checkcountcompensation"), latin1(kComp), 5, 4},
    };
    return blocks;
}

// Press on and press off have no rows of their own here: debounce has one row and sensibility one,
// under number 2, so the 3 of kp04KeyBlocks does not appear.
const QList<KeyRow>& kp04KeyRows()
{
    static const QList<KeyRow> rows = {
        {1, latin1(kDebounce), 0},
        {2, latin1(kSense), 1},
        {4, latin1(kComp), 2},
        {11, latin1("direct mode output"), 3},
    };
    return rows;
}

// ---------------------------------------------------------------- the kp01 build

const QList<BoxEvent>& kp01BoxEvents()
{
    static const QList<BoxEvent> events = [] {
        QList<BoxEvent> t;
        for (const BoxEvent& e : kp04BoxEvents()) {
            // The key limit is left out of all three kp01 tables: this box, the checkkeylimit
            // validator and commit step 19. Dropping only some of them would leave a step without
            // its check or a check without its box.
            if (e.box == QLatin1String("multikeylimitbox"))
                continue;
            BoxEvent k = e;
            // Names are compared exactly, so renaming outputtypebox in the kp04 table alone would
            // leave the box in the "output level" section here.
            if (k.box == QLatin1String("outputtypebox"))
                k.section = latin1("output type");
            t << k;
        }
        return t;
    }();
    return events;
}

const QList<Validator>& kp01Validators()
{
    static const QList<Validator> validators = [] {
        QList<Validator> t;
        for (const Validator& v : kp04Validators()) {
            if (v.name == QLatin1String("checkkeylimit"))
                continue;
            Validator k = v;
            // Only the message differs; the name has to stay checkkeytype, because commit step 16
            // refers to it.
            if (k.name == QLatin1String("checkkeytype"))
                k.message = latin1("there is text error on [key suppression] ");
            t << k;
        }
        return t;
    }();
    return validators;
}

const QList<CommitStep>& kp01CommitSteps()
{
    // The kp04 order: output type and key suppression first, both choosing
    // the source object file that every later step patches into.
    static const QList<CommitStep> steps = [] {
        QList<CommitStep> t;
        for (const CommitStep& c : kp04CommitSteps()) {
            // Option 19 is the checkkeylimit step, whose validator kp01Validators() drops.
            if (c.option == 19)
                continue;
            CommitStep k = c;
            // Option 10 is the output type. Its section must be the one kp01BoxEvents() gives
            // outputtypebox, or the box event and the commit would name different sections.
            if (k.option == 10)
                k.section = latin1("output type");
            t << k;
        }
        return t;
    }();
    return steps;
}

} // namespace padtuner
