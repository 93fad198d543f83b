#pragma once
// A prompter whose message boxes are modal as real ones are: each box runs
// an event loop of its own until a condition holds, then answers as the
// scripted prompter does. What a receiver of a socket message does inside
// such a box (the peer goes, more messages arrive) is what the tests of the
// socket readers need. A box whose condition never holds is one nobody
// answers: after unansweredBoxMs() (kHangBoundMs) it fails the running
// test, naming the box, and closes.
#include "support/programwatch.h"
#include "support/scriptedprompter.h"
#include "support/testinstall.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace korvan::test {

class ModalPrompter : public ScriptedPrompter {
public:
    // While it is false the box stays open; empty: the box closes at once.
    std::function<bool()> boxOpenUntil;
    int boxesOpen = 0;
    int mostBoxesOpen = 0;

    Button messageBox(Icon icon, const QString& caption, const QString& text, Buttons buttons) override
    {
        ++boxesOpen;
        mostBoxesOpen = std::max(mostBoxesOpen, boxesOpen);
        if (boxOpenUntil && !boxOpenUntil()) {
            // An event loop of its own, as a modal box has: it also frees
            // what was deleted later meanwhile.
            QEventLoop box;
            QTimer poll;
            QElapsedTimer open;
            open.start();
            QObject::connect(&poll, &QTimer::timeout, &box, [&] {
                if (boxOpenUntil()) {
                    box.quit();
                } else if (open.elapsed() > unansweredBoxMs()) {
                    failRunningTest(QStringLiteral("nobody answered the box \"%1\": \"%2\"").arg(caption, text));
                    box.quit();
                }
            });
            poll.start(1);
            box.exec();
        }
        --boxesOpen;
        return ScriptedPrompter::messageBox(icon, caption, text, buttons);
    }
};

} // namespace korvan::test
