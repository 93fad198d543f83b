#pragma once
// A line of a list, grid or tree used as a user uses it: with the mouse on
// the line's place in the view's viewport, so that whatever the program
// made a door of the line (a click, a double click, a press) sees what a
// user's hand gives it. Emitting the view's signal would pass every door by.
#include "shared/forms/commanddoors.h"

#include <QAbstractItemView>
#include <QtTest>

namespace korvan::test {

// False when the line is not shown (an invalid index, or no place on screen).
[[nodiscard]] inline bool useLine(QAbstractItemView* view, const QModelIndex& line,
    korvan::commands::LineUse use = korvan::commands::LineUse::Click)
{
    if (!view || !line.isValid())
        return false;
    view->scrollTo(line);
    const QRect at = view->visualRect(line);
    if (at.isEmpty())
        return false;
    QWidget* viewport = view->viewport();
    switch (use) {
    case korvan::commands::LineUse::Click:
        QTest::mouseClick(viewport, Qt::LeftButton, {}, at.center());
        break;
    case korvan::commands::LineUse::DoubleClick:
        // As the hand gives it: press, release, the second press (which Qt
        // hands in as the double click) and its release. A double click
        // alone is no double click on a line the view saw no press on.
        QTest::mousePress(viewport, Qt::LeftButton, {}, at.center());
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at.center());
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, at.center());
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at.center());
        break;
    case korvan::commands::LineUse::Press:
        QTest::mousePress(viewport, Qt::LeftButton, {}, at.center());
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at.center());
        break;
    }
    return true;
}

[[nodiscard]] inline bool useLine(QAbstractItemView* view, int row, int column = 0,
    korvan::commands::LineUse use = korvan::commands::LineUse::Click)
{
    return view && useLine(view, view->model()->index(row, column), use);
}

} // namespace korvan::test
