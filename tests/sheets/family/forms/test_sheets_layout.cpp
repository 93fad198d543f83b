// The places of every sheet member's controls, on the member's form as the
// programs build it: no text (the company lines, the form version, the date)
// lies under another control. The texts are made first, so every other
// control of the sheet lies over them; one placed under the signature boxes
// was neither shown nor printed.
#include "sheets/family/confirmsheet.h"
#include "sheets/family/forms/sheetform.h"
#include "sheets/family/members.h"
#include "sheets/family/sheetprogram.h"

#include "support/manualclock.h"
#include "support/scriptedprompter.h"
#include "support/testinstall.h"
#include "support/testmain.h"

#include <QLabel>
#include <QStyle>

using namespace sheets;

namespace {

// What the sheets show in their texts: the label table's lines of the demo
// installation and a date.
QString shownText(const QString& field)
{
    if (field == QLatin1String("COMPANY1"))
        return QStringLiteral("KORVAN MICROELECTRONICS");
    if (field == QLatin1String("COMPANY2"))
        return QStringLiteral("Code Release Confirmation");
    if (field == QLatin1String("VERSION"))
        return QStringLiteral("Form CR-2 rev 3");
    return QStringLiteral("2025/04/25");
}

// Where a text label draws text: one line of its font, as wide as the
// text (at most the label), placed as the label aligns it.
QRect textArea(const QLabel* label, const QString& text)
{
    const QSize size = label->fontMetrics().size(Qt::TextSingleLine, text).boundedTo(label->size());
    return QStyle::alignedRect(Qt::LeftToRight, label->alignment(), size, label->geometry());
}

QString place(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

class SheetLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void noTextLiesUnderAnotherControl_data()
    {
        QTest::addColumn<int>("row");
        const QList<Member>& members = memberTable();
        for (int i = 0; i < members.size(); ++i)
            QTest::newRow(qPrintable(members.at(i).program + QLatin1Char(' ') + members.at(i).code)) << i;
    }
    void noTextLiesUnderAnotherControl()
    {
        QFETCH(int, row);
        const Member& m = memberTable().at(row);
        korvan::test::TestInstall install(false);
        korvan::ScriptedPrompter prompter;
        korvan::ManualClock clock;
        SheetProgram program(prompter, clock, install.home(), m.program);
        ConfirmSheet sheet(m, program);
        SheetForm form(sheet);
        QStringList under;
        for (const TextDef& t : m.layout.texts) {
            const QLabel* label = form.findChild<QLabel*>(t.name);
            QVERIFY2(label, qPrintable(t.name));
            const QRect text = textArea(label, shownText(t.field));
            for (const QWidget* other : form.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
                if (other != label && !other->isHidden() && other->geometry().intersects(text))
                    under << t.name + QLatin1Char(' ') + place(text) + QStringLiteral(" under ") + other->objectName()
                            + QLatin1Char(' ') + place(other->geometry());
            }
            // And on the sheet.
            QVERIFY2(QRect(QPoint(0, 0), m.layout.size).contains(text), qPrintable(t.name + QLatin1Char(' ') + place(text)));
        }
        QVERIFY2(under.isEmpty(), qPrintable(under.join(QStringLiteral("; "))));
    }
};

KORVAN_TEST_MAIN(SheetLayoutTest)
#include "test_sheets_layout.moc"
