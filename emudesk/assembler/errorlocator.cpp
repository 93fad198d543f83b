/*
 * Finds error lines in an assembler listing and leads from each to the listing line that carries
 * its source line number. findNextErrorLine gives the hit index, which toldSourceNumber,
 * numberedLineRisc8, numberedLine4bit or mapasmerrortasm then takes with the same listing. The
 * functions keep no state, so the caller holds the search position between calls.
 */
#include "emudesk/assembler/errorlocator.h"

#include <algorithm>

namespace emudesk::asm8 {

QString notFindWordText(const QString& word)
{
    return QStringLiteral("not find ") + word + QStringLiteral(" word string!");
}

const QString& errorWord(ErrorPath path)
{
    switch (path) {
    case ErrorPath::Risc8bit:
        return kErrorWordRisc8;
    case ErrorPath::FourBit:
        return kErrorWord4bit;
    case ErrorPath::Tasm:
        break;
    }
    return kErrorWordTasm;
}

bool isAsmErrorLine(ErrorPath path, const QString& line)
{
    switch (path) {
    case ErrorPath::Risc8bit:
        return line.startsWith(kErrorWordRisc8 + QLatin1Char(':'));
    case ErrorPath::FourBit:
        return line.contains(QLatin1String("****** pass1 error")) || line.contains(QLatin1String("****** pass2 error"))
            || line.contains(QLatin1String("******  line length over 256 chars  ******"));
    case ErrorPath::Tasm:
        // In "tasm: Number of errors = 1" the prefix fills 6 characters and the next 16 are the
        // totals wording.
        return line.startsWith(kErrorWordTasm) && line.mid(6, 16) != QLatin1String("Number of errors");
    }
    return false;
}

ErrorLineSearch findNextErrorLine(const QStringList& listing, ErrorPath path, int searchline)
{
    ErrorLineSearch r;
    const int n = int(listing.size());
    // A searchline of -1 starts at 0; one past the end gives n, leaving the whole listing to the
    // second loop.
    const int from = std::clamp(searchline + 1, 0, n);
    for (int i = from; i < n; ++i)
        if (isAsmErrorLine(path, listing.at(i))) {
            r.line = i;
            return r;
        }
    // This range includes searchline itself, so a listing's only error still reports earlier when
    // searched from there.
    for (int i = 0; i < from; ++i)
        if (isAsmErrorLine(path, listing.at(i))) {
            r.earlier = true;
            break;
        }
    return r;
}

std::optional<int> toldSourceNumber(const QList<ErrorLineAbout>& told, const QStringList& listing, int hit)
{
    // The text must match as well as the index, since another listing may hold a different line at
    // that position.
    for (const ErrorLineAbout& e : told)
        if (e.errorLine == hit && e.sourceNumber > 0 && hit >= 0 && hit < listing.size() && listing.at(hit) == e.errorText)
            return e.sourceNumber;
    return std::nullopt;
}

bool checkhexletterasm8(QChar letter)
{
    const char16_t u = letter.unicode();
    return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'F');
}

bool checklistletter4bit(QChar letter)
{
    const char16_t u = letter.unicode();
    return checkhexletterasm8(letter) || u == '$' || u == '-' || u == '.' || u == '#' || u == ';';
}

namespace {
[[nodiscard]] bool leadingLetters(const QString& line, int count, bool (*test)(QChar))
{
    if (line.size() < count)
        return false;
    for (int i = 0; i < count; ++i)
        if (!test(line.at(i)))
            return false;
    return true;
}
} // namespace

std::optional<int> numberedLineRisc8(const QStringList& listing, int hit)
{
    for (int i = hit + 1; i < listing.size(); ++i) {
        const QString& line = listing.at(i);
        if (line.size() >= 7 && leadingLetters(line, 4, checkhexletterasm8))
            return i;
    }
    return std::nullopt;
}

std::optional<int> numberedLine4bit(const QStringList& listing, int hit)
{
    auto numbered = [&listing](int i) {
        const QString& line = listing.at(i);
        return line.size() >= 7 && leadingLetters(line, 5, checklistletter4bit);
    };
    // Lines after the hit win even when one before it is nearer; the backward pass serves errors
    // listed after the last numbered line.
    for (int i = hit + 1; i < listing.size(); ++i)
        if (numbered(i))
            return i;
    for (int i = hit - 1; i >= 0; --i)
        if (numbered(i))
            return i;
    return std::nullopt;
}

TasmMapping mapasmerrortasm(const QStringList& listing, int hit)
{
    TasmMapping m;
    if (hit < 0 || hit >= listing.size()) {
        m.failureText = kWhyNotFindErrorText;
        return m;
    }
    const QString& line = listing.at(hit);
    const int at = int(line.indexOf(QLatin1String("Line")));
    if (at < 0) {
        // The totals line names no source line, so the line directly above it is the answer.
        if (line.mid(6, 16) == QLatin1String("Number of errors") && hit > 0)
            m.answer = hit - 1;
        else
            m.failureText = line.mid(6, 16) == QLatin1String("Number of errors") ? kWhyNotFindErrorText
                                                                                  : kWhyNotFindLineText;
        return m;
    }
    const QString number = line.mid(at + 5, 4);
    auto search = [&](int from, int step) -> std::optional<int> {
        for (int i = from; i >= 0 && i < listing.size(); i += step) {
            // Neighbouring error lines are stepped over, so several errors on one source line all
            // reach it.
            if (listing.at(i).left(4) == kErrorWordTasm)
                continue;
            if (listing.at(i).left(4) == number)
                return i;
            // The first line that is not an error line decides; a mismatch ends this direction.
            return std::nullopt;
        }
        return std::nullopt;
    };
    // The line above is tried first, and below only if that fails.
    m.answer = search(hit - 1, -1);
    if (!m.answer)
        m.answer = search(hit + 1, +1);
    if (!m.answer)
        m.failureText = kWhyNotFindErrorText;
    return m;
}


} // namespace emudesk::asm8
