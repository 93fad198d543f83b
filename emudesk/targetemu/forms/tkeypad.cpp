/*
 * Shows a key matrix as 72 small buttons with a level label for each row and column. Mouse events
 * on the buttons are caught by eventFilter and passed to m_keys, which holds the key state and
 * returns the row whose label must be redrawn. The lock button and refreshkeymatrix change that
 * state too and then redraw more widely. Labels are touched only on the widget's own thread, while
 * refreshkeymatrix may be called from another.
 */
#include "emudesk/targetemu/forms/tkeypad.h"

#include "shared/forms/commanddoors.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QThread>

namespace emudesk {

TKeyPad::TKeyPad(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("KeyPad"));
    setWindowTitle(QStringLiteral("72-Key Matrix"));
    resize(311, 301);
    setCursor(Qt::PointingHandCursor);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    // Buttons 1 to 64 run down the columns, eight to each: n = 10 gives column 1, row 1, so x = 48
    // and y = 96. Buttons 65 to 72 form the extra column at x = 216.
    for (int n = 1; n <= 72; ++n) {
        auto* b = new QPushButton(this);
        b->setObjectName(QStringLiteral("Button%1").arg(n));
        b->setFocusPolicy(Qt::NoFocus);
        const int r = (n - 1) % 8;
        const int x = n <= 64 ? 24 + 24 * ((n - 1) / 8) : 216;
        b->setGeometry(x, 72 + 24 * (n <= 64 ? r : n - 65), 17, 17);
        // The filter reads the key number from the object name set above, so the "Button" prefix
        // and the number must stay as they are.
        b->installEventFilter(this);
    }
    m_lock = new QPushButton(QStringLiteral("UnLock"), this);
    m_lock->setObjectName(QStringLiteral("Button73"));
    m_lock->setGeometry(240, 24, 49, 25);
    korvan::commands::onRun(korvan::commands::addButtonCommand(m_lock), this, &TKeyPad::Button73Click);
    for (int k = 0; k < 8; ++k) {
        auto* level = new QLabel(this);
        level->setObjectName(QStringLiteral("Label%1").arg(k + 1));
        level->setAutoFillBackground(true);
        level->move(248, 72 + 24 * k);
        m_rowLabels[std::size_t(k)] = level;
        auto* name = new QLabel(QStringLiteral("PA%1").arg(7 - k), this);
        name->setObjectName(QStringLiteral("Label%1").arg(k + 9));
        name->move(264, 72 + 24 * k);
        auto* column = new QLabel(QStringLiteral("PB%1").arg(7 - k), this);
        column->setObjectName(QStringLiteral("Label%1").arg(k + 17));
        column->move(24 + 24 * k, 48);
        auto* state = new QLabel(this);
        state->setObjectName(QStringLiteral("Label%1").arg(k + 26));
        state->setAutoFillBackground(true);
        state->move(24 + 24 * k, 24);
        m_columnLabels[std::size_t(k)] = state;
        setLevel(level, " 1 ", true);
        setLevel(state, " Z ", true);
    }
    auto* vss = new QLabel(QStringLiteral("Vss"), this);
    vss->setObjectName(QStringLiteral("Label25"));
    vss->move(216, 48);
}

void TKeyPad::setLevel(QLabel* label, const char* text, bool lime)
{
    label->setText(QString::fromLatin1(text));
    QPalette pal = label->palette();
    // The colour is visible because the constructor turned on autoFillBackground for these labels.
    pal.setColor(QPalette::Window, lime ? QColor(0, 255, 0) : QColor(255, 0, 0));
    label->setPalette(pal);
}

void TKeyPad::showRow(int row)
{
    // A negative row means there is no label to redraw.
    if (row < 0)
        return;
    const bool high = m_keys.rowHigh(row);
    // Labels are stored top down from PA7 to PA0, so row 0 is found at index 7.
    setLevel(m_rowLabels[std::size_t(7 - row)], high ? " 1 " : " 0 ", high);
}

void TKeyPad::showAllRows()
{
    for (int row = 0; row < 8; ++row)
        showRow(row);
}

void TKeyPad::showColumns()
{
    for (int col = 0; col < 8; ++col) {
        const bool z = m_keys.columnHighZ(col);
        setLevel(m_columnLabels[std::size_t(7 - col)], z ? " Z " : " 0 ", z);
    }
}

bool TKeyPad::eventFilter(QObject* watched, QEvent* event)
{
    // Qt sends a double-click event in place of the second quick press; without it that press
    // would be lost.
    const bool down = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    const bool up = event->type() == QEvent::MouseButtonRelease;
    if (!down && !up)
        return QWidget::eventFilter(watched, event);
    bool ok = false;
    // Skips the six letters of "Button": "Button65" gives 65, a key of the Vss column.
    const int n = watched->objectName().mid(6).toInt(&ok);
    if (!ok || n < 1 || n > 72)
        return QWidget::eventFilter(watched, event);
    if (n <= 64)
        showRow(down ? m_keys.matrixDown(n) : m_keys.matrixUp(n));
    else
        showRow(down ? m_keys.vssDown(n) : m_keys.vssUp(n));
    // Consuming the event keeps the button from handling it, so these buttons never look pressed
    // or emit clicked.
    return true;
}

void TKeyPad::Button73Click()
{
    if (m_keys.toggleLock()) {
        m_lock->setText(QStringLiteral("UnLock"));
        showAllRows();
    } else {
        m_lock->setText(QStringLiteral("Lock"));
    }
}

void TKeyPad::refreshkeymatrix()
{
    // The key state is computed on the caller's thread, so a trace record
    // taken right after holds the new row levels; the labels follow on the
    // UI thread.
    m_keys.refresh();
    if (QThread::currentThread() != thread()) {
        // The queued call reads m_keys when it runs, so the labels show the state of that moment,
        // which may be newer than this refresh.
        QMetaObject::invokeMethod(this, [this] {
            showColumns();
            showAllRows();
        }, Qt::QueuedConnection);
        return;
    }
    showColumns();
    showAllRows();
}

} // namespace emudesk
