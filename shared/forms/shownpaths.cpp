#include "shared/forms/shownpaths.h"

#include "shared/installfolder.h"

#include <QAbstractItemView>
#include <QHash>
#include <QStyledItemDelegate>

namespace korvan {

namespace {

// A view asks for a row's text at every paint and size hint, and working
// out a path's local spelling may look at the disk: each text is worked
// out once and kept, the store emptied when a long listing has filled it.
class ShownPathsDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& value, const QLocale& locale) const override
    {
        const QString text = QStyledItemDelegate::displayText(value, locale);
        if (const auto kept = m_shown.constFind(text); kept != m_shown.cend())
            return *kept;
        if (m_shown.size() >= kMaxKept)
            m_shown.clear();
        const QString shown = shownPathsIn(text);
        m_shown.insert(text, shown);
        return shown;
    }

private:
    static constexpr qsizetype kMaxKept = 4096;
    mutable QHash<QString, QString> m_shown;
};

} // namespace

void showPathsLocal(QAbstractItemView* view)
{
    view->setItemDelegate(new ShownPathsDelegate(view));
}

} // namespace korvan
