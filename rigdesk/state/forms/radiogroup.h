#pragma once
// A captioned group of radio buttons, one column, with an item index: the
// programmer's radio groups. Setting the index from code raises no click;
// a user's click on an item runs the group's click handler with its row
// (each item is the door of a choice command of its own).
#include "shared/forms/commanddoors.h"

#include <QAction>
#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QStringList>
#include <QVBoxLayout>

#include <functional>

namespace rigdesk {

class RadioGroup : public QGroupBox {
public:
    explicit RadioGroup(const QString& caption, QWidget* parent = nullptr)
        : QGroupBox(caption, parent), m_group(new QButtonGroup(this)), m_layout(new QVBoxLayout(this))
    {
        m_layout->setContentsMargins(4, 2, 4, 2);
        m_layout->setSpacing(0);
        m_group->setExclusive(true);
    }

    QButtonGroup* buttons() const { return m_group; }
    // What a user's click on item row runs.
    void setClick(std::function<void(int row)> click) { m_click = std::move(click); }
    QStringList items() const
    {
        QStringList out;
        for (QAbstractButton* b : m_group->buttons())
            out.append(b->text());
        return out;
    }
    void setItems(const QStringList& items)
    {
        const QList<QAbstractButton*> old = m_group->buttons();
        for (QAbstractButton* b : old) {
            m_group->removeButton(b);
            delete b;
        }
        for (int i = 0; i < items.size(); ++i) {
            auto* b = new QRadioButton(items.at(i), this);
            b->setObjectName(objectName() + QStringLiteral("_item%1").arg(i));
            b->setFont(font());
            m_group->addButton(b, i);
            m_layout->addWidget(b);
            korvan::commands::onRun(korvan::commands::addButtonCommand(b), this, [this, i] {
                if (m_click)
                    m_click(i);
            });
        }
    }
    int itemIndex() const { return m_group->checkedId(); }
    void setItemIndex(int row)
    {
        if (QAbstractButton* b = m_group->button(row)) {
            b->setChecked(true);
            return;
        }
        if (QAbstractButton* checked = m_group->checkedButton()) {
            m_group->setExclusive(false);
            checked->setChecked(false);
            m_group->setExclusive(true);
        }
    }
    QRadioButton* item(int row) const { return qobject_cast<QRadioButton*>(m_group->button(row)); }

private:
    QButtonGroup* m_group;
    QVBoxLayout* m_layout;
    std::function<void(int row)> m_click;
};

} // namespace rigdesk
