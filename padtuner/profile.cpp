#include "padtuner/profile.h"

#include <initializer_list>

namespace padtuner {

const OptionControls* BuildProfile::optionControls(int n) const
{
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

const ValueListSpec* BuildProfile::valueList(int n) const
{
    for (const ValueListSpec& v : *valueLists)
        if (v.option == n)
            return &v;
    return nullptr;
}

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
BuildProfile kp04(const char* program, const char* cfgName, const char* objName)
{
    BuildProfile p;
    p.program = QString::fromLatin1(program);
    p.defaultCfgName = QString::fromLatin1(cfgName);
    p.defaultCfgWindowsPath = QStringLiteral("C:\\Program Files\\KORVAN ICE\\") + p.defaultCfgName;
    p.notOverwriteWindowsPath = QStringLiteral("C:\\Program Files\\KORVAN ICE\\defaultnotoverwrite.dat");
    p.objFolderWindowsPath = QStringLiteral("c:\\Program Files\\Korvan ICE\\");
    p.defaultObjName = QString::fromLatin1(objName);
    p.chipIdKey = QStringLiteral("kp04id");
    p.chipIdValue = QStringLiteral("42");
    p.ignoredCloseWParam = 42;
    p.notifyWParam = 42;
    p.outputTypeDefaultText = QStringLiteral("direct mode output");
    auto withLabels = [](std::initializer_list<const char*> boxes) {
        QStringList names;
        for (const char* b : boxes)
            names << QString::fromLatin1(b) << labelName(QString::fromLatin1(b));
        return names;
    };
    p.enhanceOptionNames = withLabels({"maxkeynumberbox"});
    p.enhanceOptionNames << QStringLiteral("keyslabel");
    p.enhanceOptionNames << withLabels({"expectcountbox", "refreshtimebox", "inputholdresettimebox",
        "sleepcountvaluebox", "testdisplaybox"});
    p.enhanceOptionDefaultNames = withLabels({"serialmodebox", "outputlevelbox"});
    p.enhanceOptionsHideButton = true;
    p.defaultModeColumns = QStringList{QStringLiteral("pressondebounceboxeach8"),
        QStringLiteral("pressoffdebounceboxeach8"), QStringLiteral("pressoffsenseboxeach8"),
        QStringLiteral("pressonsenseboxeach8"), QStringLiteral("directmodeoutputboxeach8"), QStringLiteral("keylabel")};
    p.defaultModeNames = QStringList{labelName(QStringLiteral("pressondebouncebox")),
        labelName(QStringLiteral("pressoffdebouncebox")), labelName(QStringLiteral("pressonsensebox")),
        labelName(QStringLiteral("pressoffsensebox")), QStringLiteral("debouncelabel"),
        QStringLiteral("sensibilitylabel"), labelName(QStringLiteral("directmodeoutputbox")),
        QStringLiteral("allkeysamebutton")};
    p.defaultModeLastNames = withLabels({"multikeylimitbox"});
    p.optionCount = 20;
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
} // namespace

const BuildProfile& BuildProfile::kp04spi()
{
    static const BuildProfile p = kp04("padtunerkp04spi", "defaultk04spi.cfg", "defaultkp04spi.obj");
    return p;
}

const BuildProfile& BuildProfile::kp04iic()
{
    static const BuildProfile p = [] {
        BuildProfile b = kp04("padtunerkp04iic", "defaultk04iic.cfg", "defaultkp04iic.obj");
        b.labelCaptions.insert(14, QStringLiteral("reference de-bounce time "));
        return b;
    }();
    return p;
}

} // namespace padtuner
