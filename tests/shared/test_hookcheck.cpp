// The start-up check of the hooks a program sets: it names every hook left
// unset and stops the program, whatever the build. This test compiles the
// check as a release build does (NDEBUG, QT_NO_DEBUG: see CMakeLists.txt).
#include "shared/hookcheck.h"
#include "support/hookprobe.h"

namespace {

// Three hooks of an owner "probe", all set until a probe empties one.
struct Owner {
    std::function<void()> first = [] {};
    std::function<void()> second = [] {};
    std::function<int()> third = [] { return 3; };
    void checkHooks() { korvan::requireHooks("probe", {KORVAN_HOOK(first), KORVAN_HOOK(second), KORVAN_HOOK(third)}); }
};

const QHash<QString, std::function<void(Owner&)>>& emptiers()
{
    static const QHash<QString, std::function<void(Owner&)>> table = {
        {QStringLiteral("second"), [](Owner& o) { o.second = nullptr; }},
        {QStringLiteral("third"), [](Owner& o) { o.third = nullptr; }},
    };
    return table;
}

int probe(const QString& hook)
{
    Owner owner;
    return korvan::test::emptyHookAndCheck(owner, emptiers(), hook);
}

} // namespace

class HookCheckTest : public QObject {
    Q_OBJECT
private slots:
    void unsetHooksInTheirOrder()
    {
        const std::function<void()> set = [] {};
        const std::function<void()> empty;
        const std::function<int()> alsoEmpty;
        QCOMPARE(korvan::unsetHooks({KORVAN_HOOK(set), KORVAN_HOOK(empty), KORVAN_HOOK(alsoEmpty)}),
                 (QStringList{"empty", "alsoEmpty"}));
        QCOMPARE(korvan::unsetHooks({KORVAN_HOOK(set)}), QStringList());
    }

    void anUnsetHookStopsTheProgramByName_data() { korvan::test::addHookRows(emptiers()); }
    void anUnsetHookStopsTheProgramByName()
    {
        QFETCH(QString, hook);
        const QString why = korvan::test::probeStopsNaming("probe", hook);
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }

    void allSetPasses()
    {
        const QString why = korvan::test::probePasses();
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }
};

KORVAN_TEST_MAIN_WITH_HOOK_PROBE(probe, HookCheckTest)
#include "test_hookcheck.moc"
