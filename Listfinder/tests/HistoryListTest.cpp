// The history list: row texts, selection rules, removing searches, the
// progress bar of a running search inside its row, and the flag icons.

#include "ControllerTestSupport.h"

#include "PJHistoryManagedObject.h"
#include "WABPJArtwork.h"
#include "WABPJGroupController.h"
#include "WABPJHistoryRows.h"
#include "WTKImageTextCellDelegate.h"
#include "WABPJResultArea.h"

#include "WCKGlobals.h"
#include "WCKRemotePerson.h"

#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/testmain/GalleryHelper.h"

#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

namespace {

WCKPersonPtr person(const QString &last)
{
    return WCKRemotePerson::personFromDictionary({{kWCKLastNameProperty, last}});
}

class HistoryListTest : public ControllerFixture
{
protected:
    PJHistoryManagedObject *search(qint64 type, const QString &name, qint64 status, qint64 results,
                                   const QString &country = QStringLiteral("us"))
    {
        PJHistoryManagedObject *e = store->insertSearch();
        e->setSearchtype(type);
        e->setText(type == 0 ? QStringLiteral("lastname") : QStringLiteral("business"), name);
        e->setText(QStringLiteral("country"), country);
        e->setSearchdate(QDateTime(QDate(2026, 12, 1), QTime(9, 30)));
        e->setStatus(status);
        e->setNumberresults(results);
        return e;
    }
    WABPJGroupController *list() { return controller->historyList(); }
};

TEST_F(HistoryListTest, RowTexts)
{
    PJHistoryManagedObject *running = search(0, QStringLiteral("Lee"), 1, 0);
    PJHistoryManagedObject *inMemory = search(0, QStringLiteral("Kim"), 0, 12);
    QList<WCKPersonPtr> twelve;
    for (int i = 0; i < 12; ++i)
        twelve.append(person(QStringLiteral("P%1").arg(i)));
    inMemory->setContacts(twelve);
    PJHistoryManagedObject *afterRestart = search(1, QStringLiteral("Acme"), 0, 12);

    const WABPJHistoryRows::Row runningRow = WABPJHistoryRows::rowFor(2, running);
    EXPECT_EQ(runningRow.title, QStringLiteral("Searching...  Lee"));
    EXPECT_FALSE(runningRow.closeButton);
    EXPECT_TRUE(runningRow.figure.isEmpty());

    const WABPJHistoryRows::Row memoryRow = WABPJHistoryRows::rowFor(3, inMemory);
    EXPECT_EQ(memoryRow.title, QStringLiteral("Search of  Kim"));
    EXPECT_EQ(memoryRow.figure, QStringLiteral("12"));
    EXPECT_TRUE(memoryRow.closeButton);
    EXPECT_FALSE(memoryRow.subtitle.contains(QStringLiteral("found")));

    const WABPJHistoryRows::Row restartRow = WABPJHistoryRows::rowFor(4, afterRestart);
    EXPECT_TRUE(restartRow.figure.isEmpty());
    EXPECT_TRUE(restartRow.subtitle.endsWith(QStringLiteral(" - 12 contact(s) found(s)")));

    EXPECT_TRUE(WABPJHistoryRows::rowFor(1, nullptr).line);
    EXPECT_EQ(WABPJHistoryRows::rowHeight(0), 24);
    EXPECT_EQ(WABPJHistoryRows::rowHeight(1), 17);
    EXPECT_EQ(WABPJHistoryRows::rowHeight(5), 36);
}

TEST_F(HistoryListTest, SelectionDrivesTheButtonsAndTheDisplayArea)
{
    PJHistoryManagedObject *done = search(0, QStringLiteral("Kim"), 0, 2);
    PJHistoryManagedObject *running = search(1, QStringLiteral("Acme"), 1, 0);
    list()->updateGroupTableView();
    QListView *view = list()->groupTableView();
    EXPECT_FALSE(view->model()->flags(view->model()->index(1, 0)) & Qt::ItemIsSelectable);

    list()->selectRow(0);
    EXPECT_EQ(controller->pjTabView()->currentIndex(), 0);
    EXPECT_FALSE(list()->refreshButton()->isEnabled());
    EXPECT_FALSE(list()->removeButton()->isEnabled());
    EXPECT_FALSE(controller->isSearchable());

    list()->selectEntry(done);
    EXPECT_EQ(controller->pjTabView()->currentWidget(), controller->resultArea());
    EXPECT_TRUE(list()->refreshButton()->isEnabled());
    EXPECT_TRUE(list()->removeButton()->isEnabled());
    EXPECT_TRUE(controller->isSearchable());

    list()->selectEntry(running);
    EXPECT_FALSE(list()->refreshButton()->isEnabled());
    EXPECT_FALSE(list()->removeButton()->isEnabled());
}

TEST_F(HistoryListTest, RemovingTwoSearchesDeletesSavesAndLowersTheCount)
{
    PJHistoryManagedObject *a = search(0, QStringLiteral("A"), 0, 0);
    PJHistoryManagedObject *b = search(0, QStringLiteral("B"), 0, 0);
    search(0, QStringLiteral("C"), 0, 0);
    store->save();
    controller->updateNodeNumber();
    EXPECT_EQ(controller->pluginNode()->mutableDataMap()->value(QStringLiteral("Number")).toString(), QStringLiteral("3"));
    list()->updateGroupTableView();
    QListView *view = list()->groupTableView();
    view->selectionModel()->clearSelection();
    for (PJHistoryManagedObject *e : {a, b})
        view->selectionModel()->select(list()->model()->index(list()->model()->rowOf(e)), QItemSelectionModel::Select);
    list()->removeButtonActivated();
    EXPECT_EQ(controller->pluginNode()->mutableDataMap()->value(QStringLiteral("Number")).toString(), QStringLiteral("1"));
    WABPJHistoryModel reopened(dir.filePath(QStringLiteral("PJHistory.coredata")));
    ASSERT_EQ(reopened.arrangedEntries().size(), 3);
    EXPECT_EQ(reopened.arrangedEntries().last()->lastname(), QStringLiteral("C"));
}

TEST_F(HistoryListTest, IconCarriesTheFlagOverItsLowerRight)
{
    const QImage plain = WABPJArtwork::historyIcon(0, QString());
    const QImage flagged = WABPJArtwork::historyIcon(0, QStringLiteral("us"));
    const QImage flag = WABPJArtwork::flagImage(QStringLiteral("us"), 16);
    ASSERT_EQ(flagged.size(), QSize(24, 24));
    // Flag drawn at x 8, 2 points below the icon's bottom edge: its pixel
    // (4, 4) lands at (12, 14) of the icon.
    EXPECT_EQ(WABPJArtwork::flagRectOnIcon(), QRect(8, 10, 16, 16));
    EXPECT_EQ(flagged.pixelColor(12, 14), flag.pixelColor(4, 4));
    // Above the flag the book shows unchanged.
    EXPECT_EQ(flagged.pixelColor(16, 4), plain.scaled(24, 24, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).pixelColor(16, 4));
    EXPECT_NE(WABPJArtwork::flagImage(QStringLiteral("fr")), WABPJArtwork::flagImage(QStringLiteral("de")));
    EXPECT_EQ(plain.size(), QSize(32, 32));
    saveGalleryImage(QStringLiteral("Listfinder_icon_us"), flagged.scaled(96, 96));
}

TEST_F(HistoryListTest, RunningSearchShowsItsProgressBarInsideItsRow)
{
    PJHistoryManagedObject *done = search(0, QStringLiteral("Kim"), 0, 12);
    QList<WCKPersonPtr> twelve;
    for (int i = 0; i < 12; ++i)
        twelve.append(person(QStringLiteral("P%1").arg(i)));
    done->setContacts(twelve);
    search(1, QStringLiteral("Bakery"), 0, 40, QStringLiteral("fr"));
    PJHistoryManagedObject *running = search(1, QStringLiteral("Acme"), 0, 0, QStringLiteral("de"));
    // A run under way: its bar is determinate and half done.
    running->setStatus(PJHistoryManagedObject::Searching);
    QProgressBar *bar = controller->makeProgressIndicator(running->uniqueId());
    bar->show();
    controller->updateSearchingForObjectTotal(running, 40);
    controller->updateSearchingForObjectProcessed(running, 20);
    EXPECT_EQ(bar->maximum(), 40);
    EXPECT_EQ(bar->value(), 20);

    QWidget *view = list()->groupView();
    view->resize(240, 260);
    list()->selectEntry(done);
    list()->updateGroupTableView();
    QListView *listView = list()->groupTableView();
    const int row = list()->model()->rowOf(running);
    QRect rowRect = listView->visualRect(list()->model()->index(row));
    rowRect.setWidth(listView->viewport()->width());
    EXPECT_EQ(bar->parentWidget(), listView->viewport());
    EXPECT_EQ(bar->geometry(), WABPJHistoryRows::progressBarRect(rowRect));
    EXPECT_EQ(WABPJHistoryRows::progressBarRect(QRect(0, 100, 200, 36)), QRect(30, 120, 158, 10));
    EXPECT_TRUE(rowRect.contains(bar->geometry()));

    const QImage image = view->grab().toImage();
    saveGalleryImage(QStringLiteral("Listfinder_history"), image);
    // The bar's filled half differs from the row's own background; its far end does not fill.
    const QPoint origin = listView->viewport()->mapTo(view, QPoint(0, 0));
    const QRect barRect = bar->geometry().translated(origin);
    const QRect runningRect = rowRect.translated(origin);
    const QColor rowBackground = image.pixelColor(runningRect.right() - 3, runningRect.bottom() - 2);
    const QColor filled = image.pixelColor(barRect.left() + barRect.width() / 4, barRect.center().y());
    EXPECT_NE(filled, rowBackground);
    EXPECT_NE(filled, image.pixelColor(barRect.right() - 3, barRect.center().y()));
    // The finished search's row is selected: drawn in the cell's selection
    // pattern, unlike the unselected row below it.
    const auto rowPixel = [&](PJHistoryManagedObject *entry) {
        const QRect r = listView->visualRect(list()->model()->index(list()->model()->rowOf(entry))).translated(origin);
        return image.pixelColor(r.left() + 40, r.bottom() - 1);
    };
    EXPECT_NE(rowPixel(done), rowPixel(list()->model()->entryAt(list()->model()->rowOf(done) + 1)));
    // Rows lie one point apart, over the list's own background.
    const QRect doneRect = listView->visualRect(list()->model()->index(list()->model()->rowOf(done))).translated(origin);
    EXPECT_EQ(doneRect.height(), 36 + 1);
    EXPECT_EQ(image.pixelColor(doneRect.left() + 40, doneRect.bottom()),
              listView->palette().color(QPalette::Base));
    // The separator row is one line across, not a filled band.
    const QRect separator = listView->visualRect(list()->model()->index(1)).translated(origin);
    EXPECT_EQ(image.pixelColor(separator.left() + 40, separator.top() + 1),
              image.pixelColor(separator.left() + 40, separator.bottom() - 1));
}

// A run as the engine reports it: the announced total selects the search
// and makes its bar determinate; each page advances the bar and shows the
// results so far with the reload button off; a full bar turns busy again
// until the stop report hides it, saves the store and frees the buttons.
TEST_F(HistoryListTest, EngineReportsSelectTheSearchFillItsBarAndShowTheResultsSoFar)
{
    PJHistoryManagedObject *running = search(0, QStringLiteral("Lee"), PJHistoryManagedObject::Searching, 0);
    store->save();
    list()->groupView();
    ASSERT_EQ(list()->selectedEntry(), list()->model()->entryAt(0));
    QProgressBar *bar = controller->makeProgressIndicator(running->uniqueId());
    bar->show();
    QPushButton *reload = controller->resultArea()->reloadButton();

    controller->updateSearchingForObjectTotal(running, 3);
    EXPECT_EQ(list()->selectedEntry(), running);
    EXPECT_EQ(controller->shownEntry(), running);
    EXPECT_EQ(running->numberresults(), 3);
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 3);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_FALSE(list()->refreshButton()->isEnabled());

