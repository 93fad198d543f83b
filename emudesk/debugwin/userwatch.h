#pragma once
// The user watch without widgets: the ".EQ" names of the program text, the
// watch list and its grid rows, and the refresh of the 4-bit values shown
// for each watched address from the target's memory and register images.
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <vector>

namespace emudesk {

// One ".EQ" name and its value text (a "$" and hex digits, as written).
struct WatchEntry {
    QString name;
    QString value;
};

// One grid row: the five cells and the row's memory of its last refresh.
struct UserWatchRow {
    QString name;
    QString address;
    QString dec;
    QString hex;
    QString bin;
    int lastaddress = 0; // `userwatchlastaddress`
    int changed = 0;     // `userwatchchanged`
};

// The tokens of one program line as the select step cuts them: blank, comma
// and TAB delimit, everything else is upper-cased; a delimiter right after
// "$" or "#" (once a token has ended) does not end the token, so "$ 3F"
// reads as "$3F". At most 40 tokens of at most 255 characters.
QStringList userwatchtokens(const QString& line);

// The ".EQ" lines of the program text in order (duplicates kept); a line
// whose first token is a label is not one.
std::vector<WatchEntry> findeqnames(const QStringList& lines);

// What a Dec or Hex cell, and a Bin cell, show for a byte the last read did
// not bring (a short or missing reply).
inline const QString kNotRead = QStringLiteral("--");
inline const QString kNotReadBits = QStringLiteral("----");

class UserWatch {
public:
    static constexpr int kTableSize = 1024;
    static constexpr int kDataMemoryFirst = 32;
    static constexpr int kDataMemoryLast = 511;
    static constexpr int kRegisterImageSize = 1024;

    // An image entry; a value below 0 means the byte was not read.
    using ImageRead = std::function<int(int)>;

    UserWatch();

    // "select": rebuilds `eqnametable` from the program text and returns the
    // names for the parameter list. Names past the table's 1024 entries are
    // not listed.
    QStringList select(const QStringList& programLines);
    const std::vector<WatchEntry>& eqnametable() const { return m_eqnametable; }

    // ">>": appends parameters (indexes into the parameter list, in list
    // order) to the watch list and rewrites the grid's Name and Address
    // cells. Appends past the 1024 entries of the watch table are dropped.
    // Returns the names appended.
    QStringList add(const std::vector<int>& selectedParameters);
    // "<<": removes watch entries (indexes into the watch list).
    void remove(const std::vector<int>& selectedWatches);
    // Entry r (1-based) is `watchtable`[r].
    const std::vector<WatchEntry>& watchtable() const { return m_watchtable; }
    QStringList watchnames() const;

    // The parameters whose names begin with text (case-sensitive); an empty
    // text selects nothing.
    std::vector<int> filter(const QString& text) const;

    // The grid: row 0 is the header, rows 1 .. rowcount() - 1 hold the
    // entries and one empty row.
    int rowcount() const { return int(m_rows.size()); }
    const UserWatchRow& row(int r) const { return m_rows[std::size_t(r)]; }
    static QStringList headers();

    // `refreshuserwatch`: Dec, Hex and Bin of every row from the images; a
    // byte an image holds as not read (below 0) shows as not read.
    void refresh(const ImageRead& memoryimage, const ImageRead& registerimage);

    // `userwatchrefreshon`, kept by whoever runs the continuous refresh
    // (the shell's 100 ms timer); this object's own when none is given.
    void setRefreshFlag(std::atomic<int>* flag) { m_refreshon = flag ? flag : &m_ownflag; }
    [[nodiscard]] bool refreshon() const { return m_refreshon->load() == 1; }
    // `toggleuserwatchrefresh` / `stopuserwatchrefresh`; both return the
    // button caption that goes with the new state.
    QString toggleuserwatchrefresh();
    QString stopuserwatchrefresh();
    QString refreshcaption() const;

    // The address a value text names: the hex letters after "$" up to the
    // first blank or the end; -1 when the text holds anything else.
    static int watchaddress(const QString& value);

private:
    void rewriteRows(int fromRow, int toRow);

    std::vector<WatchEntry> m_eqnametable;
    std::vector<WatchEntry> m_watchtable; // entry r at index r - 1
    std::vector<UserWatchRow> m_rows;
    std::atomic<int> m_ownflag{0};
    std::atomic<int>* m_refreshon = &m_ownflag;
};

} // namespace emudesk
