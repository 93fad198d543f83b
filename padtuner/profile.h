#pragma once
// What distinguishes the builds of the touch-pad tool: file names, the
// close-message rule and the option tables. The code is shared.
#include "padtuner/commandtable.h"
#include "padtuner/optiontable.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace padtuner {

struct BuildProfile {
    QString program;                   // the program's name
    // The default configuration, in the Windows form the installation uses.
    QString defaultCfgWindowsPath;
    // The record value that means "the default configuration is in use".
    QString defaultCfgName;
    // The protected-name list; empty when the build has none.
    QString notOverwriteWindowsPath;
    // The folder of the source object files.
    QString objFolderWindowsPath;
    // The object file that the key type and output type choose.
    QString defaultObjName;
    // The chip-id key of an opened configuration and its value.
    QString chipIdKey;
    QString chipIdValue;
    // A close message with this wParam is ignored; the tool posts this
    // wParam to the programmer after a save.
    qint64 ignoredCloseWParam = 42;
    qint64 notifyWParam = 42;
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
    // Caption labels that differ from the option table, by option number.
    QHash<int, QString> labelCaptions;

    // The two hiding passes (hideenhanceoptions, setdefaultmode): controls
    // hidden each where it exists.
    QStringList enhanceOptionNames;        // always
    QStringList enhanceOptionDefaultNames; // while the default configuration is in use
    bool enhanceOptionsHideButton = true;  // and enhancemodebutton
    QStringList defaultModeColumns;        // the per-key columns and the key labels
    QStringList defaultModeNames;
    QStringList defaultModeLastNames;      // after the button is set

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

    static const BuildProfile& kp04spi();
    static const BuildProfile& kp04iic();
};

// The window message between the programmer and the touch-pad tools.
inline constexpr quint32 kTouchpadSelectMessage = 0x8750;
inline constexpr qint64 kTouchpadSelectLParam = 4321;
inline const QString kTouchpadCaption = QStringLiteral("Touch pad");
inline const QString kProgrammerCaption = QStringLiteral("Korvan ICE  V1.02");

} // namespace padtuner
