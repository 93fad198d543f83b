#pragma once
// The OTP settings of the selected chip: the lock flag ("otplock") and the
// burn choice ("otpburn", bit 1 body, 2 mask option, 4 information), and
// the OTP information file that carries the burn choice to the board.
#include <QString>
#include <QStringList>

namespace rigdesk {

struct RigdeskState;
class RigdeskWindows;

enum OtpBurnBit { OtpBody = 1, OtpMaskOption = 2, OtpInformation = 4 };

class OtpConfigure {
public:
    OtpConfigure(RigdeskState& state, RigdeskWindows& windows) : m_state(state), m_windows(windows) {}

    // Flips the lock flag, writes it into every "otplock" key, rebuilds the
    // mask option (whose OTP lock bit it gives) and saves the selection
    // tree with it as one change; one that cannot be saved (the lock, or a
    // mask-option file that is refused) is told in one box and the lock
    // shown is the files' again, every file as it was.
    void otplockvaluetoggleClick();
    // Flips one burn bit, writes "otpburn", saves the tree and patches the
    // OTP information file.
    void otpbodytoggleClick() { toggleBurn(OtpBody); }
    void otpmaskoptiontoggleClick() { toggleBurn(OtpMaskOption); }
    void otpinformationtoggleClick() { toggleBurn(OtpInformation); }

    // The OTP information file of the chip's "otpcommandload" key with the
    // burn choice patched into line 2, characters 16 and 17, saved and shown
    // on the download window's "OTP EXE" page.
    void loadotpinformation();
    // The patch alone: false when the text has no line 2 long enough to hold
    // the field (the file is then left as it is).
    [[nodiscard]] static bool patchBurnValue(QStringList& lines, int otpburnvalue);

private:
    void toggleBurn(int bit);

    RigdeskState& m_state;
    RigdeskWindows& m_windows;
};

} // namespace rigdesk
