/*
 * Turns one line of text into a call on the simulated board and a text reply. runControlCommand
 * splits the line into words, picks a branch by the first word and the word count, and checks the
 * arguments before it changes the BoardModel, so a command with bad arguments leaves the board as
 * it was. Nothing is kept here between commands; all lasting state sits in the board. Replies made
 * of many lines go through okLines, which bounds their size, and refusals go through error.
 */
#include "tools/boardsim/boardcontrol.h"

#include <cctype>

namespace boardsim {

namespace {

QString error(const QString& why)
{
    return QStringLiteral("error ") + why;
}

// Returns false for any other word, case included, and then leaves *value untouched, so a caller
// can pass a field of a live settings copy directly.
[[nodiscard]] bool onOff(const QString& word, bool* value)
{
    if (word == QLatin1String("on")) {
        *value = true;
        return true;
    }
    if (word == QLatin1String("off")) {
        *value = false;
        return true;
    }
    return false;
}

// The width of 2 is a minimum, not a cut: 5 gives "05", while a value above FF would come out
// longer.
QString hex2(quint32 v)
{
    return QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper();
}

// "ok" and the lines, the newest kept when all would not fit one message.
QString okLines(const QStringList& lines)
{
    // Counted in characters of the joined text, not in lines.
    constexpr qsizetype kLimit = 16 * 1024 * 1024;
    qsizetype size = 0;
    qsizetype first = lines.size();
    // Walks back from the newest line and stops at the first one that does not fit, so the lines
    // kept are an unbroken run up to the end. The 1 added to each length is the newline that join
    // puts in.
    while (first > 0 && size + lines[first - 1].size() + 1 < kLimit) {
        --first;
        size += lines[first].size() + 1;
    }
    QStringList out{QStringLiteral("ok")};
    if (first > 0)
        out.append(QStringLiteral("... %1 earlier lines left out").arg(first));
    out.append(lines.mid(first));
    return out.join(QLatin1Char('\n'));
}

} // namespace

// This text is kept by hand, apart from the branches in runControlCommand, so a command added or
// changed there has to be changed here too.
QStringList controlCommandHelp()
{
    return {
        QStringLiteral("icesim control commands (icesim --socket PATH --send \"COMMAND\"):"),
        QStringLiteral("  mode normal|download|otp      flip the mode switch: normal for the IDE's run commands,"),
        QStringLiteral("                                download for the OBJ download and the programmer's transfers"),
        QStringLiteral("  stop ADDR                     the running target stops at ADDR (hex), as at a breakpoint"),
        QStringLiteral("  break N                       the running target stops at the address of breakpoint slot N"),
        QStringLiteral("                                (0-7, as the IDE sent it)"),
        QStringLiteral("  breakpoint N                  what slot N holds: address, pass word, whether it was sent"),
        QStringLiteral("  state                         mode, running, program counter, modem lines"),
        QStringLiteral("  peek SPACE ADDR LENGTH        read LENGTH (decimal) bytes at ADDR (hex)"),
        QStringLiteral("  poke SPACE ADDR HEXBYTES      write bytes, e.g. \"poke data 10 05\"; the IDE shows them"),
        QStringLiteral("                                after its next stop, step or memory read"),
        QStringLiteral("                                SPACE: debug register trace data lcd ram flash1 flash2"),
        QStringLiteral("  core [auto|4bit|risc|table]   the core Step and Go follow through the downloaded program;"),
        QStringLiteral("                                auto finds it from the download"),
        QStringLiteral("  fault none                    clear every fault"),
        QStringLiteral("  fault noanswer|stuck|wrongmode on|off"),
        QStringLiteral("                                swallow frames / never drop the answer line / show the other mode"),
        QStringLiteral("  fault short|oversize N|off    read replies carry at most N bytes / N extra bytes"),
        QStringLiteral("  fault flipram ADDR|off        an OTP-mode RAM read returns the byte at ADDR (hex) inverted"),
        QStringLiteral("  fault silent N|off            the board answers N more frames, then none (as noanswer on)"),
        QStringLiteral("  fault silentat SPACE|off      the board answers until the IDE's first read of SPACE, then"),
        QStringLiteral("                                none (as noanswer on): \"silentat data\" after the debug read"),
        QStringLiteral("  fault mute SPACE|off          the IDE's reads of SPACE go unanswered, all else is answered"),
        QStringLiteral("  fault die N|off               the board dies once it has taken N more frames (0: at once),"),
        QStringLiteral("                                as if icesim were killed; off brings it back"),
        QStringLiteral("  kill                          the board dies at once (fault die 0)"),
        QStringLiteral("  frames                        the frames taken, one a line in hex"),
        QStringLiteral("  transcript                    every frame, reply and line change"),
        QStringLiteral("  clear                         empty the transcript"),
        QStringLiteral("  help                          this list"),
        QStringLiteral("  quit                          end icesim"),
        QStringLiteral("Step and Go follow the program downloaded into the board (jumps, calls and returns;"),
        QStringLiteral("conditional jumps are not taken). Go stops at the first breakpoint the program reaches,"),
        QStringLiteral("after its pass count; otherwise the target runs on until Stop."),
    };
}

// Each branch tests the verb and the exact or allowed number of words, and returns its own reply.
// Verbs are matched case-sensitively.
QString runControlCommand(BoardModel& board, const QString& command, bool* quit)
{
    // simplified() trims the ends and folds tabs, newlines and runs of blanks into single spaces,
    // so no argument can contain a space.
    const QStringList w = command.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (w.isEmpty())
        return error(QStringLiteral("empty command"));
    const QString& verb = w[0];
    bool ok = false;

    if (verb == QLatin1String("mode") && w.size() == 2) {
        // Left unset until modeFromName succeeds; the early return keeps an unset value from
        // reaching the board.
        BoardMode m;
        if (!modeFromName(w[1], &m))
            return error(QStringLiteral("unknown mode ") + w[1]);
        board.setMode(m);
        return QStringLiteral("ok");
    }
    // Accepts two or more words so that an incomplete "fault stuck" gets the usage reply below
    // rather than "unknown command".
    if (verb == QLatin1String("fault") && w.size() >= 2) {
        // Works on a copy of all faults and changes one field, so faults set earlier stay in force
        // and combine. An error return drops the copy, and the board sees the change only at
        // setFaults.
        Faults f = board.faults();
        const QString& which = w[1];
        if (which == QLatin1String("none") && w.size() == 2) {
            f = Faults();
        } else if (w.size() != 3) {
            return error(QStringLiteral("fault NAME on|off|N"));
        } else if (which == QLatin1String("noanswer")) {
            if (!onOff(w[2], &f.noAnswer))
                return error(QStringLiteral("on or off"));
        } else if (which == QLatin1String("stuck")) {
            if (!onOff(w[2], &f.stuckAnswer))
                return error(QStringLiteral("on or off"));
        } else if (which == QLatin1String("wrongmode")) {
            if (!onOff(w[2], &f.wrongMode))
                return error(QStringLiteral("on or off"));
        } else if (which == QLatin1String("short") || which == QLatin1String("oversize")) {
            // -1 means off for the short limit, because 0 is a usable limit there: replies with no
            // bytes. The oversize count has no such need, so its off is stored as 0, the same as
            // "oversize 0".
            int n = -1;
            if (w[2] != QLatin1String("off")) {
                n = w[2].toInt(&ok);
                if (!ok || n < 0)
                    return error(QStringLiteral("a byte count or off"));
                if (which == QLatin1String("oversize") && n > kMaxOversizedReply)
                    return error(QStringLiteral("at most %1 extra bytes").arg(kMaxOversizedReply));
            }
            if (which == QLatin1String("short"))
                f.shortReply = n;
            else
                f.oversizedReply = n < 0 ? 0 : n;
        } else if (which == QLatin1String("flipram")) {
            // -1 means off, since 0 is itself an address that can be chosen.
            int a = -1;
            if (w[2] != QLatin1String("off")) {
                a = int(w[2].toUInt(&ok, 16));
                if (!ok || a > 0xFFFF)
                    return error(QStringLiteral("a RAM address in hex or off"));
            }
            f.flipRam = a;
        } else if (which == QLatin1String("silentat") || which == QLatin1String("mute")) {
            // An int rather than a Space, so that -1 can mean off beside the real values.
            int space = -1;
            if (w[2] != QLatin1String("off")) {
                Space sp;
                if (!spaceFromName(w[2], &sp))
                    return error(QStringLiteral("a memory (debug register trace data lcd) or off"));
                space = int(sp);
            }
            if (which == QLatin1String("silentat"))
                f.silentAt = space;
            else
                f.mute = space;
        } else if (which == QLatin1String("silent") || which == QLatin1String("die")) {
            // -1 means off; 0 is a real count, and for die it takes effect at once.
            int n = -1;
            if (w[2] != QLatin1String("off")) {
                n = w[2].toInt(&ok);
                if (!ok || n < 0)
                    return error(QStringLiteral("a frame count or off"));
            }
            if (which == QLatin1String("die")) {
                f.dieAfter = n;
            } else {
                // "silent off" also clears noAnswer, because a board that has used up its count
                // behaves as with noanswer on. It therefore ends an earlier "noanswer on" as well.
                // Setting a count leaves noAnswer alone.
                f.silentAfter = n;
                if (n < 0)
                    f.noAnswer = false;
            }
        } else {
            return error(QStringLiteral("unknown fault ") + which);
        }
        board.setFaults(f);
        return QStringLiteral("ok");
    }
    if (verb == QLatin1String("kill") && w.size() == 1) {
        // Uses the same field as "fault die 0", so "fault die off" undoes a kill, and the other
        // faults stay as they were.
        Faults f = board.faults();
        f.dieAfter = 0;
        board.setFaults(f);
        return QStringLiteral("ok");
    }
    if (verb == QLatin1String("stop") && w.size() == 2) {
        const uint pc = w[1].toUInt(&ok, 16);
        if (!ok || pc > 0xFFFF)
            return error(QStringLiteral("a program counter in hex"));
        // Whether the target is running is not checked here, so "ok" says only that the address
        // was accepted; "break" does report a target that is not running.
        board.stopTarget(quint16(pc));
        return QStringLiteral("ok");
    }
    if (verb == QLatin1String("break") && w.size() == 2) {
        const int slot = w[1].toInt(&ok);
        if (!ok || slot < 0 || slot > 7)
            return error(QStringLiteral("a slot 0 to 7"));
        if (!board.hitBreakpoint(slot))
            return error(QStringLiteral("the target is not running or the slot is free"));
        return QStringLiteral("ok");
    }
    if (verb == QLatin1String("breakpoint") && w.size() == 2) {
        const int slot = w[1].toInt(&ok);
        if (!ok || slot < 0 || slot > 7)
            return error(QStringLiteral("a slot 0 to 7"));
        const Breakpoint b = board.breakpoint(slot);
        return QStringLiteral("ok address=%1 password=%2 sent=%3").arg(hex4(b.address), hex4(b.password)).arg(b.sent ? 1 : 0);
    }
    if (verb == QLatin1String("state") && w.size() == 1) {
        // Each arg() fills the lowest-numbered marker left, so these calls must stay in the order
        // of the markers.
        return QStringLiteral("ok mode=%1 running=%2 tracing=%3 pc=%4 traceoption=%5 lines=%6 host=%7 dtr=%8 rts=%9")
            .arg(modeName(board.mode()))
            .arg(board.targetRunning() ? 1 : 0)
            .arg(board.tracing() ? 1 : 0)
            .arg(hex4(board.programCounter()))
            .arg(board.traceOption())
            .arg(hex2(board.lines()))
            .arg(board.hostConnected() ? 1 : 0)
            .arg(board.hostDtrLevel() ? 1 : 0)
            .arg(board.hostRtsLevel() ? 1 : 0);
    }
    if (verb == QLatin1String("peek") && w.size() == 4) {
        Space s;
        if (!spaceFromName(w[1], &s))
            return error(QStringLiteral("unknown space ") + w[1]);
        // Not held to 16 bits, because a flash address carries its bank above them: 21234 is
        // address 1234 in bank 2.
        const uint address = w[2].toUInt(&ok, 16);
        if (!ok)
            return error(QStringLiteral("an address in hex"));
        const int length = w[3].toInt(&ok);
        if (!ok || length < 0 || length > BoardModel::kFlashSize)
            return error(QStringLiteral("a length"));
        return QStringLiteral("ok ") + QString::fromLatin1(board.peek(s, address, length).toHex().toUpper());
    }
    if (verb == QLatin1String("poke") && w.size() == 4) {
        Space s;
        if (!spaceFromName(w[1], &s))
            return error(QStringLiteral("unknown space ") + w[1]);
        const uint address = w[2].toUInt(&ok, 16);
        if (!ok)
            return error(QStringLiteral("an address in hex"));
        const QByteArray text = w[3].toLatin1();
        if (text.size() % 2 != 0 || text.contains(' '))
            return error(QStringLiteral("bytes in hex"));
        // fromHex skips characters that are not hex digits, so without this check a typing error
        // would write other bytes than meant. The cast matters because isxdigit is undefined for
        // negative char values.
        for (char c : text) {
            if (!std::isxdigit(static_cast<unsigned char>(c)))
                return error(QStringLiteral("bytes in hex"));
        }
        board.poke(s, address, QByteArray::fromHex(text));
        return QStringLiteral("ok");
    }
    if (verb == QLatin1String("frames") && w.size() == 1) {
        QStringList lines;
        for (const QByteArray& f : board.frames())
            lines.append(BoardModel::hex(f));
        return okLines(lines);
    }
    if (verb == QLatin1String("transcript") && w.size() == 1) {
        return okLines(board.transcriptLines());
    }
    if (verb == QLatin1String("clear") && w.size() == 1) {
        board.clearTranscript();
        return QStringLiteral("ok");
    }
    if (verb == QLatin1String("core") && w.size() <= 2) {
        // Without an argument the command only reports. The reply is built after any change, so it
        // shows the new setting first and the core in effect in brackets.
        if (w.size() == 2) {
            Core c;
            if (!coreFromName(w[1], &c))
                return error(QStringLiteral("auto, 4bit, risc or table"));
            board.setCore(c);
        }
        return QStringLiteral("ok %1 (%2)").arg(coreName(board.core()), coreName(board.effectiveCore()));
    }
    if (verb == QLatin1String("help") && w.size() == 1)
        return okLines(controlCommandHelp());
    if (verb == QLatin1String("quit") && w.size() == 1) {
        // Only ever set to true, so the caller must start it at false. With a null pointer the
        // command is still answered "ok" and does nothing else.
        if (quit)
            *quit = true;
        return QStringLiteral("ok");
    }
    // Also reached by a known verb with the wrong number of words, such as "stop" without an
    // address.
    return error(QStringLiteral("unknown command: ") + command.simplified() + QStringLiteral(" (help lists the commands)"));
}

} // namespace boardsim
