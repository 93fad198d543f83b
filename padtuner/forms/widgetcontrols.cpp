#include "padtuner/forms/widgetcontrols.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QSignalBlocker>

namespace padtuner {

namespace {

// The path as it fits `room` pixels: whole, or cut in its middle.
QString fittedPath(const QFontMetrics& metrics, const QString& path, int room)
{
    return metrics.horizontalAdvance(path) <= room ? path : metrics.elidedText(path, Qt::ElideMiddle, qMax(room, 0));
}

} // namespace

void PathPanel::setPath(const QString& path)
{
    m_path = path;
    setToolTip(path);
    fit();
}

QSize PathPanel::minimumSizeHint() const
{
    // What the contents need (the frame and the caption's height included),
    // not the caption's width.
    return QWidget::minimumSizeHint();
}

void PathPanel::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    fit();
}

void PathPanel::fit()
{
    const QFontMetrics metrics = fontMetrics();
    const QString shown =
        fittedPath(metrics, m_path, contentsRect().width() - 2 * metrics.horizontalAdvance(QLatin1Char(' ')));
    if (shown != title())
        setTitle(shown);
}

void PathLabel::setPath(const QString& path)
{
    m_path = path;
    setToolTip(path);
    // The room from the label to the screen's right edge, the window's
    // frame, the panel's border and a blank's breadth either side aside: the
    // window placed at the screen's left, or where it stands once shown (a
    // shown window keeps its place, so the label never widens it past the
    // screen's edge).
    QWidget* w = window();
    const QRect avail = w->screen()->availableGeometry();
    const int shift = w->isVisible() ? qMax(0, w->frameGeometry().x() - avail.x()) : 0;
    const int spare = w->frameGeometry().width() - w->width() + 2 * frameWidth() + 2 * margin()
        + 4 * fontMetrics().horizontalAdvance(QLatin1Char(' '));
    const int room = avail.width() - shift - mapTo(w, QPoint(0, 0)).x() - spare;
    setText(fittedPath(fontMetrics(), path, room));
    resize(sizeHint().width(), height());
}

QString WidgetControl::name() const
{
    return m_widget ? m_widget->objectName() : QString();
}

void WidgetControl::setVisible(bool on)
{
    if (m_widget)
        m_widget->setVisible(on);
}

bool WidgetControl::visible() const
{
    return m_widget && !m_widget->isHidden();
}

void WidgetControl::setEnabled(bool on)
{
    if (m_widget)
        m_widget->setEnabled(on);
}

bool WidgetControl::enabled() const
{
    return m_widget && m_widget->isEnabled();
}

void WidgetControl::setCaption(const QString& text)
{
    if (auto* path = dynamic_cast<PathLabel*>(m_widget.data())) {
        path->setPath(text);
    } else if (auto* label = qobject_cast<QLabel*>(m_widget)) {
        label->setText(text);
        // A label placed by hand grows with its caption.
        if (label->parentWidget() && !label->parentWidget()->layout())
            label->resize(qMax(label->width(), label->sizeHint().width()), label->height());
    } else if (auto* button = qobject_cast<QAbstractButton*>(m_widget))
        button->setText(text);
    else if (auto* panel = dynamic_cast<PathPanel*>(m_widget.data()))
        panel->setPath(text);
    else if (auto* group = qobject_cast<QGroupBox*>(m_widget))
        group->setTitle(text);
}

QString WidgetControl::caption() const
{
    if (auto* path = dynamic_cast<const PathLabel*>(m_widget.data()))
        return path->path();
    if (auto* label = qobject_cast<QLabel*>(m_widget))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(m_widget))
        return button->text();
    if (auto* panel = dynamic_cast<const PathPanel*>(m_widget.data()))
        return panel->path();
    if (auto* group = qobject_cast<QGroupBox*>(m_widget))
        return group->title();
    return QString();
}

