// The directory setting and OTP configure windows as the user works them:
// the menu command, the folder list, OK and Cancel, and the toggle buttons
// with what they leave in the trees, the files and the download window.
#include "../shelltestsupport.h"

#include "rigdesk/shell/forms/rigdeskapp.h"
#include "rigdesk/state/forms/radiogroup.h"
#include "rigdesk/shell/forms/shellwindows.h"
#include "rigdesk/shell/forms/tpkvice.h"
#include "rigdesk/transfer/forms/tpdownloadtop.h"

#include "support/scriptedprompter.h"
#include "support/recordinglauncher.h"
#include "support/testmain.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>

using namespace rigdesk;
using korvan::ScriptedPrompter;
using korvan::test::TestInstall;

namespace {

QByteArray fileBytes(const QString& path)
{
    QByteArray bytes;
    KORVAN_EXPECT(korvan::readFileBytes(path, bytes));
    return bytes;
}

QListWidgetItem* rowOf(QListWidget* list, const QString& folder)
{
    for (int i = 0; i < list->count(); ++i)
        if (Tpdirsetting::rowFolder(list->item(i)) == folder)
            return list->item(i);
    return nullptr;
}

} // namespace

class SettingsWindowsTest : public QObject {
    Q_OBJECT
private:
    QString m_start;
private slots:
    void init() { m_start = QDir::currentPath(); }
    void cleanup() { QDir::setCurrent(m_start); }

    void directoryWindowOpensOnTheChipFolderAndOkStoresTheHighlightedRow()
    {
        TestInstall install;
        QVERIFY(rigtest::selectChipInFile(install, "kf02", 8));
        ScriptedPrompter prompter;
        korvan::RecordingLauncher launcher;
        RigdeskApp app(prompter, launcher);
        app.pkvice->show();
        prompter.records.clear();

        app.pkvice->item(QStringLiteral("subsettingdir"))->trigger();
        Tpdirsetting* w = app.pdirsetting.get();
        QVERIFY(w->isVisible());
        const QString chipFolder = QDir(install.path(QStringLiteral("KFX/KF02"))).canonicalPath();
        QCOMPARE(w->dirlabel->text(), chipFolder);
        QCOMPARE(Tpdirsetting::rowFolder(w->dirbox->currentItem()), chipFolder);

        // Cancel: the key and the file stay as they were.
        const QByteArray before = fileBytes(install.path("icselect.dat"));
        QTest::mouseClick(w->dircancel, Qt::LeftButton);
        QVERIFY(!w->isVisible());
        QCOMPARE(fileBytes(install.path("icselect.dat")), before);

        // Highlight the parent row (not opened) and press OK.
        app.pkvice->item(QStringLiteral("subsettingdir"))->trigger();
        const QString parent = QDir(install.path(QStringLiteral("KFX"))).canonicalPath();
        QListWidgetItem* row = rowOf(w->dirbox, parent);
        QVERIFY(row);
        w->dirbox->setCurrentItem(row);
        QTest::mouseClick(w->dirok, Qt::LeftButton);
        QVERIFY(!w->isVisible());
        QCOMPARE(w->dirlabel->text(), parent);
        QCOMPARE(rigtest::keyInFile(install, "icselect.dat", "kf02", 8, "emulatorpath"),
            QStringLiteral("c:\\Program Files\\KORVAN ICE\\KFX"));
        QVERIFY2(prompter.records.isEmpty(), qPrintable(prompter.texts().join('|')));

        // A double click opens a folder; OK on the root stores the root.
        app.pkvice->item(QStringLiteral("subsettingdir"))->trigger();
        QCOMPARE(w->dirlabel->text(), parent);
        w->openFolder(QStringLiteral("/"));
        QCOMPARE(w->dirbox->item(0)->text(), QStringLiteral("/"));
        w->dirbox->setCurrentRow(0);
        QTest::mouseClick(w->dirok, Qt::LeftButton);
        QCOMPARE(rigtest::keyInFile(install, "icselect.dat", "kf02", 8, "emulatorpath"), QStringLiteral("/"));
    }

    void otpTogglesShowTheStateAndTheInformationFile()
    {
        TestInstall install;
        QVERIFY(rigtest::selectChipInFile(install, "ki02", 1));
        const QStringList info = {QStringLiteral("OTP INFORMATION"), QStringLiteral("VERSION    0100"),
            QStringLiteral("BURN SELECT    07 END")};
        QVERIFY(korvan::writeTextLines(install.path(QStringLiteral("IR/KI02/ki02otpinfo.txt")), info));
        ScriptedPrompter prompter;
        korvan::RecordingLauncher launcher;
        RigdeskApp app(prompter, launcher);
        app.pkvice->show();
        prompter.records.clear();
        Tpotpconfigure* w = app.potpconfigure.get();
        QCOMPARE(w->otpbodycheckbox->isChecked(), true);
        QCOMPARE(w->otpinformationtoggle->isEnabled(), false);

        w->show();
        QTest::mouseClick(w->otpbodytoggle, Qt::LeftButton);
        QCOMPARE(w->otpbodycheckbox->isChecked(), false);
        QCOMPARE(w->otpmaskcheckbox->isChecked(), true);
        QCOMPARE(rigtest::keyInFile(install, "icselect.dat", "ki02", 1, "otpburn"), QStringLiteral("6"));
        QCOMPARE(rigtest::readLines(install, QStringLiteral("IR/KI02/ki02otpinfo.txt")).at(2),
            QStringLiteral("BURN SELECT    06 END"));
        QVERIFY(app.pdownloadtop->richEdit(QStringLiteral("otpcommandwriteedit"))
                    ->toPlainText()
                    .contains(QStringLiteral("BURN SELECT    06 END")));

        QTest::mouseClick(w->otplockvaluetoggle, Qt::LeftButton);
        QCOMPARE(w->otplockselect->itemIndex(), 1);
        QCOMPARE(rigtest::keyInFile(install, "icselect.dat", "ki02", 1, "otplock"), QStringLiteral("1"));
    }
};

KORVAN_TEST_MAIN(SettingsWindowsTest)
#include "test_rigdesk_settingsforms.moc"
