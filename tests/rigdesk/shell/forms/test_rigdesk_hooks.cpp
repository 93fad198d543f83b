// rigdesk's start-up check of the hooks its wiring sets: the real RigdeskApp
// object, one hook emptied after the wiring, and the check names it and
// stops the program (whatever the build: the check is not a debug one).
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

// Hooks the program sets on its windows, on the workers its windows own and
// on the binding it hands the LCD graph.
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
    void anUnsetHookStopsTheStartByName_data() { korvan::test::addHookRows(emptiers()); }
    void anUnsetHookStopsTheStartByName()
    {
        QFETCH(QString, hook);
        const QString why = korvan::test::probeStopsNaming("rigdesk", hook);
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }

    // The program as wired sets every hook it checks.
    void theWiringSetsEveryHook()
    {
        const QString why = korvan::test::probePasses();
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }
};

KORVAN_TEST_MAIN_WITH_HOOK_PROBE(probe, HookCheckTest)
#include "test_rigdesk_hooks.moc"