QString WidgetCombo::name() const
{
    return m_box ? m_box->objectName() : QString();
}

void WidgetCombo::setVisible(bool on)
{
    if (m_box)
        m_box->setVisible(on);
}

bool WidgetCombo::visible() const
{
    return m_box && !m_box->isHidden();
}

void WidgetCombo::setEnabled(bool on)
{
    if (m_box)
        m_box->setEnabled(on);
}

bool WidgetCombo::enabled() const
{
    return m_box && m_box->isEnabled();
}

void WidgetCombo::setCaption(const QString& text)
{
    if (!m_box)
        return;
    const QSignalBlocker block(m_box);
    const int i = m_box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    m_box->setCurrentIndex(i);
    if (i < 0)
        m_box->setEditText(text);
}

QString WidgetCombo::caption() const
{
    return m_box ? m_box->currentText() : QString();
}

void WidgetCombo::clearItems()
{
    if (!m_box)
        return;
    const QSignalBlocker block(m_box);
    m_box->clear();
    m_box->setEditText(QString());
}

void WidgetCombo::addItem(const QString& text)
{
    addItems(QStringList{text});
}

void WidgetCombo::addItems(const QStringList& texts)
{
    if (!m_box || texts.isEmpty())
        return;
    const QSignalBlocker block(m_box);
    // A combo box picks its first item when it gets one; the option boxes
    // keep the text they showed.
    const bool wasEmpty = m_box->count() == 0;
    const QString text = m_box->currentText();
    m_box->addItems(texts);
    if (wasEmpty) {
        m_box->setCurrentIndex(-1);
        m_box->setEditText(text);
    }
}

int WidgetCombo::itemCount() const
{
    return m_box ? m_box->count() : 0;
}

QString WidgetCombo::itemText(int i) const
{
    return m_box ? m_box->itemText(i) : QString();
}

int WidgetCombo::itemIndex() const
{
    if (!m_box)
        return -1;
    const int i = m_box->currentIndex();
    return i >= 0 && m_box->itemText(i) == m_box->currentText() ? i : -1;
}

QString WidgetList::name() const
{
    return m_list ? m_list->objectName() : QString();
}

void WidgetList::setVisible(bool on)
{
    if (m_list)
        m_list->setVisible(on);
}

bool WidgetList::visible() const
{
    return m_list && !m_list->isHidden();
}

void WidgetList::setEnabled(bool on)
{
    if (m_list)
        m_list->setEnabled(on);
}

bool WidgetList::enabled() const
{
    return m_list && m_list->isEnabled();
}

void WidgetList::clearItems()
{
    if (m_list) {
        const QSignalBlocker block(m_list);
        m_list->clear();
    }
}

void WidgetList::addItem(const QString& text)
{
    if (m_list) {
        const QSignalBlocker block(m_list);
        m_list->addItem(text);
    }
}

int WidgetList::itemCount() const
{
    return m_list ? m_list->count() : 0;
}

QString WidgetList::itemText(int i) const
{
    const QListWidgetItem* item = m_list ? m_list->item(i) : nullptr;
    return item ? item->text() : QString();
}

void WidgetList::setItemIndex(int i)
{
    if (!m_list)
        return;
    const QSignalBlocker block(m_list);
    const bool single = m_list->selectionMode() == QAbstractItemView::SingleSelection;
    m_list->setCurrentRow(i, single ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::NoUpdate);
}

int WidgetList::itemIndex() const
{
    return m_list ? m_list->currentRow() : -1;
}

void WidgetList::setSelected(int i, bool on)
{
    QListWidgetItem* item = m_list ? m_list->item(i) : nullptr;
    if (item) {
        const QSignalBlocker block(m_list);
        item->setSelected(on);
    }
}

bool WidgetList::isSelected(int i) const
{
    const QListWidgetItem* item = m_list ? m_list->item(i) : nullptr;
    return item && item->isSelected();
}

} // namespace padtuner
