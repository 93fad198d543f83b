/*
 * Fills the register table for one chip description: a description is found by its routine name,
 * then its addresses are walked, with names and exceptions taken from it and values from the
 * target images. Row and address advance separately. The cursor moves through Next, the address
 * through the increment and the jumps, so addresses that are jumped over leave no empty rows.
 */
#include "emudesk/sfrtables/sfrmember.h"

#include "shared/hextext.h"

namespace emudesk {

namespace {
const QString kName = QStringLiteral("NAME");
const QString kAddress = QStringLiteral("ADDRESS");
const QString kRead = QStringLiteral("READ");
} // namespace

QString SfrMember::nameAt(int address) const
{
    for (const SfrNameBlock& b : names) {
        // An address before or past this block falls through to the next one; the first block that
        // holds it decides.
        const int i = address - b.firstAddress;
        if (i >= 0 && i < int(b.names.size()))
            return QString::fromLatin1(b.names[std::size_t(i)]);
    }
    return {};
}

const SfrOverride* SfrMember::overrideAt(int address) const
{
    for (const SfrOverride& o : overrides)
        if (o.address == address)
            return &o;
    return nullptr;
}

const SfrMember* findSfrMember(const QString& name)
{
    for (const SfrMember& m : sfrMembers())
        if (name == QLatin1String(m.name))
            return &m;
    return nullptr;
}

QString sfrReadText(int value, SfrMember::ReadForm form)
{
    if (value < 0 || value > 255)
        return QStringLiteral("XX");
    return form == SfrMember::Hex2 ? korvan::inttohex2(value) : korvan::inttohex(value);
}

void runSfrMember(GridTable& table, const SfrMember& m, const TargetImages& images)
{
    table.first();
    if (m.firstRow == 8)
        table.moveBy(8);
    int address = m.firstAddress;
    // Kept in step with the address, so an offset of 10 reads entry 14 for address 4.
    int readIndex = m.firstAddress + m.readOffset;
    for (;;) {
        table.edit();
        const QString name = m.nameAt(address);
        const bool named = !name.isEmpty();
        if (m.rowMode == SfrMember::EveryVisitedRow || named) {
            if (m.rowMode == SfrMember::NamedRowsOnly)
                table.setFieldValue(kName, name);
            table.setFieldValue(kAddress, korvan::inttohex(address));
            table.setFieldValue(kRead, sfrReadText(images.reg(readIndex), m.readForm));
            if (named && m.rowMode == SfrMember::EveryVisitedRow)
                table.setFieldValue(kName, name);
            // Overrides come after the plain READ and replace it, and they apply at named
            // addresses only.
            if (const SfrOverride* o = named ? m.overrideAt(address) : nullptr) {
                switch (o->kind) {
                case SfrOverride::Literal:
                    table.setFieldValue(kRead, QStringLiteral("XX"));
                    break;
                case SfrOverride::OtherEntry:
                    table.setFieldValue(kRead, sfrReadText(images.reg(readIndex + o->k), m.readForm));
                    break;
                case SfrOverride::ShiftedRow:
                    table.setFieldValue(kAddress, korvan::inttohex(address + o->k));
                    table.setFieldValue(kRead, sfrReadText(images.reg(readIndex + o->k), m.readForm));
                    break;
                case SfrOverride::DataMemory:
                    table.setFieldValue(kRead, sfrReadText(images.memory(o->k), m.readForm));
                    break;
                }
            }
        }
        table.post();
        ++address;
        ++readIndex;
        // There is no break, so the target of a jump is still tested against the jumps after it.
        for (const SfrJump& j : m.jumps)
            if (address == j.from) {
                address = j.to;
                readIndex = j.to + m.readOffset;
            }
        const bool withheld = address >= m.withheldFrom && address <= m.withheldTo;
        // Next comes before the end test: a walk ending at 31 with guard 255 still steps once
        // more.
        if (address <= m.nextGuard && !withheld)
            table.next();
        if (address > m.lastAddress)
            return;
    }
}

} // namespace emudesk
