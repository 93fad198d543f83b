/*
 * Searches, pages through and resets a grid table, with one set of commands driven by a
 * configuration for each window. The table's current record and the find column together form the
 * cursor: a search starts from them and a hit moves both, as does a click on a cell. Rows are
 * counted from 0 inside the loops but from 1 in the table's record numbers, hence the steps of one
 * between them. Scrolling is done by moving the record away and back, so those moves must cancel
 * out.
 */
#include "emudesk/debugwin/gridcommands.h"

#include "shared/prompter.h"

namespace emudesk {

namespace {
const QString kFindPrompt = QStringLiteral("Please enter the input which is case sensitive");
const QString kFoundQuestion = QStringLiteral("Found,Find again or not");
const QString kNotFound = QStringLiteral("not found");
} // namespace

GridCommandConfig registerGridCommands()
{
    GridCommandConfig c;
    c.findCaption = QStringLiteral("Register Find");
    c.findPreviousCaption = QStringLiteral("Register Find Previous");
    c.findAgainCaption = QStringLiteral("Register Find Next ");
    c.findPreviousAgainCaption = QStringLiteral("Register Find Previous ");
    c.columns = {QStringLiteral("NUMBER"), QStringLiteral("NAME"), QStringLiteral("ADDRESS"), QStringLiteral("READ")};
    c.page = 16;
    c.margin = 15;
    // WRITE is not among the searched columns, yet Clear resets it too.
    c.clearFields = {QStringLiteral("NAME"), QStringLiteral("ADDRESS"), QStringLiteral("READ"), QStringLiteral("WRITE")};
    c.clearEndsOnFirst = true;
    return c;
}

GridCommandConfig memoryGridCommands()
{
    GridCommandConfig c;
    c.findCaption = QStringLiteral("Memory Find");
    c.findPreviousCaption = QStringLiteral("Memory Find Previous");
    c.findAgainCaption = QStringLiteral("Memory Find Next ");
    c.findPreviousAgainCaption = QStringLiteral("Memory Find Next ");
    c.columns = memoryTableLayout().fieldNames();
    c.page = 16;
    c.margin = 15;
    c.clearFields = c.columns;
    c.clearEndsOnFirst = true;
    return c;
}

GridCommandConfig traceGridCommands()
{
    GridCommandConfig c;
    c.findCaption = QStringLiteral("Trace Find");
    c.findPreviousCaption = QStringLiteral("Trace Find Previous");
    c.findAgainCaption = QStringLiteral("Trace Find Next ");
    c.findPreviousAgainCaption = QStringLiteral("Trace Find Previous Next ");
    c.columns = traceTableLayout().fieldNames();
    c.page = 24;
    // One less than the page, so that the current row and the margin together make 24 rows.
    c.margin = 23;
    c.clearFields = c.columns;
    c.clearEndsOnFirst = false;
    return c;
}

GridCommands::GridCommands(GridTable& table, korvan::Prompter& prompter, GridCommandView& view, GridCommandConfig config)
    : m_table(table), m_prompter(prompter), m_view(view), m_config(std::move(config))
{
}

bool GridCommands::visible(int column) const
{
    return !m_config.columnVisible || m_config.columnVisible(column);
}

// The visibility test comes first, so a hidden column's text is not fetched. The column must be a
// valid index into the configured columns; callers check this.
bool GridCommands::matches(int row, int column, const QString& text) const
{
    // Whole cell texts, letter case included.
    return visible(column) && m_table.value(row, m_config.columns.at(column)) == text;
}

void GridCommands::find() { search(Down); }
void GridCommands::findPrevious() { search(Up); }

// Each OK on the question runs another pass from the last hit. Cancel, or a pass without a hit,
// ends the search.
void GridCommands::search(Direction direction)
{
    const bool down = direction == Down;
    bool ok = false;
    const QString text = m_prompter.inputText(down ? m_config.findCaption : m_config.findPreviousCaption, kFindPrompt,
        QString(), &ok);
    // An empty text ends the command, so empty cells cannot be searched for.
    if (!ok || text.isEmpty())
        return;
    const int columns = int(m_config.columns.size());
    const int rows = m_table.rowCount();
    for (;;) {
        // A pass: the rest of the start row beyond the find column, then the
        // following rows whole, towards the end of the search.
        const int start = m_table.recNo() - 1;
        int hitRow = -1, hitColumn = -1;
        if (down) {
            // The bounds test on the column is needed because setFindcolumn takes any number. With
            // find column 2 of 4 columns, only column 3 of the start row is tried.
            for (int c = m_findcolumn + 1; c < columns && hitColumn < 0; ++c)
                if (c >= 0 && matches(start, c, text))
                    hitRow = start, hitColumn = c;
            for (int r = start + 1; r < rows && hitColumn < 0; ++r)
                for (int c = 0; c < columns && hitColumn < 0; ++c)
                    if (matches(r, c, text))
                        hitRow = r, hitColumn = c;
        } else {
            // Mirror of the downward pass: columns left of the find column, then earlier rows from
            // their last column back.
            for (int c = m_findcolumn - 1; c >= 0 && hitColumn < 0; --c)
                if (c < columns && matches(start, c, text))
                    hitRow = start, hitColumn = c;
            for (int r = start - 1; r >= 0 && hitColumn < 0; --r)
                for (int c = columns - 1; c >= 0 && hitColumn < 0; --c)
                    if (matches(r, c, text))
                        hitRow = r, hitColumn = c;
        }
        // The search does not wrap round. The find column keeps its value, so a new search starts
        // from the same cell.
        if (hitColumn < 0) {
            m_table.moveTo(start + 1);
            if (!down)
                bringIntoView();
            m_prompter.showMessage(kNotFound);
            return;
        }
        m_table.moveTo(hitRow + 1);
        // Stored before the question, since the next pass starts just beyond this column.
        m_findcolumn = hitColumn;
        bringIntoView();
        m_view.focusColumn(hitColumn);
        const auto answer = m_prompter.messageBox(korvan::Prompter::NoIcon,
            down ? m_config.findAgainCaption : m_config.findPreviousAgainCaption, kFoundQuestion,
            korvan::Prompter::Ok | korvan::Prompter::Cancel);
        if (answer != korvan::Prompter::Ok)
            return;
    }
}

void GridCommands::bringIntoView()
{
    const int r = m_table.recNo();
    const int rows = m_table.rowCount();
    // Near the end the step shrinks to the rows that are left. With 100 rows, page 16 and margin
    // 15, record 84 steps to 99 and back, while record 90 steps 10 to the last row and back.
    const int d = r <= rows - m_config.page ? m_config.margin : rows - r;
    m_table.moveBy(d);
    m_table.moveBy(-d);
}

void GridCommands::next()
{
    if (m_table.recNo() <= m_table.rowCount() - 1)
        m_table.next();
}

void GridCommands::previous()
{
    if (m_table.recNo() > 1)
        m_table.prior();
}

void GridCommands::end() { m_table.last(); }
void GridCommands::start() { m_table.first(); }

void GridCommands::nextPage()
{
    const int rows = m_table.rowCount();
    const int limit = rows - m_config.page;
    int r = m_table.recNo() - 1;
    // Within the last page the record stays and only the scrolling below is done. With 100 rows
    // and page 16 the limit is 84: row 80 moves to 96, then steps 3 to the last row and back.
    if (r < limit) {
        m_table.moveBy(m_config.page);
        r += m_config.page;
    }
    const int d = r < limit ? m_config.margin : rows - 1 - r;
    m_table.moveBy(d);
    m_table.moveBy(-d);
}

void GridCommands::previousPage()
{
    const int r = m_table.recNo() - 1;
    // On the first page nothing moves; with page 16, row 16 is the first that can go back, to row
    // 0.
    if (r > m_config.page - 1) {
        m_table.moveBy(-m_config.page);
        m_table.moveBy(m_config.margin);
        m_table.moveBy(-m_config.margin);
    }
}

void GridCommands::clear()
{
    FillTransaction transaction(m_table);
    const GridLayout& layout = m_table.layout();
    QList<int> fields;
    // Names are resolved once, before the loop. A name the layout lacks gives a negative index and
    // is skipped for every row.
    for (const QString& f : m_config.clearFields)
        fields.append(layout.fieldIndex(f));
    m_view.setGridVisible(false);
    m_table.first();
    const int rows = m_table.rowCount();
    for (int k = 0; k < rows; ++k) {
        const QStringList startRow = layout.startRow(k);
        m_table.edit();
        for (int f : fields)
            if (f >= 0)
                m_table.setFieldValue(layout.fields.at(f).name, startRow.at(f));
        m_table.post();
        // The record advances in step with k, so each row gets its own start texts. No step
        // follows the last row, which leaves the record there unless the configuration asks for
        // the first.
        if (k < rows - 1)
            m_table.next();
    }
    m_view.setGridVisible(true);
    if (m_config.clearEndsOnFirst)
        m_table.first();
}

void GridCommands::cellClicked(int row, int column)
{
    // Row and column are checked separately, so a click outside the rows can still set the find
    // column.
    if (row >= 0 && row < m_table.rowCount())
        m_table.moveTo(row + 1);
    if (column >= 0 && column < m_config.columns.size())
        m_findcolumn = column;
}

} // namespace emudesk
