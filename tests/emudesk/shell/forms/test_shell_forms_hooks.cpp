// emudesk's start-up check of the hooks its wiring sets, on the real Emudesk
// object: with every hook as the wiring sets it the check passes (so the
// wiring sets every hook the check lists), and with one hook of each kind
// emptied after the wiring it names that hook and stops the program,
// whatever the build.
#include "emudesk/shell/forms/allwindows.h"
#include "emudesk/targetemu/lcdreader.h"

#include "shared/forms/treeeditbinding.h"
#include "support/hookprobe.h"
#include "support/manualclock.h"
#include "support/scriptedprompter.h"

using namespace emudesk;

namespace {

// One hook of each kind of wiring the check lists (not every one: the check
// is one loop over its list, and test_hookcheck covers the loop): the
// shell's hooks, a tree binding, the links and bindings the program hands
// its windows by value, the setters of the windows' sources.
const QHash<QString, std::function<void(Emudesk&)>>& emptiers()
{
    static const QHash<QString, std::function<void(Emudesk&)>> table = {
        {QStringLiteral("hooks.icelink"), [](Emudesk& d) { d.state.hooks.icelink = nullptr; }},
        {QStringLiteral("pwatch->selectBinding()->onTreeLabel"),
            [](Emudesk& d) { d.pwatch->selectBinding()->onTreeLabel = nullptr; }},
        {QStringLiteral("graph.loadOptions"),
            [](Emudesk& d) {
                LcdGraphBinding b = d.plcddisplay->binding();
                b.loadOptions = nullptr;
                d.plcddisplay->bind(b);
            }},
        {QStringLiteral("functiontest.enablelcdrun"),
            [](Emudesk& d) {
                FunctionTestLinks l = d.pfunctiontest->links();
                l.enablelcdrun = nullptr;
                d.pfunctiontest->bind(l, d.ptestpanel);
            }},
        {QStringLiteral("registers.refreshSource()"), [](Emudesk& d) { d.pregister->setRefreshSource({}); }},
        {QStringLiteral("lcdreaderMessageSink"), [](Emudesk& d) { d.lcdreader->setMessageSink({}); }},
    };
    return table;
}

// emudesk as its program entry builds it (its own check passes on the way).
int probe(const QString& hook)
{
    korvan::test::TestInstall inst;
    korvan::ScriptedPrompter prompter;
    korvan::ManualClock clock;
    Emudesk desk(prompter, clock);
    return korvan::test::emptyHookAndCheck(desk, emptiers(), hook);
}

} // namespace

class HookCheckTest : public QObject {
    Q_OBJECT
private slots:
    void aHookOfEachKindLeftUnsetStopsTheStartByName_data() { korvan::test::addHookRows(emptiers()); }
    void aHookOfEachKindLeftUnsetStopsTheStartByName()
    {
        QFETCH(QString, hook);
        const QString why = korvan::test::probeStopsNaming("emudesk", hook);
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }

    // The program as wired sets every hook its check lists.
    void theWiringSetsEveryHook()
    {
        const QString why = korvan::test::probePasses();
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }
};

KORVAN_TEST_MAIN_WITH_HOOK_PROBE(probe, HookCheckTest)
#include "test_shell_forms_hooks.moc"