    running->setContacts({person(QStringLiteral("A")), person(QStringLiteral("B"))});
    controller->updateSearchingForObjectProcessed(running, 2);
    EXPECT_EQ(bar->maximum(), 3);
    EXPECT_EQ(bar->value(), 2);
    EXPECT_EQ(controller->displayedContacts().size(), 2);
    EXPECT_FALSE(reload->isEnabled());

    running->setContacts({person(QStringLiteral("A")), person(QStringLiteral("B")), person(QStringLiteral("C"))});
    controller->updateSearchingForObjectProcessed(running, 1);
    EXPECT_EQ(bar->maximum(), 0) << "a full bar turns busy until the run stops";
    EXPECT_EQ(controller->displayedContacts().size(), 3);

    running->setStatus(PJHistoryManagedObject::Finished);
    controller->stopSearchingForObject(running);
    EXPECT_TRUE(bar->isHidden());
    EXPECT_TRUE(reload->isEnabled());
    EXPECT_TRUE(controller->canSearch());
    EXPECT_TRUE(list()->refreshButton()->isEnabled());
    EXPECT_TRUE(list()->removeButton()->isEnabled());
    EXPECT_FALSE(store->managedObjectContext()->hasChanges());
    EXPECT_EQ(controller->displayedContacts().size(), 3);
}

} // namespace

