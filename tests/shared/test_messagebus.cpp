#include "shared/launcher.h"
#include "shared/messagebus.h"
#include "support/scriptedprompter.h"
#include "support/modalprompter.h"
#include "support/testinstall.h"
#include "support/testmain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTemporaryDir>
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

    void aReceiverInAModalBoxOutlivesThePeer()
    {
        // The receiver shows a modal box. In the box's event loop the peer
        // that posted has gone (its socket freed) and another peer posts and
        // asks for the front; those wait until the box is closed.
        test::TestInstall install(false);
        const QString caption = QStringLiteral("Korvan ICE  V1.02");
        MessageBus programmer;
        QVERIFY(programmer.registerCaption(caption));
        test::ModalPrompter prompter;
        bool postedMore = false;
        QElapsedTimer open;
        prompter.boxOpenUntil = [&] {
            if (!postedMore) {
                postedMore = true;
                open.start();
                MessageBus::post(caption, 0x8750, 2, 4321);
                MessageBus::raise(caption);
            }
            return open.elapsed() > 50 && programmer.findChildren<QLocalSocket*>().isEmpty();
        };
        QList<qint64> got;
        connect(&programmer, &MessageBus::messageReceived, &programmer,
            [&](const QString&, quint32, qint64 wParam, qint64) {
                got << wParam;
                prompter.messageBox(Prompter::Warning, QStringLiteral("open file not found"), QStringLiteral("box"),
                    Prompter::Ok);
            });
        int raised = 0;
        connect(&programmer, &MessageBus::raiseRequested, &programmer, [&] { ++raised; });
        QVERIFY(MessageBus::post(caption, 0x8750, 1, 4321));
        QVERIFY(test::waitUntil([&] { return got.size() == 2 && raised == 1; }));
        QCOMPARE(got, (QList<qint64>{1, 2}));
        QCOMPARE(prompter.count(QStringLiteral("box")), 2);
        // One delivery at a time: the second message waited for the box.
        QCOMPARE(prompter.mostBoxesOpen, 1);
    }

    void aReceiverThatEndsTheBusStopsTheDelivery()
    {
        test::TestInstall install(false);
        auto* touchpad = new MessageBus;
        QVERIFY(touchpad->registerCaption(QStringLiteral("Touch pad")));
        int got = 0;
        connect(touchpad, &MessageBus::messageReceived, touchpad, [&] {
            ++got;
            // The window that owned the bus closes.
            delete touchpad;
            touchpad = nullptr;
        });
        QVERIFY(MessageBus::post(QStringLiteral("Touch pad"), 0x8750, 1, 4321));
        QVERIFY(MessageBus::post(QStringLiteral("Touch pad"), 0x8750, 2, 4321));
        QVERIFY(test::waitUntil([&] { return got == 1; }));
        QTest::qWait(50);
        QCOMPARE(got, 1);
        QVERIFY(!MessageBus::exists(QStringLiteral("Touch pad")));
    }

    void aPeerThatIsNotOneOfOursIsDropped()
    {
        // Bytes that are not frames end that connection only; what came
        // before them in whole frames is still delivered.
        test::TestInstall install(false);
        MessageBus touchpad;
        QVERIFY(touchpad.registerCaption(QStringLiteral("Touch pad")));
        QSignalSpy messages(&touchpad, &MessageBus::messageReceived);
        const QString socketPath = QDir(install.busFolder()).entryList(QDir::System | QDir::Files).value(0);
        QLocalSocket peer;
        peer.connectToServer(QDir(install.busFolder()).filePath(socketPath));
        QVERIFY(peer.waitForConnected(korvan::test::kHangBoundMs));
        QByteArray frame("KVB1\x01", 5);
        frame += QByteArray::fromHex("00008750" "0000000000000007" "00000000000010E1");
        peer.write(frame + QByteArray(25, 'x') + frame);
        QVERIFY(peer.waitForBytesWritten(1000));
        QVERIFY(test::waitUntil([&] { return messages.size() == 1 && peer.state() == QLocalSocket::UnconnectedState; }));
        QCOMPARE(messages.at(0).at(2).toLongLong(), 7);
        QCOMPARE(messages.at(0).at(3).toLongLong(), 4321);
        QTest::qWait(20);
        QCOMPARE(messages.size(), 1);
        QVERIFY(MessageBus::post(QStringLiteral("Touch pad"), 0x8750, 8, 4321));
        QVERIFY(test::waitUntil([&] { return messages.size() == 2; }));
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

    // A folder that is not private: the program's bus tells the user once,
    // naming the folder and how to choose another; once the folder is
    // private again the bus can be used.
    void aFolderOthersCanReachIsToldOnce()
    {
        test::TestInstall install(false);
        ::chmod(QFile::encodeName(install.busFolder()).constData(), 0755);
        ScriptedPrompter prompter;
        MessageBus bus;
        QVERIFY(!bus.checkFolder(prompter));
        QVERIFY(!bus.checkFolder(prompter));
        QCOMPARE(prompter.records.size(), 1);
        QCOMPARE(prompter.last()->caption, QStringLiteral("message folder"));
        QCOMPARE(prompter.last()->icon, Prompter::Warning);
        QVERIFY(prompter.last()->text.startsWith(install.busFolder() + QStringLiteral(": not a private folder of this user.\n")));
        QVERIFY(prompter.last()->text.contains(QStringLiteral("set KORVAN_BUS_DIR to a folder of your own with mode 0700")));
        ::chmod(QFile::encodeName(install.busFolder()).constData(), 0700);
        QVERIFY(bus.checkFolder(prompter));
        QCOMPARE(prompter.records.size(), 1);
    }

    // A program of one installation folder is found under the folder's
    // name: the same folder by another spelling is the same installation,
    // another folder has programs of its own.
    void programsOfAnInstallationFolderAreFoundByIt()
    {
        test::TestInstall install(false);
        const QString ide = MessageBus::ideCaption();
        QCOMPARE(ide, QStringLiteral("emudesk on ") + QFileInfo(install.home()).canonicalFilePath());
        MessageBus running;
        QVERIFY(running.registerCaption(ide));
        const QString link = install.path(QStringLiteral("../home-link"));
        QVERIFY(QFile::link(install.home(), link));
        const QByteArray home = qgetenv("KORVAN_ICE_HOME");
        qputenv("KORVAN_ICE_HOME", QFile::encodeName(link + QLatin1Char('/')));
        const bool sameFound = MessageBus::exists(MessageBus::ideCaption());
        QTemporaryDir other;
        qputenv("KORVAN_ICE_HOME", QFile::encodeName(other.path()));
        const bool otherFound = MessageBus::exists(MessageBus::ideCaption());
        qputenv("KORVAN_ICE_HOME", home);
        QVERIFY(sameFound);
        QVERIFY(!otherFound);
        QCOMPARE(MessageBus::owners(ide), QList<qint64>({QCoreApplication::applicationPid()}));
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

    // A program that a tree names runs when it is the suite's or lies
    // inside the installation folder; one elsewhere (also reached by ".."
    // or through a link inside the folder) is refused, naming its path.
    void launcherStartsNoProgramOutsideTheInstallation()
    {
        test::TestInstall install(false);
        const QString out = QFileInfo(install.home()).absolutePath() + QStringLiteral("/outside");
        QVERIFY(QDir().mkpath(out));
        QVERIFY(QDir().mkpath(install.path(QStringLiteral("TOOLS"))));
        const auto program = [](const QString& path) {
            QFile exe(path);
            QVERIFY(exe.open(QIODevice::WriteOnly));
            exe.write("#!/bin/sh\n");
            exe.close();
            QVERIFY(exe.setPermissions(exe.permissions() | QFileDevice::ExeOwner));
        };
        program(install.path(QStringLiteral("TOOLS/tool.exe")));
        program(out + QStringLiteral("/tool.exe"));
        QVERIFY(QFile::link(out + QStringLiteral("/tool.exe"), install.path(QStringLiteral("TOOLS/link.exe"))));
        QCOMPARE(Launcher::resolveProgram(QStringLiteral(R"(c:\Program Files\KORVAN ICE\TOOLS\tool.exe)")),
            install.path(QStringLiteral("TOOLS/tool.exe")));
        const QList<QPair<QString, QString>> refused = {
            {out + QStringLiteral("/tool.exe"), out + QStringLiteral("/tool.exe")},
            {QStringLiteral(R"(c:\Program Files\KORVAN ICE\..\outside\tool.exe)"),
                install.home() + QStringLiteral("/../outside/tool.exe")},
            {QStringLiteral(R"(c:\Program Files\KORVAN ICE\TOOLS\link.exe)"), install.path(QStringLiteral("TOOLS/link.exe"))},
        };
        for (const auto& [name, local] : refused) {
            QString why;
            QCOMPARE(Launcher::resolveProgram(name, &why), QString());
            QVERIFY2(why.startsWith(local + QStringLiteral(": not started")), qPrintable(why));
            ProcessLauncher launcher;
            QString error;
            QVERIFY(!launcher.start(name, {}, QString(), &error));
            QCOMPARE(error, why);
        }
        QString why;
        QCOMPARE(Launcher::resolveProgram(QStringLiteral("nothing.exe"), &why), QString());
        QVERIFY(why.isEmpty());
    }
};

KORVAN_TEST_MAIN(MessageBusTest)
#include "test_messagebus.moc"
