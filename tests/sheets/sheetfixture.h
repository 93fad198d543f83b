#pragma once
// Fixture installations for the sheet tests: small selection and option
// trees written into a TestInstall, with the selected chip where a test
// wants it, and the code files the sheets sum.
#include "shared/treefile.h"
#include "support/testinstall.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace sheets::test {

// The sheet tests keep all their scratch files (temporary folders too, and
// those of the programs they start) in the test process's scratch folder, in
// memory where there is room: every table post and every copied file is
// flushed to the disk, which the programs need and these tests do not look
// at. Set when a test program that includes this header starts.
inline bool scratchInMemory()
{
    const QString folder = korvan::test::scratchRoot();
    if (!QFileInfo(folder).isDir())
        return false;
    qputenv("TMPDIR", QFile::encodeName(folder));
    return true;
}
inline const bool kScratchInMemory = scratchInMemory();

inline const QString kHome = QStringLiteral("c:\\Program Files\\KORVAN ICE\\");

// One option: its number of choices and the choices (from 1) that carry the marker.
struct Opt {
    int choices = 2;
    QList<int> marked;
};

struct FixtureChip {
    QString name;
    QList<QPair<QString, QString>> keys;   // after the selection flag
    QList<Opt> options;
    bool selected = false;
};

// kj01 as the walk member reads it: type 21, its sample code file and mask.
inline FixtureChip kj01Chip(const QList<Opt>& options, bool selected = true)
{
    FixtureChip c;
    c.name = QStringLiteral("kj01");
    c.selected = selected;
    c.keys = {
        {QStringLiteral("confirmid"), QStringLiteral("21")},
        {QStringLiteral("emulatorpath"), kHome + QStringLiteral("STD LCD\\KJ01\\")},
        {QStringLiteral("filepath"), kHome + QStringLiteral("work\\")},
        {QStringLiteral("fileload"), kHome + QStringLiteral("work\\release7.asm")},
        {QStringLiteral("romname"), kHome + QStringLiteral("work\\R7-0521.rom")},
        {QStringLiteral("confirmletterbody"), kHome + QStringLiteral("work\\body.obj")},
        {QStringLiteral("confirmletteroption"), kHome + QStringLiteral("work\\body.opt")},
        {QStringLiteral("optioncad"), QStringLiteral("kj01optioncad.txt")},
        {QStringLiteral("mask"), QStringLiteral("kj01mask.hex")},
        {QStringLiteral("maskhiddenon"), QStringLiteral("false")},
        {QStringLiteral("hiddenfilename"), QStringLiteral("kj01add.txt")},
    };
    c.options = options;
    return c;
}

inline FixtureChip plainChip(const QString& name, int type, int optionCount = 2)
{
    FixtureChip c;
    c.name = name;
    c.keys = {{QStringLiteral("confirmid"), QString::number(type)}};
    for (int i = 0; i < optionCount; ++i)
        c.options.append(Opt{2, {1}});
    return c;
}

// kj01's twenty options with every first choice marked (option 17 and 20
// four choices).
inline QList<Opt> kj01Options()
{
    QList<Opt> o;
    for (int n = 1; n <= 20; ++n)
        o.append(Opt{(n == 17 || n == 20) ? 4 : 2, {1}});
    return o;
}

// Groups of chips; the option tree gets the same places.
inline void writeTrees(const korvan::test::TestInstall& install, const QList<QList<FixtureChip>>& groups)
{
    korvan::Tree select, options;
    korvan::TreeNode* sroot = select.addTop(QStringLiteral("KORVAN ICE"));
    korvan::TreeNode* oroot = options.addTop(QStringLiteral("KORVAN ICE"));
    int g = 0;
    for (const auto& group : groups) {
        korvan::TreeNode* sg = sroot->addChild(QStringLiteral("GROUP%1").arg(g));
        korvan::TreeNode* og = oroot->addChild(QStringLiteral("GROUP%1").arg(g));
        for (const FixtureChip& chip : group) {
            korvan::TreeNode* sc = sg->addChild(chip.name);
            sc->addChild(QStringLiteral("select"))->addChild(chip.selected ? QStringLiteral("true") : QStringLiteral("false"));
            for (const auto& [k, v] : chip.keys)
                sc->addChild(k)->addChild(v);
            korvan::TreeNode* oc = og->addChild(chip.name);
            int n = 1;
            for (const Opt& opt : chip.options) {
                korvan::TreeNode* on = oc->addChild(QStringLiteral("OPTION%1").arg(n++));
                for (int j = 1; j <= opt.choices; ++j) {
                    korvan::TreeNode* ch = on->addChild(QStringLiteral("choice %1").arg(j));
                    if (opt.marked.contains(j))
                        ch->addChild(QStringLiteral("true"));
                }
            }
        }
        ++g;
    }
    QVERIFY(korvan::test::saveStateTree(select, install.path(QStringLiteral("icselect.dat"))));
    QVERIFY(korvan::test::saveStateTree(options, install.path(QStringLiteral("opticselect.dat"))));
}

// A word-line object text: line 0 empty, then one row per list of eight words.
inline QByteArray objectText(const QList<QStringList>& rows)
{
    QByteArray out = "\r\n";
    int address = 0;
    for (const QStringList& words : rows) {
        QByteArray line = "@" + QByteArray::number(address, 16).toUpper().rightJustified(4, '0');
        for (const QString& w : words)
            line += "  " + w.toLatin1();
        out += line + "\r\n";
        address += 8;
    }
    return out;
}

inline QStringList eight(const QString& word)
{
    return QStringList(8, word);
}

} // namespace sheets::test
