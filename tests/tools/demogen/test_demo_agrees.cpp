// The demo installation agrees with itself: every ROM text's option lines
// are texts of its chip's choices in the option tree, a release ROM carries
// its chip's CAD file and the mask-option bytes its own option lines give,
// every chip's mask-option file is what its options give, and no
// confirmation-sheet table ships a check row with a result that nobody
// checked (the labels are there, the results are left for the person who
// signs the sheet).
#include "chip/maskoption/maskbytes.h"
#include "chip/romtext/optionlines.h"
#include "tools/demogen/demomasks.h"

#include "shared/selectiontree.h"
#include "shared/textfile.h"
#include "shared/treefile.h"
#include "support/testinstall.h"
#include "support/testmain.h"

#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

using korvan::Tree;
using korvan::TreeNode;

namespace {

QString demo(const QString& relative = QString())
{
    return QDir(korvan::test::demoFolder()).filePath(relative);
}

QString key(const TreeNode* chip, const char* name)
{
    return korvan::keyValue(chip, QString::fromLatin1(name));
}

// A Windows-form path of the trees as a path relative to the installation
// folder, "/" between its parts, in lower case (the programs find names
// without regard to case).
QString relative(const QString& windowsPath)
{
    static const QString prefix = QStringLiteral("c:\\Program Files\\KORVAN ICE\\");
    if (!windowsPath.startsWith(prefix, Qt::CaseInsensitive))
        return QString();
    return windowsPath.mid(prefix.size()).replace(QLatin1Char('\\'), QLatin1Char('/')).toLower();
}

// A file of the chip's data folder (its key names it there), in the demo.
QString chipFile(const TreeNode* chip, const char* name)
{
    static const QString prefix = QStringLiteral("c:\\Program Files\\KORVAN ICE\\");
    const QString path = key(chip, "emulatorpath") + key(chip, name);
    return demo(path.mid(prefix.size()).replace(QLatin1Char('\\'), QLatin1Char('/')));
}

QStringList lines(const QString& path)
{
    QStringList l;
    KORVAN_EXPECT(korvan::readTextLines(path, l));
    return l;
}

// The demo's chips by the folder of their sample (key "filepath"): group
// and place, the same in the selection and the option tree.
struct DemoChips {
    Tree selection, options;
    QHash<QString, QPair<int, int>> byFolder;
    bool load()
    {
        if (!selection.load(demo(QStringLiteral("icselect.dat"))) || !options.load(demo(QStringLiteral("opticselect.dat"))))
            return false;
        for (int g = 0; g < selection.first()->childCount(); ++g)
            for (int c = 0; c < selection.first()->child(g)->childCount(); ++c) {
                const QString folder = relative(key(selection.first()->child(g)->child(c), "filepath"));
                if (byFolder.contains(folder))
                    return false;
                byFolder.insert(folder, {g, c});
            }
        return true;
    }
    // Every choice text of the chip's options, by the option's caption.
    QHash<QString, QStringList> choices(const QPair<int, int>& place) const
    {
        QHash<QString, QStringList> out;
        const TreeNode* chip = korvan::chipAt(options, place.first, place.second);
        for (int o = 0; chip && o < chip->childCount(); ++o)
            for (int c = 0; c < chip->child(o)->childCount(); ++c)
                out[chip->child(o)->text()].append(chip->child(o)->child(c)->text());
        return out;
    }
};

QStringList demoFiles(const QStringList& patterns)
{
    QStringList out;
    QDirIterator it(demo(), patterns, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        out.append(QDir(demo()).relativeFilePath(it.next()));
    out.sort();
    return out;
}

} // namespace

class DemoAgreesTest : public QObject {
    Q_OBJECT
private slots:
    void romOptionLinesAreTheTreesTexts_data()
    {
        QTest::addColumn<QString>("rom");
        const QStringList roms = demoFiles({QStringLiteral("*.rom")});
        QVERIFY(roms.contains(QStringLiteral("SAMPLES/kf02/kf02release.rom")));
        QVERIFY(roms.contains(QStringLiteral("SAMPLES/ki07/ki07release.rom")));
        for (const QString& rom : roms)
            QTest::newRow(qPrintable(rom)) << rom;
    }
    void romOptionLinesAreTheTreesTexts()
    {
        QFETCH(QString, rom);
        DemoChips chips;
        QVERIFY(chips.load());
        const QString folder = QFileInfo(rom).path().toLower() + QLatin1Char('/');
        QVERIFY2(chips.byFolder.contains(folder), qPrintable(folder));
        const QPair<int, int> place = chips.byFolder.value(folder);
        const QHash<QString, QStringList> choices = chips.choices(place);

        static const QRegularExpression option(QStringLiteral("^(OPTION\\d+) "));
        const QStringList text = lines(demo(rom));
        int found = 0;
        for (const QString& line : text) {
            const QRegularExpressionMatch m = option.match(line);
            if (!m.hasMatch())
                continue;
            ++found;
            QVERIFY2(choices.value(m.captured(1)).contains(line),
                qPrintable(QStringLiteral("\"%1\" is none of the texts of %2: %3")
                               .arg(line, m.captured(1), choices.value(m.captured(1)).join(QStringLiteral(" | ")))));
        }
        QCOMPARE(found, choices.size());

        // A release carries the CAD information of its chip (all lines but
        // the last) right after its three mask-option lines, and the mask
        // bytes its own option lines give: the chip's mask-option file built
        // with the choices those lines name.
        // (QStringList::indexOf takes a line the expression matches whole.)
        const int at = int(text.indexOf(QRegularExpression(QStringLiteral("KORVAN_TOTAL .*"))));
        if (rom.endsWith(QLatin1String("release.rom")))
            QVERIFY(at > 2);
        if (at >= 0) {
            const TreeNode* chip = korvan::chipAt(chips.selection, place.first, place.second);
            QStringList cad = lines(chipFile(chip, "cadfile"));
            QVERIFY(cad.size() > 3);
            cad.removeLast();
            QCOMPARE(text.mid(at + 1, cad.size()), cad);

            const int type = key(chip, "confirmid").toInt();
            const QStringList optionText = text.mid(0, at - 2) + QStringList{QStringLiteral("OPTION END")};
            const rigdesk::OptionReading reading = rigdesk::readOptionChoices(optionText, type,
                rigdesk::optionItems(korvan::chipAt(chips.options, place.first, place.second)));
            QVERIFY2(reading.ok(), qPrintable(reading.why));
            const rigdesk::MaskLines built =
                rigdesk::buildMaskLines(type, lines(chipFile(chip, "mask")),
                    rigdesk::MaskChoices::ofChosen(reading.choices), rigdesk::MaskKeys::ofChip(chip));
            QVERIFY(built.ok());
            QCOMPARE(text.at(at - 2), QStringLiteral("KORVAN_BYTE ") + built.optionBytes());
        }
    }

