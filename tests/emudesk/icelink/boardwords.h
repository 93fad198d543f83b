#pragma once
// What a download board holds after a word-line download (the OBJ or the
// HEX download): the low byte of word a in the first flash at a, its high
// byte in the first flash at a + 0x8000 and again in the second flash at a.
// Read back from the simulated board's memories, never from what the host
// meant to send.
#include "shared/hextext.h"
#include "tools/boardsim/boardmodel.h"

#include <QMap>
#include <QStringList>

namespace objtest {

// The board's words 0 .. count - 1 as rows of the object text ("@AAAA" and
// eight words, upper-case hex); a word whose two copies of the high byte
// differ reads "????".
inline QStringList boardWordRows(const boardsim::BoardModel& board, int count)
{
    const QByteArray low = board.peek(boardsim::Space::Flash1, 0, count);
    const QByteArray high = board.peek(boardsim::Space::Flash1, 0x8000, count);
    const QByteArray highAgain = board.peek(boardsim::Space::Flash2, 0, count);
    QStringList rows;
    for (int a = 0; a < count; a += 8) {
        QString row = QLatin1Char('@') + korvan::inttohex4(a);
        for (int k = a; k < a + 8 && k < count; ++k) {
            const int h = quint8(high.at(k));
            row += QStringLiteral("  ")
                + (h == quint8(highAgain.at(k)) ? korvan::inttohex4(h << 8 | quint8(low.at(k))) : QStringLiteral("????"));
        }
        rows << row;
    }
    return rows;
}

// Rows of count words, all 0000 but the words given (address -> word).
inline QStringList wordRows(int count, const QMap<int, int>& words)
{
    QStringList rows;
    for (int a = 0; a < count; a += 8) {
        QString row = QLatin1Char('@') + korvan::inttohex4(a);
        for (int k = a; k < a + 8 && k < count; ++k)
            row += QStringLiteral("  ") + korvan::inttohex4(words.value(k, 0));
        rows << row;
    }
    return rows;
}

} // namespace objtest
