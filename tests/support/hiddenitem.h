#pragma once
// An item a program makes hidden and never shows (a command kept for a later
// form) cannot be run by a user: hidden, it is disabled at all of its doors,
// and a run of it fails the test (one gate every command runs through). Its
// handler is tried by showing the item first, as a form that offers it
// would, after checking that it was hidden.
#include <QAction>
#include <QtTest>

namespace korvan::test {

// Shows hidden item and enables it; false (with a test failure) when it was
// not hidden: then it is offered already and needs no such step.
[[nodiscard]] inline bool offerHidden(QAction* item)
{
    if (!item) {
        QTest::qFail("no such item", __FILE__, __LINE__);
        return false;
    }
    if (item->isVisible()) {
        QTest::qFail(qPrintable(item->objectName() + QStringLiteral(" is not hidden")), __FILE__, __LINE__);
        return false;
    }
    item->setVisible(true);
    item->setEnabled(true);
    return true;
}

} // namespace korvan::test
