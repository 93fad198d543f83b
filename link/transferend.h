#pragma once
// How a board transfer ends: one rule for every transfer of both programs
// (the programmer's download window, RAM test, ID writer, version window,
// LCD and function-test reads; the IDE's OBJ and HEX downloads, read-backs
// and version reads).
//
//   - A transfer that went through whole fills its bar; that is the only
//     way a bar gets full, so a full bar always means a whole transfer.
//   - Stopped, lost, short, refused, timed out or oversized: the bar stays
//     where the transfer earned it, and nothing that was to follow it (a
//     queued chain, a one-key sequence, the next step of a station's run)
//     starts.
//   - Every end closes the port and gives back the controls its start took.
//   - One message in the command's own words tells why it ended early;
//     none after a whole transfer or a Stop the user pressed.
//
// A transfer records what it meets on its way in a TransferOutcome; its end
// runs endtransfer(), which carries the rule out through the steps its
// program implements.
#include <QString>

#include <functional>

namespace korvan::link {

enum class [[nodiscard]] TransferEnd {
    Completed, // every frame went and every reply came whole
    Stopped,   // the user's Stop (or the program closing)
    Lost,      // the port went away under the transfer
    Short,     // it ran to its end, but replies came with fewer bytes than asked
    Refused,   // the board or the data refused it (its own text tells why)
    TimedOut,  // the board did not answer within the transfer's bound
    Oversized  // the board sent more than a reply can hold
};

// A transfer as its messages name it.
struct TransferWords {
    QString command;   // as its menu item or button calls it ("Download 4 bit", "write memory 2")
    bool writes = false;  // it sends to the board: what the board holds after a loss is not whole
    QString unit = QStringLiteral("block");  // what its counts count ("record", "block", "pass")
    // It clears the board's flash and sends no data (the Erase commands):
    // what it was to clear may not be blank after a failed end.
    bool erases = false;
};

// What a transfer met on its way. The first of the ends below that happens
// is how the transfer ended (a Stop pressed once the port was lost does not
// hide the loss); short replies count on while the transfer goes on, and
// make a transfer that ran to its end a short one. Written by the thread
// that runs the transfer; a copy is read at its end.
class [[nodiscard]] TransferOutcome {
public:
    void stop();
    // at: where the transfer had got to ("0700H"), when it knows.
    void lose(const QString& at = QString());
    // A refusal or a time-out in the transfer's own words.
    void refuse(const QString& text, const QString& caption = QString());
    void timeout(const QString& text, const QString& caption = QString());
    // The board did not answer within boundMs: told in the command's words.
    void silent(int boundMs);
    void oversize(int queued, int cap);
    // A reply with fewer bytes than asked (the transfer goes on).
    void shortreply() { ++m_short; }
    // A reply with fewer bytes than asked that ends the transfer: a read of
    // passes (a "Run Once", a "Run Continuously", an LCD display) never goes
    // on past one; a Stop pressed after it does not hide it.
    void shortend();
    // The units the transfer moves, and those gone whole so far.
    void setTotal(int units) { m_total = units; }
    void addDone(int units = 1) { m_done += units; }
    // A part of this transfer (one read of a command's several, counted in
    // the same units) has ended: its units done and its short replies count
    // here, and its end, when it is not whole, is this transfer's end.
    void meet(const TransferOutcome& part);

    TransferEnd end() const;
    [[nodiscard]] bool whole() const { return end() == TransferEnd::Completed; }
    // A failure the transfer cannot go on after (a loss, a refusal, a
    // short reply that ended it ...): a Stop or short replies it went on
    // after are not.
    [[nodiscard]] bool broken() const { return m_end != TransferEnd::Completed && m_end != TransferEnd::Stopped; }

    int done() const { return m_done; }
    int total() const { return m_total; }
    int shortreplies() const { return m_short; }
    int queued() const { return m_queued; }
    int cap() const { return m_cap; }
    int boundMs() const { return m_boundMs; }
    QString at() const { return m_at; }
    QString text() const { return m_text; }
    QString caption() const { return m_caption; }

private:
    [[nodiscard]] bool first(TransferEnd end);

    TransferEnd m_end = TransferEnd::Completed;
    int m_short = 0;
    int m_total = 0;
    int m_done = 0;
    int m_queued = 0;
    int m_cap = 0;
    int m_boundMs = 0;
    QString m_at;
    QString m_text;
    QString m_caption;
};

struct TransferMessage {
    QString caption;
    QString text;
    [[nodiscard]] bool isEmpty() const { return text.isEmpty(); }
};

// The one message of an end: empty for a whole transfer and for a Stop.
TransferMessage transferendmessage(const TransferOutcome& outcome, const TransferWords& words);

// What a program does at the end of one of its transfers; endtransfer
// decides which steps run.
class TransferEndSteps {
public:
    virtual ~TransferEndSteps() = default;
    // The transfer's bar (or bars) to full.
    virtual void fillbars() = 0;
    // Nothing that was to follow the transfer starts.
    virtual void endfollowers() = 0;
    // The message, where the program tells its transfers' failures.
    virtual void tell(const TransferMessage& message) = 0;
    // The port closed, the controls the start took given back.
    virtual void giveback() = 0;
};

// The steps of a program given as four functions, each of them required
// (an end that has nothing to follow passes a function that says why it
// does nothing).
class TransferEndFunctions : public TransferEndSteps {
public:
    TransferEndFunctions(std::function<void()> fillbars, std::function<void()> endfollowers,
        std::function<void(const TransferMessage&)> tell, std::function<void()> giveback);
    void fillbars() override { m_fill(); }
    void endfollowers() override { m_follow(); }
    void tell(const TransferMessage& message) override { m_tell(message); }
    void giveback() override { m_back(); }

private:
    std::function<void()> m_fill;
    std::function<void()> m_follow;
    std::function<void(const TransferMessage&)> m_tell;
    std::function<void()> m_back;
};

// The rule: fillbars only for a whole transfer; endfollowers for every
// other end; tell the message when there is one; giveback always.
void endtransfer(const TransferOutcome& outcome, const TransferWords& words, TransferEndSteps& steps);

// The maximum of a transfer's progress bar in the windows (0 to 100).
constexpr int kProgressMax = 100;
// Where a read's bar and its address label stand before any block has come.
constexpr int kStartProgress = 5;
inline const QString kStartLabel = QStringLiteral("0H");
// The value a transfer gives its bar to fill it.
constexpr int kFullBar = -1;
// Where a bar with the given maximum stands for a value a transfer gave it:
// kFullBar (any value below 0) is the maximum; a count that reaches the
// maximum before the transfer's end (bars count blocks or records from a
// start of 5 and may get there a step early) stands one short of it.
int barposition(int value, int maximum);

// What a bar shows while its transfer runs: what the board has taken of the
// whole command, every record or block it answered of all the command
// sends through all its phases, so a bar never lags, jumps back or fills
// early. kBarStart once the transfer has started (its version check, its
// erase), then in step with the frames taken, one short of full at most.
inline constexpr int kBarStart = 5;
int transferBar(int done, int total);

// The text of a transfer's address label: the address in hexadecimal
// without leading zeros, then "H" ("0H", "700H"); every label starts at
// "0H".
QString addressLabel(qint64 address);
// The label of a record the board took: the two digits of its address's high
// byte, then "00H" ("0000H" for a record at 0010, "1800H" at 1800): the page
// the record lies in, never mistaken for the "0H" a label starts at.
QString recordLabel(int addressHigh);

} // namespace korvan::link
