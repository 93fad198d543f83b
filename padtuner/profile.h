#pragma once
// What distinguishes the builds of the touch-pad tool: file names, windows,
// the close and open rules, the option tables and the view passes. The code
// is shared; a build is one BuildProfile.
#include "padtuner/commandtable.h"
#include "padtuner/optiontable.h"

#include <QHash>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

namespace padtuner {

// One step of a view pass: controls shown or hidden. A step runs only when
// every condition of `when` holds.
struct ViewStep {
    enum When {
        Always = 0,
        DirectOutput = 1,   // directoutput is 1
        SerialOutput = 2,   // directoutput is not 1
        DefaultCfg = 4,     // usercfgactive is 0
        Enhanced = 8,       // enhancemode is 1
    };
    enum Rows {
        Single,    // names are controls
        KeyRows,   // names are per-key columns ("keylabel" included), rows 0 .. maxkeynumbervalue
        AllRows,   // the same, rows 0 .. 7
    };
    QStringList names;
    bool visible = false;
    Rows rows = Single;
    int when = Always;
};
using ViewPass = QList<ViewStep>;

// What an output type value does to the window (decoder and encoder alike).
struct OutputTypeView {
    bool keytypeEnabled = true;   // keysuppressionbox enabled or disabled
    ViewPass view;
};

struct BuildProfile {
    QString program;                   // the program's name
    // The default configuration, in the Windows form the installation uses.
    QString defaultCfgWindowsPath;
    // The record value that means "the default configuration is in use".
    QString defaultCfgName;
    // The protected-name list file; empty when the build has none.
    QString notOverwriteWindowsPath;
    // Configurations that save never writes over, in the Windows form; when
    // empty the protected-name list file holds them.
    QStringList protectedCfgWindowsPaths;
    // The folder of the source object files.
    QString objFolderWindowsPath;
    // The source object files that the key type and output type choose: a
    // single key, multi key with direct output, multi key with serial output.
    QString singleKeyObjName;
    QString multiDirectObjName;
    QString multiSerialObjName;
    // The chip-id key of an opened configuration and its value; empty key:
    // an opened configuration is not checked.
    QString chipIdKey;
    QString chipIdValue;

    // The close protocol. With a value, the programmer's close message is a
    // request: it asks Yes/No, and this wParam is ignored. Without, the
    // message closes the window like the user's close (Yes/No/Cancel).
    std::optional<qint64> ignoredCloseWParam = 42;
    // The wParam the tool posts to the programmer after a save.
    qint64 notifyWParam = 42;
    // The key type and output type record the touch-pad function number in
    // the default configuration.
    bool recordsFunctionNumber = true;
    // The open command keeps saveok: the question's Cancel or a cancelled
    // dialog rebuild when an earlier save succeeded, and a loaded file is
    // not recorded in saveok.
    bool openKeepsSaveok = false;
    // commitkeyvalues and copykeytoall store their result in saveok.
    bool keyPassesSetSaveok = true;
    // A zero refresh time with sleep mode on is warned about.
    bool refreshTimeZeroWarning = true;
    // A serial output type with a key type other than 0 forces the key type
    // to 0 and disables its box.
    bool serialOutputResetsKeyType = false;
    // The version caption is read from each source object loaded.
    bool showsObjVersion = false;

    // Windows: the main window's place, whether it previews keys (the watch
    // window and the enhance-button chord), the version caption at design
    // time, and the watch window with its two trees.
    QRect mainGeometry{173, 28, 767, 687};
    bool keyPreview = true;
    QString versionCaption;
    QRect watchGeometry{195, 133, 696, 547};
    QRect watchDefaultTree{8, 8, 336, 530};
    QRect watchSelectTree{352, 8, 336, 530};

    // Fields of the data texts whose place differs between builds (1-based
    // column, hex digits).
    struct Field {
        int column;
        int digits;
    };
    Field maxkeynumberField{11, 1};
    Field expectcountField{9, 2};
    Field outputtypeField{10, 1};
    // What the output type box shows while the default configuration is in use.
    QString outputTypeDefaultText;
    // The key type caption of customerpanel: "  IC:" + series + this + box text.
    QString keyTypeCaption;
    // Caption labels that differ from the option table, by option number.
    QHash<int, QString> labelCaptions;

    // The view passes: hideenhanceoptions; setdefaultmode before and after
    // it sets the enhance mode button; the enhance mode button's two passes;
    // the rows setmaxkeynumber shows in enhance mode; the key type decoder's
    // and encoder's effects; the output type's two views.
    ViewPass hideEnhanceOptions;
    ViewPass defaultModeFirst;
    ViewPass defaultModeLast;
    ViewPass showEnhance;
    ViewPass hideEnhance;
    ViewPass enhancedKeyRows;
    ViewPass keyTypeMultiShown;
    ViewPass keyTypeSingleShown;
    ViewPass keyTypeEncoded;
    OutputTypeView serialOutputView;
    OutputTypeView directOutputView;

    int optionCount = 20;
    const QList<OptionControls>* controls = nullptr;
    const QList<ColumnSpec>* columns = nullptr;
    const QList<int>* buildOrder = nullptr;
    const QList<SelectWalk>* selectWalks = nullptr;
    const QList<OptionSource>* sources = nullptr;
    const QList<ValueListSpec>* valueLists = nullptr;
    const QList<BoxEvent>* boxEvents = nullptr;
    const QList<ColumnEvent>* columnEvents = nullptr;
    const QList<Validator>* validators = nullptr;
    const QList<CommitStep>* commitSteps = nullptr;
    const QList<CommitStep>* keyBlocks = nullptr;
    const QList<KeyRow>* keyRows = nullptr;

    const OptionControls* optionControls(int n) const;
    const OptionSource* optionSource(int n) const;
    const ValueListSpec* valueList(int n) const;
    const BoxEvent* boxEvent(const QString& box) const;
    const ColumnEvent* columnEvent(const QString& column) const;
    const Validator* validator(const QString& name) const;

    // The kp04 builds and the kp01 build.
    static const BuildProfile& kp04spi();
    static const BuildProfile& kp04iic();
    static const BuildProfile& kp01();
};

// The window message between the programmer and the touch-pad tools.
inline constexpr quint32 kTouchpadSelectMessage = 0x8750;
inline constexpr qint64 kTouchpadSelectLParam = 4321;
inline const QString kTouchpadCaption = QStringLiteral("Touch pad");
inline const QString kProgrammerCaption = QStringLiteral("Korvan ICE  V1.02");

} // namespace padtuner
