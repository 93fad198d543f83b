#include "emudesk/icelink/hexobjects.h"

#include "chip/romtext/optionlines.h"
#include "shared/hexrecord.h"

#include "shared/hextext.h"
#include "shared/treefile.h"

#include <array>

namespace emudesk {

namespace {
constexpr int kObjectWords = 4096;
constexpr int kWordsPerLine = 8;
} // namespace

QStringList hexobjectlines(const QStringList& transformed)
{
    QStringList lines;
    lines << QString();
    const QString zeros = QStringLiteral("  0000").repeated(kWordsPerLine);
    for (int k = 0; k < kObjectWords / kWordsPerLine; ++k)
        lines << QStringLiteral("@") + korvan::inttohex4(k * kWordsPerLine) + zeros;

    // Each record at the address its file gives it, extended address taken;
    // from a line that lies nowhere on (a record changed by hand) nothing
    // is placed.
    // (Where the board holds words is the load's and the download's to
    // judge, heximportspace(): here each record is only placed.)
    korvan::HexPlacer placer(korvan::HexSpace{{}, true, QStringLiteral("the object"), 1});
    for (int l = 0; l < transformed.size(); ++l) {
        const std::optional<korvan::HexRecord> record =
            korvan::HexRecord::read(transformed.at(l), korvan::HexSum::Recomputed);
        if (!record)
            continue;
        const korvan::HexPlacer::Place place = placer.take(*record, l);
        if (!place.taken)
            break;
        if (!place.data || place.address / 2 >= kObjectWords)
            continue;
        const int a = int(place.address / 2);
        for (int k = 0; k < record->count() / 2; ++k) {
            const int word = a + k;
            if (word >= kObjectWords)
                break;
            const int high = record->byte(2 * k + 1);
            const int low = record->byte(2 * k);
            QString& line = lines[word / kWordsPerLine + 1];
            line.replace(7 + 6 * (word % kWordsPerLine), 4, korvan::inttohex4(high << 8 | low));
        }
    }
    return lines;
}

QString hexoptiontext(int chiptype, int option, int choice)
{
    if (chiptype != 73)
        return QString();
    static const std::array<QStringList, 7> kTexts = {
        QStringList{QStringLiteral("OPTION1 0 watch dog disable"), QStringLiteral("OPTION1 1 watch dog enable")},
        QStringList{QStringLiteral("OPTION2 0 BOR disable"), QStringLiteral("OPTION2 1 BOR enable")},
        QStringList{QStringLiteral("OPTION3 0 PA5 is input only"), QStringLiteral("OPTION3 1 PA5 is RESETB")},
        QStringList{QStringLiteral("OPTION4 00 BOR voltage 4.5V"), QStringLiteral("OPTION4 01 BOR voltage 3.3V"),
                    QStringLiteral("OPTION4 10 BOR voltage 2.4V"), QStringLiteral("OPTION4 11 BOR voltage 2.1V")},
        QStringList{QStringLiteral("OPTION5 0 PB0 is INT"), QStringLiteral("OPTION5 1 PB7 is INT")},
        QStringList{QStringLiteral("OPTION6 0 ADC enable"), QStringLiteral("OPTION6 1 ADC disable")},
        QStringList{QStringLiteral("OPTION7 000 LP oscillator"), QStringLiteral("OPTION7 001 XT oscillator"),
                    QStringLiteral("OPTION7 010 reserved"), QStringLiteral("OPTION7 011 EC PA6 CLKI"),
                    QStringLiteral("OPTION7 100 INTRC oscillator PA6 PA7"),
                    QStringLiteral("OPTION7 101 INTRC oscillator CLKO PA7"),
                    QStringLiteral("OPTION7 110 ER oscillator PA6 RES"),
                    QStringLiteral("OPTION7 111 ER oscillator CLKO RES")}};
    if (option < 0 || option >= int(kTexts.size()))
        return QString();
    return kTexts[option].value(choice);
}

QStringList hexoptionlines(const QStringList& templatelines, const korvan::TreeNode* optionnode, int chiptype)
{
    QStringList lines = templatelines;
    const int n = optionnode ? optionnode->childCount() : 0;
    for (int i = 0; i < n && lines.size() > 3; ++i)
        lines.removeAt(3);
    int inserted = 0;
    for (int i = 0; i < n; ++i) {
        const korvan::TreeNode* option = optionnode->child(i);
        const int m = option->childCount();
        auto marked = [option](int c) { return option->child(c) && option->child(c)->childCount() > 0; };
        int k = -1;
        if (m == 2) {
            k = marked(0) ? 1 : 0;
        } else if (m == 3 || m == 4) {
            k = m - 1;
            for (int c = 0; c < m - 1; ++c) {
                if (marked(c)) {
                    k = c;
                    break;
                }
            }
        } else {
            for (int c = 0; c < m && k < 0; ++c) {
                if (marked(c))
                    k = c;
            }
        }
        if (k < 0)
            continue;
        // An option without a line leaves no gap: the next line follows the
        // last one written, so the template's own lines keep their place.
        const int at = qMin(3 + inserted, int(lines.size()));
        // Where the table holds no text: the chosen choice's own line, or
        // the template's, never an empty line in the option list.
        const QString text = hexoptiontext(chiptype, i, k);
        lines.insert(at, text.isEmpty() ? rigdesk::untabledOptionLine(option, templatelines, 3 + i) : text);
        ++inserted;
    }
    return lines;
}

} // namespace emudesk
