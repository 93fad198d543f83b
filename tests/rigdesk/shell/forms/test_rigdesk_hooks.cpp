// rigdesk's start-up check of the hooks its wiring sets, on the real
// RigdeskApp object: with every hook as the wiring sets it the check passes
// (so the wiring sets every hook the check lists), and with one hook of
// each kind emptied after the wiring (a hook on a window, on a worker a
// window owns, in a binding handed over by value, on a tree binding, on a
// model) it names that hook and stops the program, whatever the build.
#include "rigdesk/builders/forms/conversionwindows.h"
#include "rigdesk/shell/forms/rigdeskapp.h"
#include "rigdesk/shell/forms/shellwindows.h"
#include "rigdesk/transfer/forms/transferwindows.h"
#include "rigdesk/transfer/functionupload.h"
#include "rigdesk/transfer/lcdupload.h"

#include "shared/forms/treeeditbinding.h"
#include "support/hookprobe.h"
#include "support/recordinglauncher.h"
#include "support/scriptedprompter.h"

using namespace rigdesk;

namespace {

// One hook of each kind the check lists (not every one: the check is one
// loop over its list, and test_hookcheck covers the loop).
const QHash<QString, std::function<void(RigdeskApp&)>>& emptiers()
{
    static const QHash<QString, std::function<void(RigdeskApp&)>> table = {
        {QStringLiteral("pmainlcd->graphrun"), [](RigdeskApp& a) { a.pmainlcd->graphrun = nullptr; }},
        {QStringLiteral("lcdupload.graphrun"), [](RigdeskApp& a) { a.pmainlcd->upload()->graphrun = nullptr; }},
        {QStringLiteral("functionupload.testtimeroff"),
            [](RigdeskApp& a) { a.pfunctiontest->upload()->testtimeroff = nullptr; }},
        {QStringLiteral("graph.saveSelection"),
            [](RigdeskApp& a) {
                emudesk::LcdGraphBinding b = a.plcddisplay->binding();
                b.saveSelection = nullptr;
                a.plcddisplay->bind(b);
            }},
        {QStringLiteral("pwatchtop->microBinding->onTreeLabel"),
            [](RigdeskApp& a) { a.pwatchtop->microBinding->onTreeLabel = nullptr; }},
        {QStringLiteral("promtooptandobj->model.changed"),
            [](RigdeskApp& a) { a.promtooptandobj->model.changed = nullptr; }},
    };
    return table;
}

// The programmer as its program entry builds it (its own check passes on
// the way).
int probe(const QString& hook)
{
    korvan::test::TestInstall install;
    korvan::ScriptedPrompter prompter;
    korvan::RecordingLauncher launcher;
    RigdeskApp app(prompter, launcher);
    return korvan::test::emptyHookAndCheck(app, emptiers(), hook);
}

} // namespace

class HookCheckTest : public QObject {
    Q_OBJECT
private slots:
    void aHookOfEachKindLeftUnsetStopsTheStartByName_data() { korvan::test::addHookRows(emptiers()); }
    void aHookOfEachKindLeftUnsetStopsTheStartByName()
    {
        QFETCH(QString, hook);
        const QString why = korvan::test::probeStopsNaming("rigdesk", hook);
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
#include "test_rigdesk_hooks.moc"
