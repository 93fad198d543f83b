/*
 * Keeps key presses as cleared bits and turns them into row levels. The press and release handlers
 * change one row at once, while refresh works out all eight again from the stored keys and
 * keypadpb.
 */
#include "emudesk/targetemu/keymatrix.h"

namespace emudesk {

namespace {

void setBit(std::atomic<quint8>& byte, int bit, bool value)
{
    const quint8 old = byte.load();
    byte.store(value ? quint8(old | (1u << bit)) : quint8(old & ~(1u << bit)));
}

} // namespace

int KeyMatrixState::matrixDown(int button)
{
    const int x = columnOf(button);
    const int y = rowOf(button);
    keymatrix[std::size_t(7 - y)] &= quint8(~(1u << x));
    // The key is already recorded, so a later refresh can pull the row low once its column is
    // driven.
    if ((keypadcolumns >> x) & 1)
        return -1;
    setBit(keypadpa, y, false);
    return y;
}

int KeyMatrixState::matrixUp(int button)
{
    // While latched, a release is ignored and the key stays down until toggleLock clears the
    // latch.
    if (keylock != 0)
        return -1;
    const int x = columnOf(button);
    const int y = rowOf(button);
    setBit(keypadpa, y, true);
    keymatrix[std::size_t(7 - y)] |= quint8(1u << x);
    return y;
}

int KeyMatrixState::vssDown(int button)
{
    const int y = vssRowOf(button);
    setBit(keypadpa, y, false);
    vsskeys &= quint8(~(1u << y));
    return y;
}

int KeyMatrixState::vssUp(int button)
{
    if (keylock != 0)
        return -1;
    const int y = vssRowOf(button);
    setBit(keypadpa, y, true);
    vsskeys |= quint8(1u << y);
    return y;
}

bool KeyMatrixState::toggleLock()
{
    if (keylock == 0) {
        keylock = 1;
        return false;
    }
    keylock = 0;
    keypadpa.store(0xFF);
    keymatrix.fill(0xFF);
    vsskeys = 0xFF;
    return true;
}

void KeyMatrixState::refresh()
{
    const quint8 pb = keypadpb.load();
    keypadcolumns = quint8((pb >> 1) | ((pb & 1u) << 7));
    quint8 pa = 0;
    for (int y = 0; y < 8; ++y) {
        // With keys 0xBF, columns 0xFF give 0xFF (high) and columns 0xBF give 0xBF (low); a
        // pressed Vss key forces low.
        const bool high = quint8(keymatrix[std::size_t(7 - y)] | keypadcolumns) == 0xFF && ((vsskeys >> y) & 1);
        if (high)
            pa |= quint8(1u << y);
    }
    // Stored once, so other threads never see a half-built byte.
    keypadpa.store(pa);
}

} // namespace emudesk
