#include "shared/forms/controltext.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QToolButton>

namespace korvan::fit {

namespace {
QStyleOptionButton buttonOption(const QAbstractButton* b)
{
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    if (const auto* p = qobject_cast<const QPushButton*>(b)) {
        if (p->autoDefault())
            opt.features |= QStyleOptionButton::AutoDefaultButton;
        if (p->isDefault())
            opt.features |= QStyleOptionButton::DefaultButton;
        if (p->isFlat())
            opt.features |= QStyleOptionButton::Flat;
    }
    return opt;
}
} // namespace

// A control that shows a text of its own, which must show whole wherever the
// program put it.
bool showsText(const QWidget* w)
{
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w)
        || qobject_cast<const QGroupBox*>(w) || qobject_cast<const QComboBox*>(w);
}

// The viewport of a scrolling view: what it holds is scrolled, not cut.
bool isViewport(const QWidget* w)
{
    return w->objectName() == QLatin1String("qt_scrollarea_viewport");
}

QSize buttonText(const QAbstractButton* b)
{
    QSize text = b->fontMetrics().size(Qt::TextShowMnemonic, b->text());
    if (!b->icon().isNull())
        text.rwidth() += b->iconSize().width() + 4;
    return text;
}

// Where a push button, check box or radio button draws its text.
QRect buttonTextRect(const QAbstractButton* b)
{
    const QStyleOptionButton opt = buttonOption(b);
    QStyle::SubElement element = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(b))
        element = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton*>(b))
        element = QStyle::SE_RadioButtonContents;
    return b->style()->subElementRect(element, &opt, b);
}

bool showsButtonText(const QAbstractButton* b)
{
    if (b->text().isEmpty())
        return false;
    if (const auto* t = qobject_cast<const QToolButton*>(b))
        return t->toolButtonStyle() != Qt::ToolButtonIconOnly || t->icon().isNull();
    return qobject_cast<const QPushButton*>(b) || qobject_cast<const QCheckBox*>(b)
        || qobject_cast<const QRadioButton*>(b);
}

QRect groupTitleRect(const QGroupBox* g)
{
    QStyleOptionGroupBox opt;
    opt.initFrom(g);
    opt.text = g->title();
    opt.lineWidth = 1;
    opt.midLineWidth = 0;
    opt.textAlignment = g->alignment();
    opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (g->isCheckable())
        opt.subControls |= QStyle::SC_GroupBoxCheckBox;
    if (g->isFlat())
        opt.features |= QStyleOptionFrame::Flat;
    return g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
}

// Where a combo box shows its value.
QRect comboField(const QComboBox* c)
{
    QStyleOptionComboBox opt;
    opt.initFrom(c);
    opt.editable = c->isEditable();
    opt.frame = c->hasFrame();
    opt.currentText = c->currentText();
    opt.subControls = QStyle::SC_All;
    return c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
}

// Where a control at rect shows its text: a label only the room its text
// takes (a label larger than its text may reach past its parent unseen), any
// other control all of it.
QRect textBox(const QWidget* w, const QRect& rect)
{
    const auto* l = qobject_cast<const QLabel*>(w);
    if (!l || l->wordWrap() || l->text().isEmpty())
        return rect;
    return QStyle::alignedRect(l->layoutDirection(), QStyle::visualAlignment(l->layoutDirection(), l->alignment()),
        l->sizeHint().boundedTo(rect.size()), rect);
}

QRect availableFor(const QWidget* w)
{
    QScreen* screen = QGuiApplication::screenAt(w->geometry().center());
    if (!screen)
        screen = w->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace korvan::fit
