/*
 * Records how a transfer ended and turns that into the closing steps and the message for the user.
 * A TransferOutcome keeps the first end reported to it along with that end's details, while the
 * counts go on adding up, and meet() folds the outcome of one part into that of the whole.
 * endtransfer() picks the steps from the outcome and has the message worded by
 * transferendmessage(). The last functions work out bar positions and address labels.
 */
#include "link/transferend.h"

#include <algorithm>

namespace korvan::link {

namespace {

const QString kLostCaption = QStringLiteral("rs232");
// An erase that ended early sent no data: what it was to clear may not be.
const QString kEraseLeft = QStringLiteral("\n what it was to clear may not be blank: erase it again.");
const QString kReplyCaption = QStringLiteral("board reply");

// "1 pass", "2 passes", "3 records".
QString units(int n, const QString& unit)
{
    // Only 1 is singular, so 0 with "record" gives "0 records".
    if (n == 1)
        return QStringLiteral("%1 %2").arg(n).arg(unit);
    const bool es = unit.endsWith(QLatin1Char('s')) || unit.endsWith(QLatin1Char('x'))
        || unit.endsWith(QLatin1String("ch")) || unit.endsWith(QLatin1String("sh"));
    return QStringLiteral("%1 %2%3").arg(n).arg(unit, es ? QStringLiteral("es") : QStringLiteral("s"));
}

} // namespace

// Accepts an end only while none is set. Callers store their details only on true, so the text,
// caption and figures kept belong to the end that is told.
bool TransferOutcome::first(TransferEnd end)
{
    if (m_end != TransferEnd::Completed)
        return false;
    m_end = end;
    return true;
}

void TransferOutcome::stop()
{
    (void)first(TransferEnd::Stopped); // an earlier end stays the one told
}

void TransferOutcome::lose(const QString& at)
{
    if (first(TransferEnd::Lost) && !at.isEmpty())
        m_at = at;
}

void TransferOutcome::refuse(const QString& text, const QString& caption)
{
    if (first(TransferEnd::Refused)) {
        m_text = text;
        m_caption = caption;
    }
}

void TransferOutcome::timeout(const QString& text, const QString& caption)
{
    if (first(TransferEnd::TimedOut)) {
        m_text = text;
        m_caption = caption;
    }
}

void TransferOutcome::shortend()
{
    // Counted even when another end came first, so the number of short replies stays right.
    ++m_short;
    (void)first(TransferEnd::Short); // an earlier end stays the one told
}

void TransferOutcome::silent(int boundMs)
{
    // The same end as timeout(), but without a text: transferendmessage() sees the empty text and
    // words the message from the bound.
    if (first(TransferEnd::TimedOut))
        m_boundMs = boundMs;
}

void TransferOutcome::oversize(int queued, int cap)
{
    if (first(TransferEnd::Oversized)) {
        m_queued = queued;
        m_cap = cap;
    }
}

void TransferOutcome::meet(const TransferOutcome& part)
{
    // The counts are added before the end is looked at, so parts that completed count too. A whole
    // with 3 done that meets a part lost after 2 has 5 done and ends as Lost.
    m_done += part.m_done;
    m_short += part.m_short;
    if (part.m_end == TransferEnd::Completed || !first(part.m_end))
        return;
    // A place already noted on the whole is kept over the part's own.
    if (m_at.isEmpty())
        m_at = part.m_at;
    m_text = part.m_text;
    m_caption = part.m_caption;
    m_boundMs = part.m_boundMs;
    m_queued = part.m_queued;
    m_cap = part.m_cap;
}

TransferEnd TransferOutcome::end() const
{
    // Short replies alone are enough to keep a transfer from being reported as completed.
    if (m_end == TransferEnd::Completed && m_short > 0)
        return TransferEnd::Short;
    return m_end;
}

TransferMessage transferendmessage(const TransferOutcome& o, const TransferWords& w)
{
    const QString head = w.command.isEmpty() ? QString() : w.command + QStringLiteral(": ");
    switch (o.end()) {
    // Neither end needs telling; endtransfer() skips an empty message.
    case TransferEnd::Completed:
    case TransferEnd::Stopped:
        return {};
    case TransferEnd::Lost: {
        // With 2 of 5 done and the unit "record" this reads " after 2 of 5 records"; without a
        // known total the count is left out.
        QString where;
        if (o.total() > 0)
            where = QStringLiteral(" after %1 of %2").arg(o.done()).arg(units(o.total(), w.unit));
        if (!o.at().isEmpty())
            where += QStringLiteral(" (at %1)").arg(o.at());
        QString what;
        // An erase is tested first, so its advice wins when writes is set as well. A read mentions
        // shown data only if some part was done.
        if (w.erases)
            what = kEraseLeft;
        else if (w.writes)
            what = QStringLiteral("\n what the board holds now is not whole: send it again.");
        else if (o.done() > 0)
            what = QStringLiteral("\n only what came before is shown.");
        return {kLostCaption, head + QStringLiteral("the serial port was lost") + where
                + QStringLiteral("; the transfer has ended.") + what
                + QStringLiteral("\n please check the port and the board, and repush the button again")};
    }
    case TransferEnd::Short: {
        // "2 of 8 passes" when the total is known, otherwise just "2 passes".
        const QString of = o.total() > 0 ? QStringLiteral("%1 of %2").arg(o.shortreplies()).arg(units(o.total(), w.unit))
                                         : units(o.shortreplies(), w.unit);
        return {kReplyCaption, head + of
                + QStringLiteral(" came short from the board: the bytes that did not come show as not read and "
                                 "the read is not whole.\n please check the board and repush the button again")};
    }
    case TransferEnd::Oversized:
        return {kReplyCaption, head
                + QStringLiteral("the board sent %1 bytes, more than a reply can hold (%2); they were discarded and "
                                 "the transfer has ended.\n please check the board and repush the button again")
                      .arg(o.queued())
                      .arg(o.cap())};
    case TransferEnd::TimedOut:
        // An empty text, as silent() leaves it, gets its wording here, with a bound of 1500 ms
        // shown as 1.5 s. A text given to timeout() falls through and is shown like a refusal.
        if (o.text().isEmpty()) {
            QString where;
            if (o.total() > 0)
                where = QStringLiteral(" after %1 of %2").arg(o.done()).arg(units(o.total(), w.unit));
            QString what;
            if (w.erases)
                what = kEraseLeft;
            else if (w.writes)
                what = QStringLiteral("\n what the board holds now is not whole: send it again.");
            else if (o.done() > 0)
                what = QStringLiteral("\n only what came before is shown.");
            return {kReplyCaption, head
                    + QStringLiteral("the board did not answer within %1 s%2; the transfer has ended.")
                          .arg(QString::number(o.boundMs() / 1000.0, 'f', 1), where)
                    + what
                    + QStringLiteral("\n please check the board and its mode switch, and repush the button again")};
        }
        [[fallthrough]];
    case TransferEnd::Refused:
        // The text goes out as given, without the command in front.
        return {o.caption().isEmpty() ? kReplyCaption : o.caption(), o.text()};
    }
    return {};
}

TransferEndFunctions::TransferEndFunctions(std::function<void()> fillbars, std::function<void()> endfollowers,
    std::function<void(const TransferMessage&)> tell, std::function<void()> giveback)
    : m_fill(std::move(fillbars)), m_follow(std::move(endfollowers)), m_tell(std::move(tell)),
      m_back(std::move(giveback))
{
    // All four are called without a test later, and calling an empty std::function throws.
    // Q_ASSERT checks this only in builds that keep assertions.
    Q_ASSERT(m_fill && m_follow && m_tell && m_back);
}

// Exactly one of fillbars and endfollowers runs, then tell if there is a message. giveback comes
// last, after tell has returned.
void endtransfer(const TransferOutcome& outcome, const TransferWords& words, TransferEndSteps& steps)
{
    if (outcome.whole())
        steps.fillbars();
    else
        steps.endfollowers();
    const TransferMessage message = transferendmessage(outcome, words);
    if (!message.isEmpty())
        steps.tell(message);
    steps.giveback();
}

// Maps progress onto kBarStart up to 99; even with done equal to total, 100 is held back.
int transferBar(int done, int total)
{
    constexpr int kFull = 100;
    if (total <= 0 || done <= 0)
        return kBarStart;
    // The product is taken in 64 bits, as a large byte count times the bar's range could overflow
    // an int. A done beyond total counts as total.
    const qint64 share = qint64(kFull - kBarStart) * std::min(done, total) / total;
    return std::min(kFull - 1, kBarStart + int(share));
}

QString addressLabel(qint64 address)
{
    // 255 gives "FFH"; a negative address is shown as "0H".
    return QString::number(std::max<qint64>(address, 0), 16).toUpper() + QLatin1Char('H');
}

QString recordLabel(int addressHigh)
{
    // Only the low byte counts and it keeps two digits: 0x0A gives "0A00H", 0x105 gives "0500H".
    return QStringLiteral("%1").arg(addressHigh & 0xFF, 2, 16, QLatin1Char('0')).toUpper() + QStringLiteral("00H");
}

int barposition(int value, int maximum)
{
    // A negative value stands for a full bar; others stop one short of it. With a maximum of 100,
    // -1 gives 100 and 100 gives 99. The inner max keeps the upper limit from falling below 0,
    // which std::clamp does not allow.
    return value < 0 ? maximum : std::clamp(value, 0, std::max(0, maximum - 1));
}

} // namespace korvan::link
