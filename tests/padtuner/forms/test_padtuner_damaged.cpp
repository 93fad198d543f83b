// The configurations a user brings to the touch-pad tools, in every form a
// file may take (cut, a NUL byte, a line too long, huge, a line of junk,
// random bytes, ...), through the main window of each build: Open and the
// first show's default and last configurations. A configuration that is no
// configuration is refused with one box naming it and what is wrong, the
// configuration in use stays, and nothing is written: not the file, not a
// transform object beside it, not the default configuration. (They were
// taken without a word and saved back; a 70 MB one was told as not found.)
#include "pathcaption.h"
#include "padtuner/forms/tpmain.h"

#include "shared/treekinds.h"
#include "support/damagedtrees.h"
#include "support/scriptedprompter.h"
#include "support/testinstall.h"
#include "support/testmain.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>

using namespace padtuner;
using korvan::Prompter;
using korvan::ScriptedPrompter;
using korvan::test::TestInstall;
using korvan::test::TreeForm;

namespace {

const BuildProfile& profileOf(const QString& build)
{
    if (build == QLatin1String("kp01"))
        return BuildProfile::kp01();
    return build == QLatin1String("kp04iic") ? BuildProfile::kp04iic() : BuildProfile::kp04spi();
}

// The good configuration of a build: its default one.
QByteArray goodConfiguration(const TestInstall& install, const BuildProfile& profile)
{
    return install.read(profile.defaultCfgName);
}

QByteArray treeOf(const QByteArray& bytes)
{
    korvan::Tree tree;
    KORVAN_EXPECT(tree.fromBytes(bytes));
    return tree.toBytes();
}

// The box that told the file.
void checkTold(const ScriptedPrompter::Record& told, const QString& path, TreeForm form)
{
    korvan::test::checkToldRefused(told, path, form, korvan::treekinds::touchpadConfiguration.what);
}

} // namespace

