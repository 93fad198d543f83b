#include "sheets/family/forms/printersetup.h"
#include "sheets/family/forms/sheetform.h"

#include "shared/forms/printjob.h"
#include "shared/prompter.h"

#include <QPageLayout>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QWidget>


namespace sheets {

PrinterSetupDialog::PrinterSetupDialog(korvan::Prompter& prompter, QObject* parent)
    : QObject(parent)
    , m_prompter(prompter)
    , m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName(QStringLiteral("programprintersetupdialog"));
}

PrinterSetupDialog::~PrinterSetupDialog() = default;

bool PrinterSetupDialog::execute()
{
    return m_prompter.choosePrinter(*m_printer);
}

bool PrinterSetupDialog::print(SheetForm& form)
{
    QWidget& sheet = *form.page();
    return korvan::printWhole(*m_printer, m_prompter, [&sheet](QPrinter& printer) { return printForm(sheet, printer); });
}

bool printForm(QWidget& form, QPrinter& printer)
{
    const QSize size = form.size();
    if (size.isEmpty())
        return false;
    // The form is recorded as drawing commands: drawn straight onto a
    // printer, a widget is first turned into a screen-resolution bitmap, and
    // the sheet's texts would no longer be text on the page.
    QPicture picture;
    {
        QPainter recorder(&picture);
        form.render(&recorder, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    // A recording is replayed at its own resolution's physical size; the
    // scale makes the form fill the printable width or height.
    const QRectF page = printer.pageLayout().paintRect(QPageLayout::Inch);
    if (page.width() <= 0 || page.height() <= 0)
        return false;
    const qreal scale = std::min(page.width() * picture.logicalDpiX() / size.width(),
        page.height() * picture.logicalDpiY() / size.height());
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    painter.scale(scale, scale);
    painter.drawPicture(0, 0, picture);
    const bool ok = painter.end();
    return ok;
}

} // namespace sheets
