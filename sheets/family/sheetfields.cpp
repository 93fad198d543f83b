/*
 * Builds the ordered field lists of the chip tables from nothing but their field count. The count
 * first maps to a last option row, and that row then decides how many fields follow the shared
 * base list. Because wider tables only append, each narrower list is a prefix of the wider ones,
 * and the width lookup relies on that. The label copy list is separate: it has its own order and
 * carries names without widths.
 */
#include "sheets/family/sheetfields.h"

#include <QHash>

namespace sheets {

namespace {

// The total must stay 61: 18 fixed fields, 16 for the options, the check list heading, 16 for the
// checks and 10 closing fields. The order is the table order, so a new field can't be slipped in
// here without shifting those after it.
QList<FieldDef> baseFields()
{
    QList<FieldDef> f = {
        {QStringLiteral("NUMBER"), 4},         {QStringLiteral("CONFIRM"), 28},
        {QStringLiteral("CUSTOMERID"), 22},    {QStringLiteral("CUSTOMER"), 38},
        {QStringLiteral("DATEID"), 22},        {QStringLiteral("DATE"), 28},
        {QStringLiteral("PROJECTID"), 22},     {QStringLiteral("PROJECT"), 38},
        {QStringLiteral("CODENOID"), 22},      {QStringLiteral("CODENO"), 28},
        {QStringLiteral("RELEASEFILE"), 28},   {QStringLiteral("MASKFILEID"), 38},
        {QStringLiteral("MASKFILE"), 38},      {QStringLiteral("CODEFILEID"), 28},
        {QStringLiteral("CODEFILE"), 38},      {QStringLiteral("CHECKSUMID"), 28},
        {QStringLiteral("CHECKSUM"), 8},       {QStringLiteral("RELEASEOPTION"), 28},
    };
    for (int n = 1; n <= 8; ++n) {
        f.append({QStringLiteral("OPTION%1ID").arg(n), 28});
        f.append({QStringLiteral("OPTION%1").arg(n), 28});
    }
    f.append({QStringLiteral("CHECKLIST"), 48});
    for (int n = 1; n <= 8; ++n) {
        f.append({QStringLiteral("CHECK%1ID").arg(n), n == 1 ? 128 : 88});
        f.append({QStringLiteral("CHECK%1").arg(n), 8});
    }
    f.append({QStringLiteral("COMPANY1"), 38});
    f.append({QStringLiteral("COMPANY2"), 38});
    f.append({QStringLiteral("IMAGE"), 0, true});
    f.append({QStringLiteral("VERSION"), 18});
    f.append({QStringLiteral("BOTTOMDATE"), 18});
    f.append({QStringLiteral("CUSTOMERSIGID"), 28});
    f.append({QStringLiteral("CUSTOMERSIG"), 38});
    f.append({QStringLiteral("KORVANSIGID"), 28});
    f.append({QStringLiteral("KORVANSIG"), 38});
    f.append({QStringLiteral("TITLE"), 28});
    return f;
}

} // namespace

// Beyond 61, a count is 63 plus two fields for each option row above 8. For 87 that is 24 extra
// fields, so 12 more rows and a last row of 20. The 0 for other counts is what marks them as
// invalid.
int lastOptionRow(int count)
{
    switch (count) {
    case 61:
    case 63:
        return 8;
    case 79:
        return 16;
    case 81:
        return 17;
    case 87:
        return 20;
    case 89:
        return 21;
    case 97:
        return 25;
    default:
        return 0;
    }
}

bool isValidFieldCount(int count)
{
    return lastOptionRow(count) > 0;
}

QList<FieldDef> chipTableFields(int count)
{
    if (!isValidFieldCount(count))
        return {};
    QList<FieldDef> f = baseFields();
    // 61 and 63 both end at option row 8; only the ninth check row tells them apart, so 61 has to
    // leave before it is appended.
    if (count == 61)
        return f;
    f.append({QStringLiteral("CHECK9ID"), 88});
    f.append({QStringLiteral("CHECK9"), 8});
    for (int n = 9; n <= lastOptionRow(count); ++n) {
        f.append({QStringLiteral("OPTION%1ID").arg(n), 28});
        f.append({QStringLiteral("OPTION%1").arg(n), 28});
    }
    return f;
}

// The table is built once, on the first call, from the widest list, which holds the fields of all
// the narrower ones.
int fieldWidth(const QString& name)
{
    static const QHash<QString, int> widths = [] {
        QHash<QString, int> w;
        for (const FieldDef& f : chipTableFields(97))
            w.insert(f.name, f.width);
        return w;
    }();
    return widths.value(name, 0);
}

// The three counts are not checked against a table; zero or less simply adds no names of that
// group. The check labels come last, after TITLE, not beside their values.
QStringList labelCopyFields(int n, int v, int i)
{
    QStringList f = {
        QStringLiteral("CONFIRM"),    QStringLiteral("CUSTOMERID"), QStringLiteral("DATEID"),
        QStringLiteral("DATE"),       QStringLiteral("PROJECTID"),  QStringLiteral("CODENOID"),
        QStringLiteral("CODENO"),     QStringLiteral("RELEASEFILE"), QStringLiteral("MASKFILEID"),
        QStringLiteral("MASKFILE"),   QStringLiteral("CODEFILEID"), QStringLiteral("CODEFILE"),
        QStringLiteral("CHECKSUMID"), QStringLiteral("CHECKSUM"),   QStringLiteral("RELEASEOPTION"),
    };
    for (int k = 1; k <= n; ++k)
        f.append(QStringLiteral("OPTION%1ID").arg(k));
    f.append(QStringLiteral("CHECKLIST"));
    for (int k = 1; k <= v; ++k)
        f.append(QStringLiteral("CHECK%1").arg(k));
    f << QStringLiteral("COMPANY1") << QStringLiteral("COMPANY2") << QStringLiteral("VERSION")
      << QStringLiteral("BOTTOMDATE") << QStringLiteral("CUSTOMERSIGID") << QStringLiteral("KORVANSIGID")
      << QStringLiteral("TITLE");
    for (int k = 1; k <= i; ++k)
        f.append(QStringLiteral("CHECK%1ID").arg(k));
    return f;
}

} // namespace sheets