    // Every chip's mask-option file is what its options give, as the
    // programmer's mask-option build writes it: rebuilt from the option tree
    // and compared byte for byte. A file the options no longer give is
    // found, and the demo generator's write makes it so again.
    void everyMaskFileIsItsOptionsBuild()
    {
        korvan::test::TestInstall install;
        const QList<demogen::MaskFile> differ = demogen::demoMaskFiles(false);
        QStringList shown;
        for (const demogen::MaskFile& f : differ)
            shown << f.chip + QStringLiteral(": ") + f.why;
        QVERIFY2(differ.isEmpty(), qPrintable(shown.join(QLatin1Char('\n'))));

        // kf02's first option on its second choice: its file says otherwise
        // now, until the generator writes it.
        Tree options;
        QVERIFY(options.load(install.path(QStringLiteral("opticselect.dat"))));
        korvan::markChoice(korvan::chipAt(options, 5, 1)->child(0), 1);
        QVERIFY(korvan::test::saveStateTree(options, install.path(QStringLiteral("opticselect.dat"))));
        const QList<demogen::MaskFile> one = demogen::demoMaskFiles(false);
        QCOMPARE(one.size(), 1);
        QCOMPARE(one.first().chip, QStringLiteral("kf02"));
        QVERIFY(demogen::demoMaskFiles(true).isEmpty());
        QVERIFY(demogen::demoMaskFiles(false).isEmpty());
    }

    void checkRowsShipWithoutResults_data()
    {
        QTest::addColumn<QString>("table");
        const QStringList tables = demoFiles({QStringLiteral("*.DB")});
        QVERIFY(tables.size() > 50);
        for (const QString& t : tables)
            QTest::newRow(qPrintable(t)) << t;
    }
    void checkRowsShipWithoutResults()
    {
        QFETCH(QString, table);
        const QString connection = QStringLiteral("demo-") + table;
        QStringList results, unlabelled;
        int rows = 0;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(demo(table));
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            QVERIFY(db.open());
            static const QRegularExpression check(QStringLiteral("^CHECK(\\d+)$"));
            for (const QString& name : db.tables()) {
                QSqlQuery q(db);
                QVERIFY(q.exec(QStringLiteral("SELECT * FROM \"%1\"").arg(name)));
                while (q.next()) {
                    const QSqlRecord r = q.record();
                    for (int f = 0; f < r.count(); ++f) {
                        const QRegularExpressionMatch m = check.match(r.fieldName(f));
                        if (!m.hasMatch())
                            continue;
                        ++rows;
                        if (!r.value(f).toString().isEmpty())
                            results << r.fieldName(f) + QStringLiteral(" \"") + r.value(f).toString() + QLatin1Char('"');
                        // The label records keep every label.
                        const QString label = r.fieldName(f) + QStringLiteral("ID");
                        if (name == QLatin1String("confirmtotal") && r.value(label).toString().isEmpty())
                            unlabelled << label;
                    }
                }
            }
        }
        QSqlDatabase::removeDatabase(connection);
        QVERIFY(rows > 0);
        QVERIFY2(results.isEmpty(), qPrintable(results.join(QStringLiteral(", "))));
        QVERIFY2(unlabelled.isEmpty(), qPrintable(unlabelled.join(QStringLiteral(", "))));
    }
};

KORVAN_TEST_MAIN(DemoAgreesTest)
#include "test_demo_agrees.moc"
