/*
 * Turns a chip's tree node into the settings of one assembler run and settles which assembly path
 * they lead to. readAssemblerKeys overlays the node's texts on the previous keys and sends the
 * numeric ones through decimalKeyValue; chooseAssemblyPath and tasmArguments map such values to a
 * path and a command line. The other functions remove a leftover scratch file, join paths and word
 * a copy failure. No state is kept between calls.
 */
#include "emudesk/asm4/assemblerkeys.h"

#include "shared/installfolder.h"
#include "shared/textfile.h"
#include "shared/treefile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace emudesk::asm4 {

std::optional<int> decimalKeyValue(const QString& text)
{
    // Blanks around the number are dropped first. An empty text, a fraction or a value beyond int
    // fails, so " 12 " gives 12 while "0x10" gives nullopt.
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return v;
}

AssemblerKeyRead readAssemblerKeys(const korvan::TreeNode* chip, const AssemblerChipKeys& previous)
{
    AssemblerKeyRead r;
    r.keys = previous;
    if (!chip)
        return r;
    // Storing the name in badKey makes ok() false, which ends the loop below after the current
    // key.
    auto number = [&r](const QString& name, const QString& value) -> std::optional<int> {
        const auto v = decimalKeyValue(value);
        if (!v) {
            r.badKey = name;
            r.badValue = value;
        }
        return v;
    };
    for (int i = 0; i < chip->childCount() && r.ok(); ++i) {
        const korvan::TreeNode* key = chip->child(i);
        const korvan::TreeNode* valueNode = key->firstChild();
        // A key node without a value leaves its target as it was.
        if (!valueNode)
            continue;
        const QString& name = key->text();
        const QString& value = valueNode->text();
        if (name == QLatin1String("fileload")) {
            r.keys.fileload = value;
        } else if (name == QLatin1String("filepath")) {
            r.keys.filepath = value;
        } else if (name == QLatin1String("emulatorpath")) {
            r.keys.emulatorpath = value;
        } else if (name == QLatin1String("cadfile")) {
            r.keys.cadfile = value;
        } else if (name == QLatin1String("optioncad")) {
            r.keys.optioncad = value;
        } else if (name == QLatin1String("confirmid")) {
            // The text is stored before it is converted, so a bad confirmid still replaces the
            // earlier one in keys while chiptype is not touched.
            r.keys.confirmid = value;
            if (const auto v = number(name, value))
                r.chiptype = v;
        } else if (name == QLatin1String("bodytype")) {
            if (const auto v = number(name, value))
                r.bodytype = v;
        } else if (name == QLatin1String("lcdexe")) {
            if (const auto v = number(name, value))
                r.lcdexe = v;
        } else if (name == QLatin1String("instruction")) {
            if (const auto v = number(name, value))
                r.instruction = *v;
        } else if (name == QLatin1String("cpu8bit")) {
            r.cpu8bit = value;
        }
    }
    return r;
}

AssemblyPath chooseAssemblyPath(std::optional<int> bodytype, const QString& cpu8bit)
{
    if (!bodytype)
        return AssemblyPath::None;
    // The text is compared exactly: "False" or an empty cpu8bit leads to None.
    if (*bodytype == 1 && cpu8bit == QLatin1String("false"))
        return AssemblyPath::Outside;
    if (*bodytype == 2 && cpu8bit == QLatin1String("false"))
        return AssemblyPath::FourBit;
    if (*bodytype == 2 && cpu8bit == QLatin1String("true"))
        return AssemblyPath::Risc8;
    return AssemblyPath::None;
}

QStringList tasmArguments(int instruction)
{
    return {instruction == 1 ? QStringLiteral("-01") : QStringLiteral("-02"), kTempAsm};
}

QStringList removeKilledAssemblyScratch(const QStringList& folders)
{
    QStringList removed;
    for (const QString& folder : folders) {
        // QDir takes an empty path as the current folder, so without this skip an empty entry
        // would remove a TEMPfalse.ASM there.
        if (folder.trimmed().isEmpty())
            continue;
        const QString path = QDir(folder).filePath(kTempFalseAsm);
        const QFileInfo info(path);
        // isFile follows links, so a dangling link gets through by the isSymLink test alone; a
        // real folder or a missing name fails both.
        if (!info.isSymLink() && !info.isFile())
            continue;
        if (korvan::removeFile(path))
            removed << path;
    }
    return removed;
}

QString joinTreePath(const QString& folder, const QString& fileName)
{
    return folder.isEmpty() ? fileName : korvan::pathInFolder(folder, fileName);
}

QString tasmCopyFailed(const QString& from, const QString& to, const QString& reason)
{
    return from + QStringLiteral("\n could not be copied to ") + to + QStringLiteral(":\n ") + reason
        + QStringLiteral("\n the outside assembler was not run.\n");
}

} // namespace emudesk::asm4
