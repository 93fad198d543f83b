#pragma once
// A prompter whose message boxes are modal as real ones are: each box runs
// an event loop of its own until a condition holds (or two seconds pass),
// then answers as the scripted prompter does. What a receiver of a socket
// message does inside such a box (the peer goes, more messages arrive) is
// what the tests of the socket readers need.
#include "support/scriptedprompter.h"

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
            QObject::connect(&poll, &QTimer::timeout, &box, [&] {
                if (boxOpenUntil())
                    box.quit();
            });
            poll.start(1);
            QTimer::singleShot(2000, &box, &QEventLoop::quit);
            box.exec();
        }
        --boxesOpen;
        return ScriptedPrompter::messageBox(icon, caption, text, buttons);
    }
};

} // namespace korvan::test
