#include "rigdesk/shell/otpconfigure.h"

#include "rigdesk/state/chipkeys.h"
#include "rigdesk/builders/maskoptionhook.h"
#include "rigdesk/state/rigdeskstate.h"
#include "rigdesk/state/shellviews.h"

#include "shared/hexrecord.h"
#include "shared/hextext.h"
#include "shared/installfolder.h"
#include "shared/prompter.h"
#include "shared/selectiontree.h"
#include "shared/textfile.h"

#include <QFileInfo>

namespace rigdesk {

void OtpConfigure::otplockvaluetoggleClick()
{
    RigdeskState& s = m_state;
    reloadselectedfilekeys(s);
    // The lock as the files hold it, for a change that cannot be saved.
    MaskSourceChange change(s, QStringLiteral("The OTP lock is not changed."));
    s.otplockflag = s.otplockflag != 0 ? 0 : 1;
    s.otplockvalue = s.otplockflag;
    m_windows.showOtpSettings(s.otplockvalue, s.otpburnvalue);
    (void)setExistingKey(s.selectedchipnode, QStringLiteral("otplock"), QString::number(s.otplockflag)); // a key the chip lacks is not made up
    // The key and the mask-option file whose OTP lock bit it gives, as one
    // change: one that cannot be saved (told) is no change, and the
    // window shows the lock the files still hold.
    if (!change.save())
        m_windows.showOtpSettings(s.otplockvalue, s.otpburnvalue);
}

void OtpConfigure::toggleBurn(int bit)
{
    RigdeskState& s = m_state;
    reloadselectedfilekeys(s);
    s.otpburnvalue ^= bit;
    m_windows.showOtpSettings(s.otplockvalue, s.otpburnvalue);
    (void)setExistingKey(s.selectedchipnode, QStringLiteral("otpburn"), QString::number(s.otpburnvalue)); // a key the chip lacks is not made up
    (void)saveSelectionTree(s, QStringLiteral("The chip's \"otpburn\" does not record the burn choice.")); // a failed save is told
    loadotpinformation();
}

bool OtpConfigure::patchBurnValue(QStringList& lines, int otpburnvalue)
{
    // Characters 16 and 17 of line 2 (counted from 1 and from 0): a shorter
    // line would get the value glued somewhere else, so it is refused. In an
    // Intel HEX record they are its data byte 3, and the record is written
    // again with the checksum of its new bytes (a record too short for it,
    // or damaged, is refused).
    if (lines.size() < 3 || lines.at(2).size() < 15)
        return false;
    QString line = lines.at(2);
    const QString value = korvan::inttohex2(otpburnvalue & 0xFF);
    if (line.startsWith(QLatin1Char(':'))) {
        if (!korvan::patchHexRecord(line, 15, value))
            return false;
    } else {
        line.replace(15, 2, value);
    }
    lines[2] = line;
    return true;
}

void OtpConfigure::loadotpinformation()
{
    RigdeskState& s = m_state;
    const QString windowsPath = korvan::keyValue(s.selectedchipnode, QStringLiteral("otpcommandload"));
    const QString path = korvan::localPath(windowsPath);
    if (windowsPath.isEmpty() || !QFileInfo(path).isFile()) {
        s.prompter.messageBox(korvan::Prompter::Warning, QStringLiteral("open file not found"),
            korvan::shownPath(windowsPath) + QStringLiteral("\n otp information file not found.\n please confirm.\n"),
            korvan::Prompter::Ok);
        return;
    }
    QStringList lines;
    QString error;
    if (!korvan::readTextLines(path, lines, &error)) {
        s.prompter.showMessage(error);
        return;
    }
    if (!patchBurnValue(lines, s.otpburnvalue)) {
        m_windows.showOtpInformation(lines);
        s.prompter.showMessage(korvan::shownPath(windowsPath) + QStringLiteral("\n has no burn field in line 2;\n it is left unchanged.\n"));
        return;
    }
    m_windows.showOtpInformation(lines);
    if (!korvan::writeTextLines(dataPath(s.selectedchipnode, QStringLiteral("otpcommandload"), windowsPath), lines, &error))
        korvan::prompts::saveFailed(s.prompter, error);
}

} // namespace rigdesk
