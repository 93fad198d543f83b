// The C project of the C-language mode: a compiler's text listing as the
// module windows, the stop display and the breakpoint mapping read it, and
// the same bytes as the C file-name tree and the name tree with their
// settings and data-ROM ranges.
#include "emudesk/debugwin/cproject.h"
#include "fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input = fuzz::bytes(data, size);
    const QStringList listing = fuzz::lines(input);

    // A text nested deeper than any tree file is refused whole: the walks
    // then run on the empty trees.
    korvan::Tree names;
    if (!names.fromBytes(input))
        names.clear();
    emudesk::loadcsettings(names);
    emudesk::DataRomRangeTexts texts;
    emudesk::loaddataromranges(names, &texts);
    for (int i = 0; i < 4; ++i)
        emudesk::csettingvaluenode(names, i);
    emudesk::cmodulelistnode(names);
    emudesk::dataromrangenode(names);
    emudesk::nthnode(names, int(size % 64));

    // The module slots refilled from the listing's headers.
    korvan::Tree modules;
    if (!modules.fromBytes(input))
        modules.clear();
    korvan::Tree standard;
    emudesk::collectcmodules(listing, modules, standard, (size & 1) != 0);
    emudesk::expandctabs(listing.mid(0, 64), int(size % 9));

    for (int l = 0; l < listing.size() && l < 512; ++l) {
        const QString& line = listing.at(l);
        fuzz::take(emudesk::cmoduleheadername(line));
        fuzz::take(emudesk::iscsourceline(line));
        fuzz::take(emudesk::clinenumber(line));
        fuzz::take(emudesk::rangeeditvalue(line.left(8)));
    }
    // A stop on a few lines, and the mapping of a C line of the first module.
    const int count = int(listing.size());
    for (int l : {0, count / 2, count - 1, count}) {
        fuzz::take(emudesk::findclinenumber(listing, l));
        fuzz::take(emudesk::findcmoduleheader(listing, l));
    }
    const std::optional<QString> module = count > 0 ? emudesk::cmoduleheadername(listing.first()) : std::nullopt;
    emudesk::mapcline(listing, module.value_or(QStringLiteral("main.c")), int(size % 40));
    emudesk::findcprogramline(listing, listing.value(count / 2).mid(9, 4));
    const QString text = QString::fromLatin1(input);
    emudesk::cfindtext(text, int(size % 17), int(size % 5), listing.value(0).left(4), (size & 2) != 0, (size & 4) != 0);
    return 0;
}
