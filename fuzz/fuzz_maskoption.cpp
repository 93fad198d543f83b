// Mask-option files as the programmer's mask-option build reads and rewrites
// them (for the chip type and choices the first two bytes give), the sheets'
// mask adders, and the same lines read as an option list.
#include "fuzzinput.h"
#include "rigdesk/builders/maskbuilder.h"
#include "rigdesk/builders/optiontoitem.h"
#include "sheets/family/checksums.h"

#include "shared/prompter.h"
#include "shared/selectiontree.h"
#include "shared/treefile.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

// Every question answered with its first button; nothing is asked of a user.
class NoPrompter : public korvan::Prompter {
public:
    Button messageBox(Icon, const QString&, const QString&, Buttons) override { return Ok; }
    Button messageDialog(Icon, const QString&, Buttons) override { return Ok; }
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString folderName(const QString&, const QString&) override { return {}; }
    QString inputText(const QString&, const QString&, const QString&, bool* ok) override
    {
        if (ok)
            *ok = false;
        return {};
    }
    bool choosePrinter(QPrinter&) override { return false; }
    bool chooseFont(QFont&) override { return false; }
    bool chooseColor(QColor&) override { return false; }
};

// A private installation folder with the chip's folder, for the process.
const QString& chipFolder()
{
    static QTemporaryDir home;
    static const QString folder = [] {
        qputenv("KORVAN_ICE_HOME", QFile::encodeName(home.path()));
        QDir().mkpath(home.path() + QStringLiteral("/CHIP"));
        return home.path() + QStringLiteral("/CHIP");
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const int chipType = data[0] % 94;
    const quint8 choices = data[1];
    const QByteArray input = fuzz::bytes(data + 2, size - 2);
    const QStringList lines = fuzz::lines(input);

    fuzz::take(sheets::maskOptionBytes(lines));
    fuzz::take(sheets::maskAddFileWords(lines));
    fuzz::take(sheets::sumHexBytes(lines));

    // The chip: its keys, and sixteen options whose marked choices come
    // from the second byte.
    korvan::Tree selection;
    korvan::Tree options;
    korvan::TreeNode* chip = selection.addTop(QStringLiteral("KORVAN ICE"))->addChild(QStringLiteral("S"))->addChild(
        QStringLiteral("chip"));
    korvan::TreeNode* optionChip = options.addTop(QStringLiteral("KORVAN ICE"))->addChild(QStringLiteral("S"))->addChild(
        QStringLiteral("chip"));
    korvan::writeKey(chip, QStringLiteral("select"), QStringLiteral("true"));
    korvan::writeKey(chip, QStringLiteral("confirmid"), QString::number(chipType));
    korvan::writeKey(chip, QStringLiteral("emulatorpath"), QStringLiteral("c:\\Program Files\\KORVAN ICE\\CHIP"));
    korvan::writeKey(chip, QStringLiteral("mask"), QStringLiteral("mask.hex"));
    korvan::writeKey(chip, QStringLiteral("clock select"), (choices & 0x80) ? QStringLiteral("true") : QStringLiteral("false"));
    korvan::writeKey(chip, QStringLiteral("clock source"), QString::number(choices & 1));
    korvan::writeKey(chip, QStringLiteral("clock number"), QString::number(choices * 3));
    for (int k = 0; k < 16; ++k) {
        korvan::TreeNode* item = optionChip->addChild(QStringLiteral("OPTION%1").arg(k + 1));
        const int count = 2 + (k % 4);
        for (int c = 0; c < count; ++c) {
            korvan::TreeNode* choice = item->addChild(QStringLiteral("choice %1").arg(c));
            if (c == (choices >> (k % 8)) % count)
                choice->addChild(QStringLiteral("true"));
        }
    }

    NoPrompter prompter;
    if (korvan::saveFileAtomic(chipFolder() + QStringLiteral("/mask.hex"), input)) {
        rigdesk::MaskBuilderState state;
        rigdesk::MaskBuildInput in;
        in.chiptype = QString::number(chipType);
        in.selectedchipnode = chip;
        in.options = rigdesk::ChipOptions(options, optionChip);
        in.otplockflag = choices & 0x40 ? 1 : 0;
        in.touchprogramonvalue = QStringLiteral("false");
        in.saveselecttree = [] { return true; };
        fuzz::take(rigdesk::buildmaskoption(in, state, prompter));
    }
    QStringList clockLines = lines;
    fuzz::take(rigdesk::warnclockchange(chipType, chip, clockLines, prompter));

    // The same lines as an option list (header, OPTION lines, OPTION END).
    fuzz::take(rigdesk::optiontoitemoption(lines, chipType, optionChip,
        (choices & 0x20) ? rigdesk::OptionListSource::RomBuild : rigdesk::OptionListSource::RomToOpt));
    return 0;
}
