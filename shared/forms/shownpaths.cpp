#include "shared/forms/shownpaths.h"

#include "shared/installfolder.h"

#include <QAbstractItemView>
#include <QStyledItemDelegate>

namespace korvan {

namespace {

class ShownPathsDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& value, const QLocale& locale) const override
    {
        return shownPathsIn(QStyledItemDelegate::displayText(value, locale));
    }
};

} // namespace

void showPathsLocal(QAbstractItemView* view)
{
    view->setItemDelegate(new ShownPathsDelegate(view));
}

} // namespace korvan
