#include "shared/forms/menuhighlight.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyleOption>

namespace korvan {

namespace {

// The application's style, but a menu-bar item that is current (the
// keyboard's or the mouse's) is drawn as the style draws the item of an
// open menu.
class MenuHighlightStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
        const QWidget* widget) const override
    {
        if (element == CE_MenuBarItem) {
            if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
                item && (item->state & State_Selected) && !(item->state & State_Sunken)) {
                QStyleOptionMenuItem current(*item);
                current.state |= State_Sunken;
                QProxyStyle::drawControl(element, &current, painter, widget);
                return;
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

} // namespace

void installMenuHighlight()
{
    if (!qApp || dynamic_cast<MenuHighlightStyle*>(QApplication::style()))
        return;
    QApplication::setStyle(new MenuHighlightStyle(QApplication::style()->name()));
}

} // namespace korvan
