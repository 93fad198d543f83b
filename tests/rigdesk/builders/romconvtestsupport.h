#pragma once
// A ConversionHost over a private copy of the demo installation: the two
// trees loaded from it, one chip chosen by its place, the saves written back
// to the copy and every call to the shell recorded.
#include "rigdesk/builders/conversionhost.h"
#include "support/scriptedprompter.h"
#include "shared/installfolder.h"
#include "shared/selectiontree.h"
#include "shared/textfile.h"
#include "shared/treefile.h"
#include "support/testinstall.h"
#include "support/testmain.h"

#include <QDir>

namespace romtest {

using korvan::TreeNode;

// Places of the demo chips the tests use.
struct Place {
    int group, chip;
};
inline constexpr Place kf02{5, 1};   // 4-bit, type 8 (selected in the demo)
inline constexpr Place ki02{0, 0};   // 8-bit, type 1
inline constexpr Place kd04{10, 1};  // 4-bit, type 43, mask add file

class FakeHost : public rigdesk::ConversionHost {
public:
    explicit FakeHost(korvan::test::TestInstall& install, Place place = kf02) : m_install(install)
    {
        KORVAN_EXPECT(selection.load(install.path(QStringLiteral("icselect.dat"))));
        KORVAN_EXPECT(options.load(install.path(QStringLiteral("opticselect.dat"))));
        choose(place);
    }
    void choose(Place place)
    {
        chip = korvan::chipAt(selection, place.group, place.chip);
        optionChip = korvan::chipAt(options, place.group, place.chip);
        type = korvan::keyValue(chip, QStringLiteral("confirmid"));
    }
    // The chip's Windows-form key as a path in the private installation.
    QString keyPath(const QString& key) const { return korvan::localPath(korvan::keyValue(chip, key)); }
    QString dataPath(const QString& key) const
    {
        return korvan::localPath(korvan::keyValue(chip, QStringLiteral("emulatorpath")) + QLatin1Char('\\') +
            korvan::keyValue(chip, key));
    }

    korvan::Prompter& prompter() override { return prompts; }
    TreeNode* selectedchipnode() override { return chip; }
    TreeNode* selectedoptionnode() override { return optionChip; }
    rigdesk::ChipOptions chipOptions() override { return rigdesk::ChipOptions(options, optionChip); }
    QString chiptype() const override { return type; }
    void setChiptype(const QString& t) override { type = t; }
    QString touchprogramonvalue() const override { return touch; }
    bool portTransferRunning() const override { return transferRunning; }
    void reloadselectedfilekeys() override { ++reloads; }
    bool saveSelectionTree(const QString&, const QList<korvan::FileBytes>& files) override
    {
        ++selectionSaves;
        if (!files.isEmpty() && !korvan::saveFilesTogether(files, nullptr))
            return false;
        return korvan::test::saveStateTree(selection, m_install.path(QStringLiteral("icselect.dat")));
    }
    // The option tree (the programmer's own saves it with the mask-option
    // file it gives: RomWindowsTest, MaskOptionTest).
    bool saveOptionChange(const QString&, const QList<korvan::FileBytes>& files) override
    {
        ++optionSaves;
        if (!files.isEmpty() && !korvan::saveFilesTogether(files, nullptr))
            return false;
        return korvan::test::saveStateTree(options, m_install.path(QStringLiteral("opticselect.dat")));
    }
    void reselectKeepingLists() override { ++reselects; }
    void putBodyCode(const QString& caption, const QStringList& lines, bool eightBit) override
    {
        bodyCaption = caption;
        bodyLines = lines;
        bodyEightBit = eightBit;
    }
    QString downloadCaption() const override { return QStringLiteral("Korvan Download kf02"); }
    bool checkobjromsize(const QString&) override
    {
        ++objchecks;
        return objectFits;
    }

    korvan::ScriptedPrompter prompts;
    korvan::Tree selection, options;
    TreeNode* chip = nullptr;
    TreeNode* optionChip = nullptr;
    QString type;
    QString touch = QStringLiteral("false");
    bool transferRunning = false;
    bool objectFits = true;  // what the object's check against the ROM says
    int reloads = 0, selectionSaves = 0, optionSaves = 0, reselects = 0, objchecks = 0;
    QString bodyCaption;
    QStringList bodyLines;
    bool bodyEightBit = false;

private:
    korvan::test::TestInstall& m_install;
};

inline QStringList readLines(const QString& path)
{
    QStringList lines;
    KORVAN_EXPECT(korvan::readTextLines(path, lines));
    return lines;
}

inline QByteArray readBytes(const QString& path)
{
    QByteArray b;
    KORVAN_EXPECT(korvan::readFileBytes(path, b));
    return b;
}

// The boxes shown (no file dialogs), as "caption|text".
inline QStringList boxes(const korvan::ScriptedPrompter& p)
{
    QStringList out;
    for (const auto& r : p.records)
        if (r.kind != QLatin1String("open") && r.kind != QLatin1String("save"))
            out << r.caption + QLatin1Char('|') + r.text;
    return out;
}

// The chosen choice of every item of an option chip node (-1: none; -2:
// more than one).
inline QList<int> markers(const TreeNode* optionChip)
{
    QList<int> out;
    for (int i = 0; optionChip && i < optionChip->childCount(); ++i) {
        const TreeNode* item = optionChip->child(i);
        int chosen = -1;
        for (int k = 0; k < item->childCount(); ++k)
            if (item->child(k)->childCount() > 0)
                chosen = chosen == -1 ? k : -2;
        out << chosen;
    }
    return out;
}

} // namespace romtest
