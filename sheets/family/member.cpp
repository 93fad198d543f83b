/*
 * Derives names and field lists from a member's data, computing them anew on each call. The key
 * and field lists drop repeats, the first occurrence fixing the position.
 */
#include "sheets/family/member.h"

#include "sheets/family/sheetfields.h"

namespace sheets {

QString Member::objectName() const
{
    // "Tpconfirmkj01" loses "Tp" and gains "p": "pconfirmkj01". A class name without that prefix
    // is returned unchanged.
    return formClass.startsWith(QLatin1String("Tp")) ? QStringLiteral("p") + formClass.mid(2) : formClass;
}

QStringList Member::keyNames() const
{
    QStringList keys;
    auto add = [&keys](const QString& k) {
        if (!keys.contains(k))
            keys.append(k);
    };
    if (names == NameSource::FileLoad) {
        add(QStringLiteral("fileload"));
        add(QStringLiteral("filepath"));
    } else {
        add(QStringLiteral("confirmletterbody"));
        add(maskFileKey);
    }
    add(QStringLiteral("romname"));
    add(QStringLiteral("confirmid"));
    // The path key is added inside the loop, so a member without adders does not read it, and one
    // with two adders still lists it once.
    for (Adder a : adders) {
        add(QStringLiteral("emulatorpath"));
        if (a == Adder::MaskOption || a == Adder::MaskOptionKi09) {
            add(QStringLiteral("mask"));
        } else {
            add(QStringLiteral("maskhiddenon"));
            add(QStringLiteral("hiddenfilename"));
        }
    }
    // Extra keys come last, and one already implied above keeps its earlier place.
    for (const QString& k : extraKeys)
        add(k);
    return keys;
}

QStringList Member::labelFields() const
{
    return labelCopyFields(labels.options, labels.checkValues, labels.checkLabels);
}

QStringList Member::usedFields() const
{
    // Starts from the label copy's own order; the fields of the fill, grids, texts and memos
    // follow where not yet listed.
    QStringList fields = labelFields();
    auto add = [&fields](const QString& f) {
        if (!fields.contains(f))
            fields.append(f);
    };
    for (const char* f : {"CODEFILE", "MASKFILE", "CODENO", "DATE", "BOTTOMDATE", "CHECKSUM"})
        add(QString::fromLatin1(f));
    for (const GridDef& g : layout.grids)
        for (const QString& f : g.fields)
            add(f);
    for (const TextDef& t : layout.texts)
        add(t.field);
    for (const MemoDef& m : layout.memos)
        add(m.field);
    return fields;
}

QStringList Member::boxNames() const
{
    QStringList names;
    for (const CheckBoxDef& b : boxes)
        names.append(b.name);
    return names;
}

} // namespace sheets
