#pragma once
// Helpers of the LCD read tests: reply patterns, the lines a read lists,
// and a check of the board's transcript that no frame went out while
// another exchange was still waiting for its answer.
#include "emudesk/icelink/debugread.h"
#include "emudesk/targetemu/lcdreadtable.h"
#include "tools/boardsim/boardmodel.h"

#include <QByteArray>
#include <QStringList>

#include <vector>

namespace emudesk::test {

inline QByteArray pattern(int size, int seed)
{
    QByteArray b(size, 0);
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 37 + seed) & 0xFF);
    return b;
}

// The lines a read of `bytes` lists for the entry (full bytes or low
// nibbles); bytes past the end of `bytes` did not arrive.
inline QStringList expectedLines(const LcdReadEntry& e, const QByteArray& bytes, bool fullbytes)
{
    QStringList lines;
    QString line = e.firstline();
    for (int i = 0; i < e.used; ++i) {
        if (i < bytes.size()) {
            const int b = quint8(bytes[i]);
            line += QStringLiteral("%1 ").arg(fullbytes ? b : (b & 0x0F), 2, 16, QLatin1Char('0')).toUpper();
        } else {
            line += QStringLiteral("-- ");
        }
        if ((i + 1) % 16 == 0) {
            lines.append(line);
            line = QString::number(e.address + i + 1, 16).toUpper() + QLatin1Char(' ');
        }
    }
    return lines;
}

// Empty when every read frame's answer (CTS up and down again) came before
// the next frame; otherwise what went wrong.
inline QString interleaving(const QList<boardsim::TranscriptEntry>& transcript)
{
    using boardsim::TranscriptEntry;
    QString open;
    for (const TranscriptEntry& e : transcript) {
        if (e.kind == TranscriptEntry::Frame || e.kind == TranscriptEntry::BadFrame) {
            if (!open.isEmpty())
                return QStringLiteral("\"%1\" went out while \"%2\" waited for its answer").arg(e.text, open);
            if (e.kind == TranscriptEntry::Frame && e.bytes.size() == 6)
                open = e.text; // a read frame: answered through CTS
        } else if (e.kind == TranscriptEntry::BoardLine && e.text == QLatin1String("CTS 0")) {
            open.clear();
        }
    }
    return {};
}

// The frames of the transcript as hex text ("60 A0 00 30 00 31").
inline QStringList hexFrames(const boardsim::BoardModel& board)
{
    QStringList out;
    for (const QByteArray& f : board.frames())
        out.append(boardsim::BoardModel::hex(f));
    return out;
}

} // namespace emudesk::test
