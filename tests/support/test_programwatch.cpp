// The watch every test runs under, proved on planted faults: this program
// runs itself again with one function of the planted class, each a test
// that meets what the watch exists for (a program that closes itself, a
// real modal box, a modal prompter's box and a scripted box nobody
// answers), and reads what that run printed: the test failed, naming the
// close or the box, and a wait that ran ended at once; a close the test
// expects fails nothing and ends no wait.
#include "support/modalprompter.h"
#include "support/programwatch.h"
#include "support/scriptedprompter.h"
#include "support/testinstall.h"
#include "support/testmain.h"

#include <QMessageBox>
#include <QRegularExpression>
#include <QtTest>

#include <cstdio>

namespace {

// How emudesk tells that it closes itself.
const char* const kClose =
    "emudesk: /home/user/KORVAN ICE/icselectend.dat no longer selects the chip emudesk was started for (km01); "
    "emudesk closes.";

// What a planted test did, in order with the test log's lines.
void say(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// A wait that is done at its third question, during whose first the
// program closes itself; tells how it ended and how often it asked.
void waitThroughAClose()
{
    int asked = 0;
    const bool done = korvan::test::waitUntil([&] {
        if (++asked == 1)
            qWarning("%s", kClose);
        return asked >= 3;
    });
    say(QStringLiteral("the wait ended (%1) after %2 questions").arg(QLatin1String(done ? "done" : "not done")).arg(asked));
}

} // namespace

// The planted faults, each run on its own by the test below.
class Planted : public QObject {
    Q_OBJECT
private slots:
    void closesItself() { waitThroughAClose(); }
    void closesItselfAsExpected()
    {
        QTest::ignoreMessage(QtWarningMsg, kClose);
        waitThroughAClose();
    }
    void aRealBoxNobodyAnswers()
    {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("open file not found"),
            QStringLiteral("icselectend.dat\n file not found."), QMessageBox::Ok);
        box.exec();
        say(QStringLiteral("the box went"));
    }
    void aModalPrompterBoxNobodyAnswers()
    {
        korvan::test::ModalPrompter prompter;
        prompter.boxOpenUntil = [] { return false; };
        prompter.messageBox(korvan::Prompter::Question, QStringLiteral("update file "),
            QStringLiteral("kf02.asm has been changed"), korvan::Prompter::Yes | korvan::Prompter::No);
        say(QStringLiteral("the box went"));
    }
    void aScriptedAnswerTheBoxDoesNotOffer()
    {
        korvan::ScriptedPrompter prompter;
        prompter.answerButton(korvan::Prompter::No);
        const korvan::Prompter::Button b = prompter.messageBox(korvan::Prompter::Warning,
            QStringLiteral("open file not found"), QStringLiteral("kf02.obj file not found."), korvan::Prompter::Ok);
        say(QStringLiteral("answered ") + korvan::ScriptedPrompter::buttonName(b));
    }
};

class ProgramWatchTest : public QObject {
    Q_OBJECT
private slots:
    void faultsFailTheRunningTest_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QStringList>("printed");   // lines of the run, in order
        QTest::newRow("a program closes itself")
            << QStringLiteral("closesItself") << true
            << QStringList{QStringLiteral("FAIL!  : Planted::closesItself() Received a warning that resulted in a failure:"),
                   QString::fromLatin1(kClose), QStringLiteral("the wait ended (not done) after 2 questions")};
        QTest::newRow("a close the test expects")
            << QStringLiteral("closesItselfAsExpected") << false
            << QStringList{QStringLiteral("the wait ended (done) after 3 questions"),
                   QStringLiteral("PASS   : Planted::closesItselfAsExpected()")};
        QTest::newRow("a real box nobody answers")
            << QStringLiteral("aRealBoxNobodyAnswers") << true
            << QStringList{QStringLiteral("FAIL!  : Planted::aRealBoxNobodyAnswers() nobody answered the box \"open file not "
                                          "found\": \"icselectend.dat"),
                   QStringLiteral("the box went")};
        QTest::newRow("a modal prompter's box nobody answers")
            << QStringLiteral("aModalPrompterBoxNobodyAnswers") << true
            << QStringList{QStringLiteral("FAIL!  : Planted::aModalPrompterBoxNobodyAnswers() nobody answered the box "
                                          "\"update file \": \"kf02.asm has been changed\""),
                   QStringLiteral("the box went")};
        QTest::newRow("a scripted answer the box does not offer")
            << QStringLiteral("aScriptedAnswerTheBoxDoesNotOffer") << true
            << QStringList{QStringLiteral("FAIL!  : Planted::aScriptedAnswerTheBoxDoesNotOffer() the script answers No to "
                                          "the box \"open file not found\": \"kf02.obj file not found.\", which offers Ok"),
                   QStringLiteral("answered Ok")};
    }
    void faultsFailTheRunningTest()
    {
        QFETCH(QString, function);
        QFETCH(bool, fails);
        QFETCH(QStringList, printed);
        const korvan::test::PlantedRun run = korvan::test::runPlanted(function, 300);
        QVERIFY2(run.finished, qPrintable(run.output));
        QCOMPARE(run.exitCode != 0, fails);
        // Each line comes, in its order.
        qsizetype from = 0;
        for (const QString& line : printed) {
            const qsizetype at = run.output.indexOf(line, from);
            QVERIFY2(at >= 0,
                qPrintable(QStringLiteral("\"%1\" not printed after place %2 in:\n%3").arg(line).arg(from).arg(run.output)));
            from = at + line.size();
        }
    }
};

KORVAN_TEST_MAIN_WITH_PLANTS(Planted, ProgramWatchTest)
#include "test_programwatch.moc"
