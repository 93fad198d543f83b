#include "emudesk/debugwin/listing.h"

#include "shared/hextext.h"
#include "shared/textfile.h"

namespace emudesk {

namespace {

[[nodiscard]] bool isDecimalText(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// Four letters from column first (from 1), upper-case hex, or nothing.
[[nodiscard]] bool fieldAt(const QString& line, int first, QString& out)
{
    if (first < 1 || line.size() < first + 3)
        return false;
    out = line.mid(first - 1, 4);
    return korvan::isUpperHexText(out);
}

// The outside assembler's code bytes follow the address (blanks between),
// two hex letters a byte: a line with an address and no code (".ORG $F000",
// a label alone, an equate) holds no instruction a stop could be on.
[[nodiscard]] bool holdsOutsideAssemblerCode(const QString& line)
{
    const QString field = line.mid(11, 11).trimmed();
    return field.size() >= 2 && korvan::isUpperHexText(field.left(2)) && (field.size() == 2 || field.at(2) == QLatin1Char(' '));
}

} // namespace

ListingKind bodyListingKind(const QString& bodytype, const QString& cpu8bit)
{
    if (!isDecimalText(bodytype))
        return ListingKind::None;
    bool ok = false;
    const int body = bodytype.toInt(&ok);
    if (!ok)
        return ListingKind::None;
    if (body == 1 && cpu8bit == QLatin1String("false"))
        return ListingKind::OutsideAssembler;
    if (body == 2 && cpu8bit == QLatin1String("false"))
        return ListingKind::FourBit;
    if (body == 2 && cpu8bit == QLatin1String("true"))
        return ListingKind::Risc8bit;
    return ListingKind::None;
}

ListingKind shownListingKind(ListingKind body, bool cmode, const QString& optioninc)
{
    if (body != ListingKind::Risc8bit || !cmode)
        return body;
    if (optioninc == QLatin1String("1"))
        return ListingKind::CText;
    if (optioninc == QLatin1String("0"))
        return ListingKind::CList;
    return ListingKind::None;
}

ListingColumns listingColumns(ListingKind kind, ListingFieldUse use)
{
    switch (kind) {
    case ListingKind::OutsideAssembler:
    case ListingKind::FourBit:
        return {8, 0};
    case ListingKind::Risc8bit:
        return {7, use == ListingFieldUse::StopLine ? 12 : 0};
    case ListingKind::CText:
        return {3, 0};
    case ListingKind::CList:
        return {9, 15};
    case ListingKind::None:
        break;
    }
    return {};
}

QString listingaddresstext(const QString& line, ListingKind kind, ListingFieldUse use)
{
    const ListingColumns columns = listingColumns(kind, use);
    QString address;
    if (!fieldAt(line, columns.address, address))
        return kNoListingAddress;
    QString code;
    if (columns.code != 0 && !fieldAt(line, columns.code, code))
        return kNoListingAddress;
    // A stop is shown on the instruction at its address, not on a directive
    // line above it that carries the same address (the sample's ".ORG" line
    // holds the address of its first instruction).
    if (kind == ListingKind::OutsideAssembler && use == ListingFieldUse::StopLine && !holdsOutsideAssemblerCode(line))
        return kNoListingAddress;
    return address;
}

void ListingModel::setLines(const QStringList& lines)
{
    m_lines = lines;
    for (QString& l : m_lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
}

bool ListingModel::loadFile(const QString& path, QString* error)
{
    QStringList lines;
    if (!korvan::readTextLines(path, lines, error))
        return false;
    setLines(lines);
    return true;
}

} // namespace emudesk
