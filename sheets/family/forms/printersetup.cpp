#include "sheets/family/forms/printersetup.h"

#include "shared/prompter.h"

#include <QPainter>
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

bool printForm(QWidget& form, QPrinter& printer)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRect page = painter.viewport();
    const QSize size = form.size();
    if (size.width() > 0 && size.height() > 0) {
        const qreal scale = std::min(qreal(page.width()) / size.width(), qreal(page.height()) / size.height());
        painter.scale(scale, scale);
        form.render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    return painter.end();
}

} // namespace sheets
