// Every chip of the demo installation folder: each file its keys name is
// there, its object fits the ROM its CAD file gives (and covers it whole, as
// OBJ And OPT To ROM needs), its option captions
// carry the option numbers of their choices; and in the programmer, choosing
// the chip with the Download and Upload LCD windows open (and, for the
// touch-pad chips, the tool's report of a save) shows no box at all.
#include "../shelltestsupport.h"
#include "rigdesk/shell/forms/choosechip.h"

#include "rigdesk/shell/bodychecks.h"
#include "rigdesk/shell/downloadsetup.h"
#include "rigdesk/shell/forms/listbox.h"
#include "rigdesk/shell/forms/rigdeskapp.h"
#include "rigdesk/shell/forms/tpicselecttop.h"
#include "rigdesk/shell/forms/tpkvice.h"
#include "rigdesk/transfer/forms/tpdownloadtop.h"
#include "rigdesk/transfer/forms/transferwindows.h"

#include "support/scriptedprompter.h"
#include "shared/hextext.h"
#include "shared/installfolder.h"
#include "support/recordinglauncher.h"
#include "support/testmain.h"

#include <QAction>
#include <QListWidget>
#include <QRegularExpression>
#include <QTabWidget>

using namespace rigdesk;
using korvan::ScriptedPrompter;
using korvan::Tree;
using korvan::TreeNode;
using korvan::test::TestInstall;

namespace {

QString key(const TreeNode* chip, const char* name)
{
    return korvan::keyValue(chip, QString::fromLatin1(name));
}

bool isFile(const QString& windowsPath)
{
    return !windowsPath.trimmed().isEmpty() && QFileInfo(korvan::localPath(windowsPath)).isFile();
}

QStringList lines(const QString& windowsPath)
{
    QStringList l;
    KORVAN_EXPECT(korvan::readTextLines(korvan::localPath(windowsPath), l));
    return l;
}

// "<group>/<chip> <name> (type <t>)": where a problem was found.
QString where(const TreeNode* chip)
{
    return QStringLiteral("%1/%2 %3 (type %4)")
        .arg(chip->parent()->index())
        .arg(chip->index())
        .arg(chip->text(), key(chip, "confirmid"));
}

// The files a chip's keys name that the programs read when the chip is
// selected and its commands run: "key" -> path (Windows form).
QList<QPair<QString, QString>> namedFiles(const TreeNode* chip)
{
    const QString folder = key(chip, "emulatorpath");
    auto inFolder = [&folder](const QString& name) { return name.isEmpty() ? QString() : folder + name; };
    QList<QPair<QString, QString>> files{
        {QStringLiteral("fileload"), key(chip, "fileload")},
        {QStringLiteral("confirmletterbody"), key(chip, "confirmletterbody")},
        {QStringLiteral("confirmletteroption"), key(chip, "confirmletteroption")},
        {QStringLiteral("cadfile"), inFolder(key(chip, "cadfile"))},
        {QStringLiteral("optioncad"), inFolder(key(chip, "optioncad"))},
        {QStringLiteral("mask"), inFolder(key(chip, "mask"))},
    };
    files.append(key(chip, "bodytype") == QLatin1String("1") ? qMakePair(QStringLiteral("bodyload"), key(chip, "bodyload"))
                                                             : qMakePair(QStringLiteral("body4load"), key(chip, "body4load")));
    if (key(chip, "lcdexe") == QLatin1String("1"))
        files.append({QStringLiteral("lcdfilename"), key(chip, "lcdfilename")});
    if (key(chip, "maskhiddenon") == QLatin1String("true"))
        files.append({QStringLiteral("hiddenfilename"), inFolder(key(chip, "hiddenfilename"))});
    if (key(chip, "otpexeload") == QLatin1String("1")) {
        files.append({QStringLiteral("otpexe"), inFolder(key(chip, "otpexe"))});
        files.append({QStringLiteral("otpcommandload"), key(chip, "otpcommandload")});
    }
    if (key(chip, "xilinxselect") == QLatin1String("true"))
        files.append({QStringLiteral("xilinx"), inFolder(key(chip, "xilinx"))});
    if (key(chip, "xilinx2select") == QLatin1String("true"))
        files.append(key(chip, "double cpu") == QLatin1String("true")
                ? qMakePair(QStringLiteral("xilinx3"), inFolder(key(chip, "xilinx3")))
                : qMakePair(QStringLiteral("xilinx2"), inFolder(key(chip, "xilinx2"))));
    if (key(chip, "embedded select") == QLatin1String("true"))
        files.append({QStringLiteral("embedded file"), key(chip, "embedded file")});
    // Not a key, but read by Download for every chip: the board firmware.
    files.append({QStringLiteral("(ICE board firmware)"), iceboardfile(key(chip, "confirmid").toInt())});
    return files;
}

// The last ROM address of a CAD file ("ROMEND:  FFFF", line 3).
int cadromend(const QStringList& cad)
{
    return korvan::hextoword(cad.value(3).mid(9, 4));
}

// Why an object does not fit the ROM of its CAD file; empty when it does.
QString objectProblem(const TreeNode* chip, const QStringList& object, const QStringList& cad)
{
    const int type = key(chip, "confirmid").toInt();
    if (key(chip, "bodytype") == QLatin1String("1")) {
        // Intel HEX: every data record inside ROMSTART..ROMEND.
        const int first = cadromstart(cad);
        const int last = cadromend(cad);
        for (const QString& record : object) {
            if (record.mid(7, 2) != QLatin1String("00"))
                continue;  // not a data record
            const int n = korvan::hextobyte(record.mid(1, 2));
            const int address = korvan::hextoword(record.mid(3, 4));
            if (address < first || address + n - 1 > last)
                return QStringLiteral("record %1 lies outside %2..%3").arg(record, korvan::inttohex4(first),
                    korvan::inttohex4(last));
        }
        return {};
    }
    // Word lines: no word but the fill beyond the ROM size (the check of the
    // programmer's Download), and a line for every eight words of the ROM
    // (the check of its OBJ And OPT To ROM).
    const int romLines = cadsize(cad, 4) / 8;
    if (romLines == 0)
        return QStringLiteral("its CAD file gives no ROM size");
    if (object.size() != expectedobjlines(cad))
        return QStringLiteral("%1 lines where the ROM needs %2").arg(object.size()).arg(expectedobjlines(cad));
    const QString blank = blank4bitword(key(chip, "cpu8bit"), type, key(chip, "flag83ff"));
    const int line = first4bitoverflow(object, romLines, blank);
    if (line >= 0)
        return QStringLiteral("line %1 lies beyond the ROM of %2 words").arg(line).arg(romLines * 8);
    return {};
}

// Every chip node of a tree: root / groups / chips.
QList<TreeNode*> chipsOf(const Tree& tree)
{
    QList<TreeNode*> out;
    TreeNode* root = tree.first();
    for (int g = 0; root && g < root->childCount(); ++g)
        for (int c = 0; c < root->child(g)->childCount(); ++c)
            out.append(root->child(g)->child(c));
    return out;
}

using rigtest::clickRow;

// The touch-pad tool has saved "c:\...\SAMPLES\<chip>\keys.cfg" with its
// object beside it and reported it in its default configuration.
void reportTouchPadSave(const TestInstall& install, const TreeNode* chip, const QString& defaultCfg)
{
    const QString samples = korvan::folderPart(key(chip, "fileload"));
    Tree cfg;
    QVERIFY2(cfg.load(korvan::localPath(defaultCfg)), qPrintable(defaultCfg));
    TreeNode* record = cfg.first()->child(1);
    QVERIFY(record && record->child(0) && record->child(0)->firstChild());
    record->child(0)->firstChild()->setText(samples + QStringLiteral("keys.cfg"));
    QVERIFY(cfg.save(korvan::localPath(defaultCfg)));
    QVERIFY(korvan::copyFileOverwrite(install.path(QStringLiteral("defaultkp01.obj")),
        korvan::localPath(samples + QStringLiteral("keys.obj"))));
}

} // namespace

