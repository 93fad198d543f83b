#pragma once
// "systemstatus.dat": one root, seven key nodes in fixed order, each with one
// value. Keys are found by position only: 0 ICE window open, 1 and 2 unused,
// 3 COM port, 4..6 width, top and left of the programmer's window.
#include "shared/treefile.h"

#include <optional>

namespace korvan {

class StatusFile {
public:
    enum Key { IceOpen = 0, Reserve1 = 1, Reserve2 = 2, ComPort = 3, Width = 4, Top = 5, Left = 6 };
    static constexpr int KeyCount = 7;

    [[nodiscard]] bool load(const QString& path, QString* error = nullptr) { return m_tree.load(path, error); }
    [[nodiscard]] bool save(const QString& path, QString* error = nullptr) const { return m_tree.save(path, error); }

    // Empty text when the key (or its value) is missing.
    QString value(int key) const;
    // The key read as a decimal number (blanks around it allowed); nothing
    // when the key is missing or not a decimal number. The one reading of
    // the numbered keys: the port and the window's width, top and left.
    [[nodiscard]] std::optional<int> number(int key) const;
    // Creates the missing structure (root, key nodes, value) as needed.
    void setValue(int key, const QString& value);

    // Key 3 read as a decimal number: the port number as written ("3" is
    // COM3); nothing when the key is missing or not a decimal number.
    [[nodiscard]] std::optional<int> comPort() const { return number(ComPort); }

    Tree& tree() { return m_tree; }
    const Tree& tree() const { return m_tree; }

private:
    Tree m_tree;
};

} // namespace korvan