class DamagedConfigurationTest : public QObject {
    Q_OBJECT
private slots:
    void openTakesOnlyAConfiguration_data()
    {
        QTest::addColumn<QString>("build");
        QTest::addColumn<int>("form");
        for (const char* build : {"kp04spi", "kp04iic", "kp01"})
            for (const korvan::test::TreeFormRow& row : korvan::test::treeForms())
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(build), QLatin1String(row.name))))
                    << QString::fromLatin1(build) << int(row.form);
    }
    void openTakesOnlyAConfiguration()
    {
        QFETCH(QString, build);
        QFETCH(int, form);
        const auto f = TreeForm(form);
        const BuildProfile& profile = profileOf(build);
        TestInstall install;
        ScriptedPrompter prompter;
        Tpmain w(profile, prompter);
        w.show();
        QVERIFY2(prompter.records.isEmpty(), qPrintable(prompter.texts().join(QLatin1Char('|'))));

        const QByteArray good = goodConfiguration(install, profile);
        const QString path = install.path(QStringLiteral("user.cfg"));
        const auto fifo = korvan::test::makeTreeForm(f, path, good, korvan::treekinds::touchpadConfiguration,
            install.outsideFolder() + QStringLiteral("/good.cfg"));
        const QByteArray fileBefore = korvan::test::treeFormState(path);
        const QByteArray defaultBefore = install.read(profile.defaultCfgName);
        const QString inUse = w.tool().st.currentcfgpath;
        const QByteArray treeInUse = w.tool().st.selecttree.toBytes();

        // Open, without saving the configuration in use first.
        prompter.answerButton(Prompter::No);
        prompter.answerFile(path);
        w.findChild<QAction*>(QStringLiteral("opencfgfile"))->trigger();
        QVERIFY(!fifo || !fifo->fired());
        QCOMPARE(prompter.count(QStringLiteral("open")), 1);
        if (korvan::test::harmlessForm(f)) {
            // One box: the question before the dialog.
            QVERIFY2(prompter.count(QStringLiteral("box")) == 1, qPrintable(prompter.texts().join(QLatin1Char('|'))));
            QCOMPARE(w.tool().st.currentcfgpath, path);
            QCOMPARE(w.tool().st.selecttree.toBytes(), treeOf(good));
            return;
        }
        // The question, then one box naming the file and what is wrong.
        QVERIFY2(prompter.count(QStringLiteral("box")) == 2, qPrintable(prompter.texts().join(QLatin1Char('|'))));
        checkTold(*prompter.last(), path, f);
        QCOMPARE(w.tool().st.currentcfgpath, inUse);
        QCOMPARE(w.tool().st.selecttree.toBytes(), treeInUse);
        const auto* file = w.findChild<QLabel*>(QStringLiteral("filetext"));
        QVERIFY(padtuner::test::namesPath(file, file->text(), inUse));

        // A save afterwards saves the configuration in use, never the one
        // refused (the default one goes to Save As, cancelled here).
        prompter.answerFile(QString());
        w.findChild<QAction*>(QStringLiteral("savefilecfg"))->trigger();
        QCOMPARE(korvan::test::treeFormState(path), fileBefore);
        QVERIFY(!QFileInfo::exists(install.path(QStringLiteral("user.obj"))));
        QCOMPARE(install.read(profile.defaultCfgName), defaultBefore);
    }

    // The first show reads the build's default configuration and the last
    // configuration its record names. A damaged default one is told and the
    // window builds nothing from it; a damaged last one is told and the
    // default one stays in use. Neither is written.
    void theStartTakesOnlyConfigurations_data()
    {
        QTest::addColumn<QString>("build");
        QTest::addColumn<bool>("last");
        QTest::addColumn<int>("form");
        for (const char* build : {"kp04spi", "kp01"})
            for (bool last : {false, true})
                for (const korvan::test::TreeFormRow& row : korvan::test::treeForms())
                    if (QList<TreeForm>{TreeForm::CutInTheMiddle, TreeForm::LastLineCut, TreeForm::NulByte, TreeForm::Huge,
                            TreeForm::Latin1Junk, TreeForm::NamedPipe, TreeForm::ByteOrderMark}
                            .contains(row.form))
                        QTest::newRow(qPrintable(QStringLiteral("%1, %2, %3")
                                                     .arg(QLatin1String(build),
                                                         last ? QStringLiteral("last") : QStringLiteral("default"),
                                                         QLatin1String(row.name))))
                            << QString::fromLatin1(build) << last << int(row.form);
    }
    void theStartTakesOnlyConfigurations()
    {
        QFETCH(QString, build);
        QFETCH(bool, last);
        QFETCH(int, form);
        const auto f = TreeForm(form);
        const BuildProfile& profile = profileOf(build);
        TestInstall install;
        const QByteArray good = goodConfiguration(install, profile);
        const QString defaultPath = install.path(profile.defaultCfgName);
        QString path = defaultPath;
        if (last) {
            // The default configuration records the last one saved.
            path = install.path(QStringLiteral("user.cfg"));
            QByteArray recording = good;
            const qsizetype record = recording.indexOf("\trecord\r\n");
            const qsizetype value = recording.indexOf("\t\t\t", record);
            recording.replace(value + 3, recording.indexOf('\r', value) - value - 3, path.toUtf8());
            install.write(profile.defaultCfgName, recording);
        }
        const auto fifo = korvan::test::makeTreeForm(f, path, good, korvan::treekinds::touchpadConfiguration,
            install.outsideFolder() + QStringLiteral("/good.cfg"));
        const QByteArray fileBefore = korvan::test::treeFormState(path);
        const QByteArray defaultBefore = korvan::test::treeFormState(defaultPath);

        ScriptedPrompter prompter;
        {
            Tpmain w(profile, prompter);
            w.show();
            QVERIFY(!fifo || !fifo->fired());
            const auto* series = w.findChild<QListWidget*>(QStringLiteral("serieslistbox"));
            if (korvan::test::harmlessForm(f)) {
                QVERIFY2(prompter.records.isEmpty(), qPrintable(prompter.texts().join(QLatin1Char('|'))));
                QCOMPARE(w.tool().st.currentcfgpath, path);
                QCOMPARE(w.tool().st.selecttree.toBytes(), treeOf(good));
            } else {
                QVERIFY2(prompter.records.size() == 1, qPrintable(prompter.texts().join(QLatin1Char('|'))));
                checkTold(prompter.records.first(), path, f);
                if (last) {
                    // The default configuration in use, its controls built.
                    QCOMPARE(w.tool().st.currentcfgpath, defaultPath);
                    QCOMPARE(int(w.tool().st.usercfgactive), 0);
                    QVERIFY(series->count() > 0);
                    QVERIFY(!w.findChildren<QComboBox*>().isEmpty());
                } else {
                    // Nothing is built from a damaged default configuration.
                    QCOMPARE(series->count(), 0);
                    QVERIFY(w.findChildren<QComboBox*>().isEmpty());
                }
            }
            // The close asks whether to save; No leaves every file.
            prompter.answerButton(Prompter::No);
            w.close();
        }
        QCOMPARE(korvan::test::treeFormState(path), fileBefore);
        QCOMPARE(korvan::test::treeFormState(defaultPath), defaultBefore);
        QVERIFY(!QFileInfo::exists(install.path(QStringLiteral("user.obj"))));
    }
};

KORVAN_TEST_MAIN(DamagedConfigurationTest)
#include "test_padtuner_damaged.moc"