class DemoChipsTest : public QObject {
    Q_OBJECT
private slots:
    void everyFileTheKeysNameIsThere()
    {
        TestInstall install;
        Tree selection;
        QVERIFY(selection.load(install.path(QStringLiteral("icselect.dat"))));
        const QList<TreeNode*> chips = chipsOf(selection);
        QCOMPARE(chips.size(), 94);
        QStringList problems;
        for (const TreeNode* chip : chips) {
            if (!QFileInfo(korvan::localPath(key(chip, "emulatorpath"))).isDir())
                problems << where(chip) + QStringLiteral(": no data folder ") + key(chip, "emulatorpath");
            for (const auto& [name, path] : namedFiles(chip))
                if (!isFile(path))
                    problems << where(chip) + QStringLiteral(": ") + name + QStringLiteral(" names no file: ") + path;
            // The chip's object fits the ROM of its CAD file.
            const QString cadPath = key(chip, "emulatorpath") + key(chip, "cadfile");
            const QString body = key(chip, key(chip, "bodytype") == QLatin1String("1") ? "bodyload" : "body4load");
            for (const QString& object : {body, key(chip, "confirmletterbody")}) {
                if (!isFile(cadPath) || !isFile(object))
                    continue;
                const QString why = objectProblem(chip, lines(object), lines(cadPath));
                if (!why.isEmpty())
                    problems << where(chip) + QStringLiteral(": ") + object + QStringLiteral(": ") + why;
            }
        }
        for (const QString& p : problems)
            qWarning("%s", qPrintable(p));
        QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("%1 problems, see above").arg(problems.size())));
    }

    void optionCaptionsCarryTheNumbersOfTheirChoices()
    {
        // kp01's one option reads "OPTION4 1 LVR(2.0V~3.5V) enable": its
        // group is "OPTION4", not "OPTION1".
        TestInstall install;
        Tree options;
        QVERIFY(options.load(install.path(QStringLiteral("opticselect.dat"))));
        const QRegularExpression number(QStringLiteral("^(OPTION\\d+) "));
        QStringList problems;
        int checked = 0;
        for (const TreeNode* chip : chipsOf(options)) {
            for (int k = 0; k < chip->childCount(); ++k) {
                const TreeNode* option = chip->child(k);
                QVERIFY(option->childCount() > 0);
                const QRegularExpressionMatch m = number.match(option->child(0)->text());
                const QString wanted = m.hasMatch() ? m.captured(1) : QStringLiteral("OPTION%1").arg(k + 1);
                ++checked;
                if (option->text() != wanted)
                    problems << QStringLiteral("%1/%2 %3 option %4: caption %5, its choices read %6")
                                    .arg(chip->parent()->index())
                                    .arg(chip->index())
                                    .arg(chip->text())
                                    .arg(k + 1)
                                    .arg(option->text(), option->child(0)->text());
            }
        }
        QVERIFY(checked > 500);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        Tree selection;
        QVERIFY(selection.load(install.path(QStringLiteral("icselect.dat"))));
        const QPair<int, int> kp01 = rigtest::placeOf(install, QStringLiteral("kp01"), 40);
        QCOMPARE(korvan::chipAt(options, kp01.first, kp01.second)->child(0)->text(), QStringLiteral("OPTION4"));
    }

    void everySeriesNamesItsBodiesApart()
    {
        // The user picks a body by its name in the selection window's list.
        TestInstall install;
        ScriptedPrompter prompter;
        korvan::RecordingLauncher launcher;
        RigdeskApp app(prompter, launcher);
        app.pkvice->show();
        app.pkvice->item(QStringLiteral("subselectic"))->trigger();
        ListBox* series = app.picselecttop->serieslistbox;
        ListBox* bodies = app.picselecttop->bodylistbox;
        QStringList twice;
        QStringList all;
        for (int g = 0; g < series->count(); ++g) {
            clickRow(series, g);
            QStringList names;
            for (int c = 0; c < bodies->count(); ++c)
                names << bodies->item(c)->text();
            for (const QString& n : std::as_const(names)) {
                const QString entry = series->item(g)->text() + QStringLiteral(": ") + n;
                if (names.count(n) > 1 && !twice.contains(entry))
                    twice << entry;
            }
            all += names;
        }
        QCOMPARE(all.size(), 94);
        QVERIFY2(twice.isEmpty(), qPrintable(twice.join(QStringLiteral(", "))));
        for (const char* n : {"ki04", "ki04-31", "km02", "km02-28", "kq01", "kq01-45 id writer"})
            QVERIFY2(all.contains(QString::fromLatin1(n)), n);
    }

    void choosingEveryChipShowsNoBox()
    {
        TestInstall install;
        ScriptedPrompter prompter;
        korvan::RecordingLauncher launcher;
        RigdeskApp app(prompter, launcher);
        app.pkvice->show();
        // The Download and Upload LCD windows open: every choice runs both.
        app.pkvice->item(QStringLiteral("maindownload"))->trigger();
        app.pkvice->item(QStringLiteral("mainlcd"))->trigger();
        QVERIFY(app.downloadWindowVisible());
        QVERIFY(app.uploadLcdVisible());
        prompter.clear();

        Tree selection;
        QVERIFY(selection.load(install.path(QStringLiteral("icselect.dat"))));
        QStringList problems;
        int chosen = 0;
        for (const TreeNode* chip : chipsOf(selection)) {
            const int group = chip->parent()->index();
            const int place = chip->index();
            rigtest::chooseChipAt(app, group, place);
            QCOMPARE(app.state.selectedChipName(), chip->text());
            ++chosen;
            // A touch-pad chip: the tool reports a save, the programmer
            // loads the saved body, the option CAD and mask option files.
            const int type = key(chip, "confirmid").toInt();
            const QString defaultCfg = RigdeskShell::touchPadDefaultConfiguration(type);
            if (!defaultCfg.isEmpty() && (type == 40 || key(chip, "touchprogramon") == QLatin1String("true"))) {
                reportTouchPadSave(install, chip, defaultCfg);
                app.shell.ontouchpadselect();
            }
            // Upload LCD loads the chip's dot map whatever the chip; a chip
            // without an LCD names none, and the programmer says so.
            const bool lcd = key(chip, "lcdexe") == QLatin1String("1");
            for (const auto& r : prompter.records) {
                if (!lcd && r.text.contains(QLatin1String("this body has no lcd data")) && r.text.startsWith(QLatin1Char('\n')))
                    continue;
                problems << where(chip) + QStringLiteral(": ") + r.caption + QStringLiteral(" | ") + r.text;
            }
            prompter.clear();
        }
        QCOMPARE(chosen, 94);
        for (const QString& p : problems)
            qWarning("%s", qPrintable(p));
        QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("%1 boxes, see above").arg(problems.size())));
    }
};

KORVAN_TEST_MAIN(DemoChipsTest)
#include "test_rigdesk_demochips.moc"
