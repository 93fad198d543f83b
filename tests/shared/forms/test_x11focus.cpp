// The keyboard given and the frames read on a real X display (its own Xvfb),
// without a window manager and, run again with KORVAN_TEST_WM=openbox, with
// one, in the cases the X server alone decides:
// - Without a window manager the program gives the keyboard itself, at the
//   server's time: another program that took it at a later time than the
//   program's own (the time of the last event the program heard) would have
//   the server refuse the program's own ask. A window a command opens, and
//   a box shown modally, take it all the same.
// - A frame's size is the window system's: the border the server draws
//   around the frame (or around the window where none framed it) counts.
#include "shared/forms/mainbars.h"
#include "shared/forms/x11frames.h"
#include "support/testmain.h"
#include "support/windowwalk.h"
#include "support/xdisplay.h"

#include <QAbstractNativeEventFilter>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include <xcb/xcb.h>

using korvan::test::keyboardReaches;
using korvan::test::xUser;
using korvan::test::xWindowOf;

namespace {

QString name(const QWidget* w)
{
    return w ? w->objectName() : QStringLiteral("no window of the program");
}

// Another program takes the keyboard as a box comes on the screen: at the
// box's map, after the platform heard of the box's properties (each a later
// time it knows) and before it asks for the keyboard at its own time.
class TakeKeyboardAtBoxMap : public QAbstractNativeEventFilter {
public:
    bool took = false;
    [[nodiscard]] bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (took || type != "xcb_generic_event_t")
            return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        if ((e->response_type & 0x7f) != XCB_MAP_NOTIFY)
            return false;
        const auto* m = reinterpret_cast<const xcb_map_notify_event_t*>(e);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QMessageBox*>(w) && w->internalWinId() && quint32(w->internalWinId()) == m->window)
                took = xUser().takeKeyboard();
        return false;
    }
};

} // namespace

class X11FocusTest : public QObject {
    Q_OBJECT
private slots:
    // Two windows of the program on the screen, the keyboard in the first;
    // another program takes it; a command opens the second.
    void aWindowOpenedTakesTheKeyboardFromALaterFocus()
    {
        if (xUser().managed())
            QSKIP("a window manager gives the keyboard as the program asks");
        QWidget first;
        first.setObjectName(QStringLiteral("first"));
        QWidget second;
        second.setObjectName(QStringLiteral("second"));
        second.show();
        QVERIFY(korvan::test::placedOnScreen(&second));
        korvan::openWindow(&first);
        QVERIFY(korvan::test::placedOnScreen(&first));
        QCOMPARE(name(keyboardReaches([&first](QWidget* k) { return k == &first; })), name(&first));
        QVERIFY(xUser().takeKeyboard());
        // No event of the program's between: its own time is the one
        // before the other program's.
        korvan::openWindow(&second);
        QCOMPARE(name(keyboardReaches([&second](QWidget* k) { return k == &second; })), name(&second));
    }

    // A window of the program has the keyboard; a box shown modally over it
    // comes on the screen as another program takes the keyboard.
    void aModalBoxTakesTheKeyboardFromALaterFocus()
    {
        if (xUser().managed())
            QSKIP("a window manager gives the keyboard as the program asks");
        QWidget owner;
        owner.setObjectName(QStringLiteral("owner"));
        korvan::openWindow(&owner);
        QVERIFY(korvan::test::placedOnScreen(&owner));
        QCOMPARE(name(keyboardReaches([&owner](QWidget* k) { return k == &owner; })), name(&owner));
        TakeKeyboardAtBoxMap thief;
        qApp->installNativeEventFilter(&thief);
        QMessageBox box(QMessageBox::Information, QStringLiteral("box"), QStringLiteral("a notice"), QMessageBox::Ok, &owner);
        box.setObjectName(QStringLiteral("box"));
        // The box's own event loop runs until it closes: it is looked at
        // from inside, once the other program took the keyboard.
        QString keys;
        QTimer user;
        QDeadlineTimer bound(korvan::test::kWindowSystemBoundMs);
        connect(&user, &QTimer::timeout, this, [&] {
            QWidget* k = xUser().keyboardWindow();
            if ((!thief.took || k != &box) && !bound.hasExpired())
                return;
            user.stop();
            keys = name(k);
            box.done(0);
        });
        user.start(10);
        box.exec();
        qApp->removeNativeEventFilter(&thief);
        QVERIFY(thief.took);
        QCOMPARE(keys, name(&box));
    }

    // A border the window system draws around the frame is part of it.
    // (A window manager keeps its frames as it draws them: openbox draws its
    // border inside its frame, and another program's change of the frame
    // goes to it, which refuses it. The window itself, unframed, takes a
    // border as any window does.)
    void theFrameCountsItsBorder()
    {
        if (xUser().managed())
            QSKIP("the window manager's frames keep the border it draws");
        QWidget w;
        w.setObjectName(QStringLiteral("bordered"));
        w.resize(200, 100);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w, korvan::test::kWindowSystemBoundMs));
        // Where the window system put it (a window manager frames and
        // places it after its show).
        QRect before;
        QVERIFY(korvan::test::windowSystemDoes([&] {
            before = xUser().frameOf(xWindowOf(&w));
            return before.isValid() && korvan::frameOnX11(w.windowHandle()) == std::optional<QRect>(before);
        }));
        QVERIFY(xUser().setFrameBorder(xWindowOf(&w), 3));
        // The border goes around it: the outer corner stays, each side is
        // 3 wider.
        QCOMPARE(korvan::frameOnX11(w.windowHandle()), std::optional<QRect>(before.adjusted(0, 0, 6, 6)));
    }
};

KORVAN_X11_TEST_MAIN(X11FocusTest)
#include "test_x11focus.moc"
