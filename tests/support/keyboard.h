#pragma once
// A key pressed as a user presses it: it goes to the window that has the
// keyboard, to its focus widget, once what the window system still has to
// say (an activation) has arrived. Without a window manager nothing but the
// program gives the keyboard to a window, so a key may go nowhere.
#include <QApplication>
#include <QtTest>

namespace korvan::test {

// False when no window has the keyboard: the key went nowhere.
inline bool pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    QWidget* target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    if (!target)
        return false;
    QTest::keyClick(target, key, modifiers);
    return true;
}

} // namespace korvan::test
