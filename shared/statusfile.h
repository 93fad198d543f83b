#pragma once
// "systemstatus.dat": one root, seven key nodes in fixed order, each with one
// value. Keys are found by position only: 0 ICE window open, 1 and 2 unused,
// 3 COM port, 4..6 width, top and left of the programmer's window.
//
// Both programs read it whole, change values and write it back. Only a
// file that was read whole and judged a status tree is written back: a
// missing, empty, damaged or stubbed file is told by its reader and left as
// it is, never replaced by a tree made up in its place (treesave.h).
#include "shared/statefiles.h"

#include <optional>

namespace korvan {

class StatusFile {
public:
    enum Key { IceOpen = 0, Reserve1 = 1, Reserve2 = 2, ComPort = 3, Width = 4, Top = 5, Left = 6 };
    static constexpr int KeyCount = 7;

    // What was wrong with the file at the last load.
    enum class Fault {
        None,
        Unread,         // missing, no regular file, unreadable, too large, no tree
        NotStatusTree,  // read, but not one root with seven keys of one value each
        PortNotNumber,  // key 3 is there and not a decimal number
    };

    // Reads the file whole and judges it (judge()). On success the tree is
    // the file's. On failure the values read before are kept (what the
    // program last knew), the tree no longer stands for the file, so it is
    // written nowhere, error says what is wrong ("<path>: <reason>"), and
    // bytes (when given) holds nothing. fault() tells which kind.
    [[nodiscard]] bool load(const QString& path, QString* error = nullptr, QByteArray* bytes = nullptr);
    Fault fault() const { return m_fault; }
    // With Fault::PortNotNumber: the text key 3 held.
    const QString& faultPortText() const { return m_faultPort; }
    // The keys this program changed written into the file at path (local:
    // "systemstatus.dat") as it is now, and with copyLocal (empty: none) the
    // file's copy written with it ("systemstatusend.dat"), both or neither
    // (statefiles.h): a key the other program changed stays its own. Only a
    // tree read whole from that file and found good is written: refused, the
    // file left as it was, otherwise. False with error naming the files.
    [[nodiscard]] bool save(const QString& path, QString* error = nullptr, const QString& copyLocal = QString());

    // What is wrong with tree as a status tree, as a reason ("it holds ...");
    // empty for a good one. fault gets the kind.
    static QString judge(const Tree& tree, Fault* fault = nullptr);

    // Empty text when the key (or its value) is missing.
    QString value(int key) const;
    // The key read as a decimal number (blanks around it allowed); nothing
    // when the key is missing or not a decimal number. The one reading of
    // the numbered keys: the port and the window's width, top and left.
    [[nodiscard]] std::optional<int> number(int key) const;
    // Sets the value of a key the tree holds; a tree without the key (one
    // that was never read) is left as it is: false. No key is made up.
    [[nodiscard]] bool setValue(int key, const QString& value);

    // Key 3 read as a decimal number: the port number as written ("3" is
    // COM3); nothing when the key is missing or not a decimal number.
    [[nodiscard]] std::optional<int> comPort() const { return number(ComPort); }

    // The tree is only read here: it is loaded and judged by load() alone,
    // and written by save() alone.
    const SharedStateTree& tree() const { return m_tree; }
    // Another status file's tree and its standing.
    void copyFrom(const StatusFile& other);
    void clear();

private:
    SharedStateTree m_tree;
    Fault m_fault = Fault::None;
    QString m_faultPort;
};

} // namespace korvan
