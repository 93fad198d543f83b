#include "emudesk/debugwin/forms/tptrace.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace emudesk {

const QStringList& Tptrace::fieldNames()
{
    static const QStringList names = {QStringLiteral("NUMBER"), QStringLiteral("ADDRESS"), QStringLiteral("DATA"),
        QStringLiteral("SYNC"), QStringLiteral("RWB"), QStringLiteral("IRQB"), QStringLiteral("EXTERNAL"),
        QStringLiteral("ACC"), QStringLiteral("REGX"), QStringLiteral("STATUS"), QStringLiteral("WDT"),
        QStringLiteral("PA"), QStringLiteral("PB"), QStringLiteral("IRO"), QStringLiteral("NMIB"),
        QStringLiteral("IRC"), QStringLiteral("FCR")};
    return names;
}

Tptrace::Tptrace(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ptrace"));
    setWindowTitle(QStringLiteral("Trace"));
    auto* layout = new QVBoxLayout(this);
    const QStringList& fields = fieldNames();
    m_tracegrid = new QTableWidget(0, int(fields.size()), this);
    m_tracegrid->setObjectName(QStringLiteral("tracegrid"));
    m_tracegrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tracegrid->verticalHeader()->setVisible(false);
    for (int c = 0; c < fields.size(); ++c) {
        auto* item = new QTableWidgetItem(fields.at(c));
        item->setData(Qt::UserRole, fields.at(c));
        m_tracegrid->setHorizontalHeaderItem(c, item);
    }
    // Columns shown as designed: NUMBER, ADDRESS, DATA, RWB, IRQB, NMIB.
    for (const char* hidden : {"SYNC", "EXTERNAL", "ACC", "REGX", "STATUS", "WDT", "PA", "PB", "IRO", "IRC", "FCR"})
        setFieldVisible(QLatin1String(hidden), false);
    layout->addWidget(m_tracegrid);
}

int Tptrace::fieldColumn(const QString& field) const
{
    return int(fieldNames().indexOf(field));
}

void Tptrace::setFieldVisible(const QString& field, bool visible)
{
    const int c = fieldColumn(field);
    if (c >= 0)
        m_tracegrid->setColumnHidden(c, !visible);
}

bool Tptrace::isFieldVisible(const QString& field) const
{
    const int c = fieldColumn(field);
    return c >= 0 && !m_tracegrid->isColumnHidden(c);
}

void Tptrace::setFieldLabel(const QString& field, const QString& label)
{
    const int c = fieldColumn(field);
    if (c >= 0)
        m_tracegrid->horizontalHeaderItem(c)->setText(label);
}

QString Tptrace::fieldLabel(const QString& field) const
{
    const int c = fieldColumn(field);
    return c >= 0 ? m_tracegrid->horizontalHeaderItem(c)->text() : QString();
}

} // namespace emudesk
