#pragma once
// One test program may hold several test classes:
//   KORVAN_TEST_MAIN(TreeFileTest, HexTextTest)
// Each runs under the watch of programwatch.h: a program that closes itself
// or a box nobody answers fails the running test at once.
#include "support/programwatch.h"
#include "support/testinstall.h"

#include <QApplication>
#include <QtTest>

namespace korvan::test {
template <typename T>
int runOne(int argc, char** argv)
{
    T t;
    return runWatched(&t, argc, argv);
}

template <typename... Tests>
int runTests(int argc, char** argv)
{
    keepToRunFolder();
    QApplication app(argc, argv);
    int status = 0;
    ((status |= runOne<Tests>(argc, argv)), ...);
    return status;
}
} // namespace korvan::test

// QVERIFY for a helper that gives back a value (QVERIFY returns from the
// function): the failure is recorded and the helper goes on, so the test
// fails naming the first cause.
#define KORVAN_EXPECT(statement) \
    /* the failure is recorded: the helper goes on */ static_cast<void>(QTest::qVerify(static_cast<bool>(statement), #statement, "", __FILE__, __LINE__))

namespace korvan::test {
// The control named name inside w, of type T; its absence fails the test
// (and gives nullptr).
template <typename T>
T* namedChild(const QObject* w, const char* name)
{
    T* found = w->findChild<T*>(QLatin1String(name));
    KORVAN_EXPECT(found);
    return found;
}
} // namespace korvan::test

#define KORVAN_TEST_MAIN(...) \
    int main(int argc, char** argv) { return korvan::test::runTests<__VA_ARGS__>(argc, argv); }

// The watch's own test: run with KORVAN_WATCH_PLANT (runPlanted), the
// program runs the planted class's function named on its command line.
#define KORVAN_TEST_MAIN_WITH_PLANTS(Planted, ...)                          \
    int main(int argc, char** argv)                                         \
    {                                                                       \
        if (qEnvironmentVariableIsSet(korvan::test::kPlantVariable)) {      \
            korvan::test::keepToRunFolder();                                \
            QApplication app(argc, argv);                                   \
            Planted planted;                                                \
            return korvan::test::runWatched(&planted, argc, argv);          \
        }                                                                   \
        return korvan::test::runTests<__VA_ARGS__>(argc, argv);             \
    }
