#pragma once
// One test program may hold several test classes:
//   KORVAN_TEST_MAIN(TreeFileTest, HexTextTest)
#include <QApplication>
#include <QtTest>

namespace korvan::test {
template <typename T>
int runOne(int argc, char** argv)
{
    T t;
    return QTest::qExec(&t, argc, argv);
}

template <typename... Tests>
int runTests(int argc, char** argv)
{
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

#define KORVAN_TEST_MAIN(...) \
    int main(int argc, char** argv) { return korvan::test::runTests<__VA_ARGS__>(argc, argv); }