namespace {

// The close button at the right of a finished search's row (the cell's
// right action button): white on the selected row, grey elsewhere; a click
// on it removes that search only, a click beside it removes nothing.
TEST_F(HistoryListTest, TheCloseButtonOfARowRemovesItsSearch)
{
    PJHistoryManagedObject *kept = search(0, QStringLiteral("Kept"), 0, 0);
    PJHistoryManagedObject *closed = search(0, QStringLiteral("Closed"), 0, 0);
    store->save();
    QWidget *view = list()->groupView();
    view->resize(240, 260);
    view->show();
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view));
    list()->groupTableView()->setFocus();
    list()->selectEntry(kept);
    list()->updateGroupTableView();
    QListView *listView = list()->groupTableView();
    const auto closeRect = [&](PJHistoryManagedObject *entry) {
        QRect row = listView->visualRect(list()->model()->index(list()->model()->rowOf(entry)));
        row.setWidth(listView->viewport()->width());
        // The cell's right action button, as a finished search's row shows it.
        auto *cells = qobject_cast<WTKImageTextCellDelegate *>(listView->itemDelegate());
        cells->cell().setShowActionCell(true);
        return cells->cell().accessoryFrames(QRectF(row)).rightButton.toRect();
    };

    const QImage image = listView->viewport()->grab().toImage();
    // Left of the cross, inside the round button.
    const auto buttonFill = [&](PJHistoryManagedObject *entry) {
        const QRect r = closeRect(entry);
        return image.pixelColor(r.left() + 2, r.center().y());
    };
    EXPECT_EQ(buttonFill(kept), QColor(Qt::white));
    EXPECT_EQ(buttonFill(closed), QColor(150, 150, 150));

    // A click on the row away from its button only selects it.
    QTest::mouseClick(listView->viewport(), Qt::LeftButton, {}, closeRect(closed).center() - QPoint(60, 0));
    EXPECT_EQ(list()->model()->rowOf(closed), 3);
    EXPECT_EQ(list()->selectedEntry(), closed);

    QTest::mouseClick(listView->viewport(), Qt::LeftButton, {}, closeRect(closed).center());
    EXPECT_EQ(list()->model()->rowOf(closed), -1);
    EXPECT_EQ(list()->model()->rowOf(kept), 2);
    WABPJHistoryModel reopened(dir.filePath(QStringLiteral("PJHistory.coredata")));
    ASSERT_EQ(reopened.arrangedEntries().size(), 3);
    EXPECT_EQ(reopened.arrangedEntries().last()->lastname(), QStringLiteral("Kept"));
}

} // namespace
