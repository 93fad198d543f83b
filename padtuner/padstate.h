#pragma once
// The state the touch-pad tool's routines share: one object, the names of
// the tool's variables kept. Flags are 0/1; "text flags" hold "true" or
// "false" (empty before anything was read).
#include "shared/treefile.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace padtuner {

// The two values of a text flag.
inline const QString kTrue = QStringLiteral("true");
inline const QString kFalse = QStringLiteral("false");

// Latin-1 text of the tables' names and captions.
inline QString latin1(const char* t)
{
    return QString::fromLatin1(t);
}

// Whether path names a file that is there (not a folder); false for "".
[[nodiscard]] bool isFile(const QString& path);

struct PadState {
    explicit PadState(int optionCount = 20) : optionshown(optionCount), optionbuilt(optionCount) {}

    // Trees: the configuration in use, the default configuration as loaded at
    // start, the scratch tree of the open command's chip-id check and the
    // protected-name list.
    korvan::Tree selecttree;
    korvan::Tree defaulttree;
    korvan::Tree testtree;
    korvan::Tree overwritetree;

    // Start-up and files. Paths are local paths.
    int formshown = 0;
    QString defaultcfgpath;
    QString currentcfgpath;
    // currentcfgpath is the default configuration's record (cfgrecordkey
    // names it), not a file the user picked in a dialog: a save writes it
    // only inside the installation folder or the selected chip's project
    // folder.
    int cfgpathrecorded = 0;
    QString cfgrecordkey;
    QString sourceobjname;
    QString transformobjpath;
    QString candidatecfgpath;
    QString notoverwritepath;
    QString functionnumbertext;
    int objmissing = 0;
    int usercfgactive = 0;
    int enhancemode = 0;
    int saveok = 0;
    int bodychanging = 0;
    int chipidok = 0;
    int protectedcfg = 0;
    int closerequested = 0;
    qint64 closewparam = 0;
    int keypointer = 0;
    int refreshtimeword = 0;
    int holdresettimeword = 0;
    // The value node the running encoder rewrites, and the full path of the
    // source object file the encoders reload.
    korvan::TreeNode* datanode = nullptr;
    QString sourceobjpath;

    // Series and body worked on, and the body marked "true".
    int seriesindex = 0;
    int bodyindex = 0;
    korvan::TreeNode* seriesnode = nullptr;
    korvan::TreeNode* bodynode = nullptr;
    int selectedseriesindex = 0;
    korvan::TreeNode* selectedseriesnode = nullptr;
    int selectedbodyindex = 0;
    korvan::TreeNode* selectedbodynode = nullptr;

    // Per option number: its select value in the body, and whether its
    // controls exist.
    QVector<QString> optionshown;
    QVector<QString> optionbuilt;

    // Marks of the option value lists.
    int maxkeynumbermark = 0;
    int debouncestep = 0;
    int debouncemark = 0;
    int sensibilitymark = 0;
    int countcompensationmark = 0;
    int expectcountmark = 0;
    int refreshtimestep = 0;
    int refreshtimemark = 0;
    int holdresettimestep = 0;
    int holdresettimemark = 0;
    int sleepcountvaluemark = 0;
    int sleepcountoffsetmark = 0;
    int keylimitmark = 0;

    int maxkeynumbervalue = 0;
    int keynumberpointer = 0;
    int directoutput = 0;
    int multikey = 0;
    // A serial output type has met a key type other than 0: the key type is
    // forced to 0 right after the output type is encoded.
    int keytypereset = 0;

    // Item texts listed in the configuration, entry k = item k. They are
    // written from entry 0 on and never cleared, so entries past the last
    // load's count keep older texts; the counts say how many the last load made.
    QStringList refreshtypetexts, systempowertexts, outputleveltexts, outputtypetexts, directmodeoutputtexts,
        inputholdresettexts, keytypetexts, testdisplaytexts, serialmodetexts;
    int refreshtypecount = 0, systempowercount = 0, outputlevelcount = 0, outputtypecount = 0,
        directmodeoutputcount = 0, inputholdresetcount = 0, keytypecount = 0, testdisplaycount = 0,
        serialmodecount = 0;

    // Value lists made from the marks, entry k = item k of the option's
    // boxes. Each list-making run makes its list anew, as long as its mark asks.
    QStringList maxkeynumberlist, debouncelist, pressonsenselist, pressoffsenselist, countcompensationlist,
        expectcountlist, refreshtimelist, holdresettimelist, sleepcountvaluelist, sleepcountoffsetlist,
        keylimitlist;
};

// Entry i of a text table, empty past its end.
inline QString tableEntry(const QStringList& table, int i)
{
    return i >= 0 && i < table.size() ? table.at(i) : QString();
}

// Writes entry i, growing the table as needed.
inline void setTableEntry(QStringList& table, int i, const QString& text)
{
    while (table.size() <= i)
        table.append(QString());
    table[i] = text;
}

} // namespace padtuner
