#pragma once
// A chip chosen in the programmer's chip selection window as a user
// chooses one: "Select   IC", the IC Item tab, then a click on the series
// row and one on the chip row. (The forms' half of the shell fixtures: the
// headless tests include only shelltestsupport.h.)
#include "../shelltestsupport.h"

#include "rigdesk/shell/forms/listbox.h"
#include "rigdesk/shell/forms/rigdeskapp.h"
#include "rigdesk/shell/forms/tpicselecttop.h"
#include "rigdesk/shell/forms/tpkvice.h"

#include <QAction>
#include <QListWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace rigtest {

// A click on a row of a list, scrolled into view first.
inline void clickRow(QListWidget* list, int row)
{
    QListWidgetItem* item = list->item(row);
    QVERIFY2(item, qPrintable(QStringLiteral("no row %1 in %2").arg(row).arg(list->objectName())));
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

// The chip at row chip of the series at row group.
inline void chooseChipAt(rigdesk::RigdeskApp& app, int group, int chip)
{
    app.pkvice->item(QStringLiteral("subselectic"))->trigger();
    rigdesk::Tpicselecttop* w = app.picselecttop.get();
    QVERIFY(w->isVisible());
    QTabBar* tabs = w->pageicselect->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(w->pageicselect->indexOf(w->icitemsheet)).center());
    clickRow(w->serieslistbox, group);
    QCOMPARE(w->pageicselect->currentWidget(), w->icitemsheet);
    clickRow(w->bodylistbox, chip);
}

// The chip of the name and chip type, found in the installed trees.
inline void chooseChip(rigdesk::RigdeskApp& app, const korvan::test::TestInstall& install, const QString& name,
    int type)
{
    const auto place = placeOf(install, name, type);
    QVERIFY2(place.first >= 0, qPrintable(name + QStringLiteral(" is not installed")));
    chooseChipAt(app, place.first, place.second);
}

} // namespace rigtest
