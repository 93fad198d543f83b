#include "shared/launcher.h"
#include "shared/messagebus.h"
#include "support/testinstall.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <sys/stat.h>

using namespace korvan;

class MessageBusTest : public QObject {
    Q_OBJECT
private slots:
    void postAndRaiseReachTheRegisteredCaption()
    {
        test::TestInstall install(false);
        MessageBus touchpad;
        QVERIFY(!MessageBus::exists(QStringLiteral("Touch pad")));
        QVERIFY(touchpad.registerCaption(QStringLiteral("Touch pad")));
        QVERIFY(MessageBus::exists(QStringLiteral("Touch pad")));
        QVERIFY(!MessageBus::exists(QStringLiteral("Touch pad ")));
        QSignalSpy messages(&touchpad, &MessageBus::messageReceived);
        QSignalSpy raises(&touchpad, &MessageBus::raiseRequested);
        QVERIFY(MessageBus::post(QStringLiteral("Touch pad"), 0x8750, 42, 4321));
        QVERIFY(MessageBus::post(QStringLiteral("Touch pad"), 0x8750, 1234, 4321));
        QVERIFY(MessageBus::raise(QStringLiteral("Touch pad")));
        QVERIFY(test::waitUntil([&] { return messages.size() == 2 && raises.size() == 1; }));
        QCOMPARE(messages.at(0).at(1).toUInt(), 0x8750u);
        QCOMPARE(messages.at(0).at(2).toLongLong(), 42);
        QCOMPARE(messages.at(0).at(3).toLongLong(), 4321);
        QCOMPARE(messages.at(1).at(2).toLongLong(), 1234);
        touchpad.unregisterCaption(QStringLiteral("Touch pad"));
        QVERIFY(!MessageBus::exists(QStringLiteral("Touch pad")));
        QVERIFY(!MessageBus::post(QStringLiteral("Touch pad"), 0x8750, 1, 4321));
    }

    void staleSocketOfADeadProgramIsNotFound()
    {
        test::TestInstall install(false);
        {
            MessageBus gone;
            QVERIFY(gone.registerCaption(QStringLiteral("Korvan ICE  V1.02")));
            // Leave the socket file behind as a crashed program would.
            const QStringList files = QDir(install.busFolder()).entryList(QDir::System | QDir::Files);
            QCOMPARE(files.size(), 1);
        }
        QVERIFY(!MessageBus::exists(QStringLiteral("Korvan ICE  V1.02")));
    }

    void refusesAFolderOthersCanReach()
    {
        test::TestInstall install(false);
        ::chmod(QFile::encodeName(install.busFolder()).constData(), 0777);
        QString error;
        QVERIFY(MessageBus::busFolder(&error).isEmpty());
        QVERIFY(error.contains(QStringLiteral("not a private folder")));
        MessageBus bus;
        QVERIFY(!bus.registerCaption(QStringLiteral("Touch pad")));
        ::chmod(QFile::encodeName(install.busFolder()).constData(), 0700);
        QVERIFY(bus.registerCaption(QStringLiteral("Touch pad")));
    }

    void launcherResolvesSuitePrograms()
    {
        test::TestInstall install(false);
        const QString bin = install.path(QStringLiteral("bin"));
        QDir().mkpath(bin);
        QFile exe(bin + QStringLiteral("/emudesk"));
        QVERIFY(exe.open(QIODevice::WriteOnly));
        exe.write("#!/bin/sh\n");
        exe.close();
        exe.setPermissions(exe.permissions() | QFileDevice::ExeOwner);
        const QByteArray oldBin = qgetenv("KORVAN_BIN_DIR");
        qputenv("KORVAN_BIN_DIR", QFile::encodeName(bin));
        QCOMPARE(Launcher::resolveProgram(QStringLiteral("c:\\Program Files\\KORVAN ICE\\emudesk.exe")),
            bin + QStringLiteral("/emudesk"));
        QCOMPARE(Launcher::resolveProgram(QStringLiteral("EMUDESK.EXE")), bin + QStringLiteral("/emudesk"));
        QCOMPARE(Launcher::resolveProgram(QStringLiteral("nothing.exe")), QString());
        ProcessLauncher launcher;
        QString error;
        QVERIFY(!launcher.start(QStringLiteral("nothing.exe"), {}, QString(), &error));
        QVERIFY(error.contains(QStringLiteral("nothing.exe")));
        qputenv("KORVAN_BIN_DIR", oldBin);
    }
};

KORVAN_TEST_MAIN(MessageBusTest)
#include "test_messagebus.moc"
