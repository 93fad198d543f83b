#pragma once
// Where the link and the ICE actions put their failures: the error window
// (`Tperrorice`, `iceerrortext` + `showiceerror`). The window implements it;
// tests record.
#include <QString>
#include <QStringList>

namespace korvan::link {

class IceErrorSink {
public:
    virtual ~IceErrorSink() = default;
    // Shows the error window and empties its text (an operation starts).
    virtual void clearIceErrors() = 0;
    // Appends one entry (several lines when the text holds "\n") and brings
    // the window up.
    virtual void showIceError(const QString& text) = 0;
    // Appends one entry that tells what a command did, not what went wrong:
    // the window does not come up for it, so the keyboard stays where the
    // user works (the next key goes where it went).
    virtual void showIceNote(const QString& text) = 0;
};

} // namespace korvan::link
