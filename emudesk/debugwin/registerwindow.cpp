/*
 * Splits a refresh in two: the input and its program counter are taken on the calling thread,
 * while the table, the panel and the sink are served on the object's own thread. The table can
 * also be reset to its layout's start rows.
 */
#include "emudesk/debugwin/registerwindow.h"

#include <QThread>

namespace emudesk {

RegisterWindow::RegisterWindow(korvan::Prompter& prompter, RegisterPanelView& panel, GridCommandView& grid,
    QObject* parent)
    : QObject(parent)
    , m_table(registerTableLayout(), this)
    , m_panel(panel)
    , m_commands(m_table, prompter, grid, registerGridCommands())
{
}

bool RegisterWindow::openTable(const QString& path, QString* error)
{
    return m_table.open(path, error);
}

int RegisterWindow::refreshregisterwindow()
{
    RegisterRefreshInput input = m_source ? m_source() : RegisterRefreshInput{};
    // Must come before the branch below, which may move input away into the queued call.
    const int pc = stopProgramCounter(input);
    if (QThread::currentThread() == thread()) {
        apply(input);
    } else {
        QMetaObject::invokeMethod(
            this, [this, input = std::move(input)] { apply(input); }, Qt::QueuedConnection);
    }
    return pc;
}

void RegisterWindow::apply(const RegisterRefreshInput& input)
{
    const int pc = emudesk::refreshregisterwindow(m_table, m_panel, input);
    if (m_sink)
        m_sink(pc);
}

// Row k of the layout goes to the k-th record from the first, so startRow must give a text for
// each field. The current record is not restored afterwards.
void RegisterWindow::initialiseTable()
{
    FillTransaction transaction(m_table);
    const GridLayout& layout = m_table.layout();
    m_table.first();
    for (int k = 0; k < layout.rowCount; ++k) {
        const QStringList row = layout.startRow(k);
        m_table.edit();
        for (int f = 0; f < layout.fields.size(); ++f)
            m_table.setFieldValue(layout.fields.at(f).name, row.at(f));
        m_table.post();
        if (k < layout.rowCount - 1)
            m_table.next();
    }
}

} // namespace emudesk
