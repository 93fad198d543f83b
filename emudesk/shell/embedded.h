#pragma once
// The embedded program: a separate object file that the 4-bit back end
// includes in the body it builds. Its choice is kept in the selected chip's
// keys "embedded select" and "embedded file"; start-up reads them back, the
// embedded select window changes them.
#include "emudesk/shell/controlchange.h"
#include "emudesk/state/emudeskstate.h"

namespace korvan {
class Prompter;
}

namespace emudesk {

namespace embeddedtext {
inline const QString kCaption = QStringLiteral("embedded select  ");
}

// Start-up: the program window's "embedded" button and, when the chip has
// one, the embedded select window from the two keys.
ControlChanges embeddedAtStartup(EmudeskState& state, korvan::Prompter& prompter);

// The user chose an object file (an empty path: cancelled, nothing happens).
ControlChanges embeddedFileChosen(EmudeskState& state, const QString& path, korvan::Prompter& prompter);

// The check box was clicked and is now on (checked) or off.
ControlChanges embeddedCheckboxClicked(EmudeskState& state, bool checked, korvan::Prompter& prompter);

} // namespace emudesk
