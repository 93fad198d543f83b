#pragma once
// The key state of the 72-key matrix: 64 keys at the crossings of the
// port-B columns PB7..PB0 with the port-A rows PA7..PA0, one Vss key per row
// and the latch mode. Headless; the window binds its buttons and labels to it.
#include <QtGlobal>

#include <array>
#include <atomic>

namespace emudesk {

class KeyMatrixState {
public:
    // Entry k holds the keys of row PA(7 - k); bit n = column PBn; 1 released.
    std::array<quint8, 8> keymatrix{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    quint8 vsskeys = 0xFF;
    quint8 keylock = 0;
    // Column states as the window uses them (1 high-impedance). The window
    // starts with every column shown " Z ", so the byte starts at 0xFF.
    quint8 keypadcolumns = 0xFF;
    // Row levels (bit n = PAn, 1 high) and the port-B byte; run control reads
    // both from its threads.
    std::atomic<quint8> keypadpa{0xFF};
    std::atomic<quint8> keypadpb{0};

    // Key button number 1..64: its column (PB number) and row (PA number).
    static int columnOf(int button) { return 7 - (button - 1) / 8; }
    static int rowOf(int button) { return 7 - (button - 1) % 8; }
    // Vss key button number 65..72: its row.
    static int vssRowOf(int button) { return 72 - button; }

    // The handlers; each returns the row whose level it set, or -1.
    int matrixDown(int button);
    int matrixUp(int button);
    int vssDown(int button);
    int vssUp(int button);
    // The latch switch; true when it released every key (UnLock).
    [[nodiscard]] bool toggleLock();
    // `refreshkeymatrix` on the state: columns from keypadpb, rows from keys.
    void refresh();

    [[nodiscard]] bool rowHigh(int row) const { return (keypadpa.load() >> row) & 1; }
    [[nodiscard]] bool columnHighZ(int column) const { return (keypadcolumns >> column) & 1; }
};

} // namespace emudesk
