#include "PaneTestSupport.h"

#include "WABCalendarCustomTypeController.h"
#include "WABCalendarCustomTypeModel.h"
#include "WABCustomTypeFamilies.h"
#include "WBRKTypeTokens.h"
#include "WCLKTypeImages.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/objectstore/ManagedObject.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/ManagedObjectModel.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"

#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

QString storeIn(const QTemporaryDir &dir)
{
    return dir.filePath(QStringLiteral("CalendarCustomType.coredata"));
}

// Every (label, token) pair of a model, sorted.
QStringList pairsOf(const WABCalendarCustomTypeModel &model)
{
    QStringList pairs;
    for (const platform::ManagedObject *label : model.allLabels())
        pairs.append(label->valueForKey(QStringLiteral("label")).toString() + QLatin1Char('|')
                     + WABCalendarCustomTypeModel::tokenOfLabel(label));
    pairs.sort();
    return pairs;
}

// The 16-point picture an icon shows, in one format for comparison.
QImage customTypePicture(const QIcon &icon)
{
    return icon.pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage customTypeExpected(const QString &name)
{
    return WCLKTypeImages::image(name).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

TEST(CustomTypeStore, ANewStoreHoldsTheDefaultsAndAnswersLabelsSorted)
{
    QTemporaryDir dir;
    WABCalendarCustomTypeModel model(storeIn(dir));
    ASSERT_TRUE(model.isOpen());
    EXPECT_EQ(model.labelsForProperty(kWBRKTypeAllDay), QStringList{QStringLiteral("Expo")});
    EXPECT_EQ(model.allLabels().size(), 5);
    EXPECT_TRUE(model.labelsForProperty(kWBRKTypeFax).isEmpty());

    model.addLabel(QStringLiteral("Expo"), kWBRKTypeAllDay);
    EXPECT_EQ(model.labelsForProperty(kWBRKTypeAllDay).size(), 1);
    model.addLabel(QStringLiteral("expo"), kWBRKTypeAllDay);
    EXPECT_EQ(model.labelsForProperty(kWBRKTypeAllDay).size(), 2);

    for (const char *label : {"cherry", "apple", "Banana"})
        model.addLabel(QLatin1String(label), kWBRKTypeFax);
    EXPECT_EQ(model.labelsForProperty(kWBRKTypeFax),
              (QStringList{QStringLiteral("apple"), QStringLiteral("Banana"), QStringLiteral("cherry")}));

    // Saved: a second opening sees the same, and no defaults are added again.
    const QStringList before = pairsOf(model);
    WABCalendarCustomTypeModel again(storeIn(dir));
    EXPECT_EQ(pairsOf(again), before);
}

// Every add is announced with the store as sender, also one that finds its
// label there already: the five defaults of a new store, then each call.
TEST(CustomTypeStore, EachAddIsAnnouncedWithTheStoreAsSender)
{
    QTemporaryDir dir;
    QObject context;
    QList<const void *> senders;
    platform::NotificationCenter::defaultCenter().addObserver(
        &context, QString::fromLatin1(WABCalendarCustomTypeModel::changedNotification), nullptr,
        [&](const platform::Notification &notification) { senders.append(notification.sender); });

    WABCalendarCustomTypeModel model(storeIn(dir));
    ASSERT_TRUE(model.isOpen());
    EXPECT_EQ(senders, QList<const void *>(5, &model));

    senders.clear();
    model.addLabel(QStringLiteral("Expo"), kWBRKTypeAllDay);
    model.addLabel(QStringLiteral("Quote"), kWBRKTypeFaxEstimate);
    EXPECT_EQ(senders, QList<const void *>(2, &model));
    EXPECT_EQ(model.allLabels().size(), 6);

    // A second opening of the same file adds nothing and says nothing.
    senders.clear();
    WABCalendarCustomTypeModel again(storeIn(dir));
    EXPECT_TRUE(senders.isEmpty());
}

// Each opening sets the store's metadata to the version entry alone: a key
// left there by anything else goes.
TEST(CustomTypeStore, OpeningLeavesOnlyTheVersionInTheMetadata)
{
    QTemporaryDir dir;
    const QString version = QString::fromLatin1(WABCalendarCustomTypeModel::versionKey);
    { WABCalendarCustomTypeModel first(storeIn(dir)); }
    QVariantMap stale = platform::PersistentStoreCoordinator::metadataForPersistentStoreAtPath(storeIn(dir));
    stale.insert(QStringLiteral("com.example.stale"), QStringLiteral("left over"));
    ASSERT_TRUE(platform::PersistentStoreCoordinator::setMetadataForPersistentStoreAtPath(stale, storeIn(dir)));

    WABCalendarCustomTypeModel model(storeIn(dir));
    ASSERT_NE(model.primaryStore(), nullptr);
    ASSERT_NE(model.persistentStoreCoordinator(), nullptr);
    EXPECT_EQ(model.persistentStoreCoordinator()->managedObjectModel(), model.managedObjectModel());
    const QVariantMap open = model.persistentStoreCoordinator()->metadataForPersistentStore(model.primaryStore());
    EXPECT_EQ(open.value(version).toUInt(), 3u);
    EXPECT_FALSE(open.contains(QStringLiteral("com.example.stale")));
    // And so it is on disk, with the labels of the first opening.
    const QVariantMap onDisk = platform::PersistentStoreCoordinator::metadataForPersistentStoreAtPath(storeIn(dir));
    EXPECT_EQ(onDisk.value(version).toUInt(), 3u);
    EXPECT_FALSE(onDisk.contains(QStringLiteral("com.example.stale")));
    EXPECT_EQ(model.allLabels().size(), 5);
}

TEST(CustomTypeStore, AnOlderStoreIsMigratedKeepingItsLabels)
{
    QTemporaryDir dir;
    {
        WABCalendarCustomTypeModel old(storeIn(dir));
        old.deleteLabels(old.allLabels());
        old.addLabel(QStringLiteral("Trade fair"), kWBRKTypeAllDay);
        old.addLabel(QStringLiteral("Quote"), kWBRKTypeFaxEstimate);
    }
    ASSERT_TRUE(platform::PersistentStoreCoordinator::setMetadataForPersistentStoreAtPath(
        {{QString::fromLatin1(WABCalendarCustomTypeModel::versionKey), 2}}, storeIn(dir)));

    WABCalendarCustomTypeModel model(storeIn(dir));
    EXPECT_EQ(pairsOf(model), (QStringList{QStringLiteral("Quote|") + kWBRKTypeFaxEstimate,
                                           QStringLiteral("Trade fair|") + kWBRKTypeAllDay}));
    EXPECT_EQ(platform::PersistentStoreCoordinator::metadataForPersistentStoreAtPath(storeIn(dir))
                  .value(QString::fromLatin1(WABCalendarCustomTypeModel::versionKey))
                  .toUInt(),
              3u);
}

TEST(CustomTypeStore, AnUnreadableOldStoreIsKeptAsideNotDeleted)
{
    QTemporaryDir dir;
    QFile garbage(storeIn(dir));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("not a store at all");
    garbage.close();
    AlertAnswers alerts;

    WABCalendarCustomTypeModel model(storeIn(dir));
    EXPECT_TRUE(model.isOpen());
    EXPECT_EQ(model.allLabels().size(), 5);
    QFile aside(storeIn(dir) + QStringLiteral(".old"));
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), QByteArray("not a store at all"));
}

namespace {

// The lines logged while a test runs.
QStringList &loggedLines()
{
    static QStringList lines;
    return lines;
}

// Drops, behind the store's back, the table that holds the type rows.
void dropTypePropertyTable(const QString &path)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    sqlite3_stmt *statement = nullptr;
    QList<QByteArray> tables;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE '%TypeProperty%'",
                                 -1, &statement, nullptr),
              SQLITE_OK);
    while (sqlite3_step(statement) == SQLITE_ROW)
        tables.append(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    ASSERT_FALSE(tables.isEmpty());
    for (const QByteArray &table : std::as_const(tables))
        ASSERT_EQ(sqlite3_exec(db, "DROP TABLE \"" + table + "\"", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

} // namespace

// A fetch that fails is logged in the name of the operation that asked, and
// the alert shows the store's own error: not a failed save.
TEST(CustomTypeStore, AFailedFetchIsReportedAsItsOwnOperation)
{
    QTemporaryDir dir;
    WABCalendarCustomTypeModel model(storeIn(dir));
    ASSERT_TRUE(model.isOpen());
    ASSERT_NO_FATAL_FAILURE(dropTypePropertyTable(storeIn(dir)));

    struct Case
    {
        const char *operation;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"labelsForProperty:", [&] { EXPECT_TRUE(model.labelsForProperty(kWBRKTypeAllDay).isEmpty()); }},
        {"addLabel:forProperty:", [&] { model.addLabel(QStringLiteral("Trade fair"), kWBRKTypeAllDay); }},
    };
    for (const Case &c : cases) {
        loggedLines().clear();
        platform::setLogSink([](const QString &line) { loggedLines().append(line); });
        AlertAnswers alerts;
        c.run();
        platform::setLogSink(nullptr);
        // The alert is shown from the event loop.
        const bool alerted = QTest::qWaitFor([&] { return !alerts.requests.isEmpty(); });
        const QString prefix = QStringLiteral("WABCalendarCustomTypeModel,%1 error during fetch:").arg(QLatin1String(c.operation));
        EXPECT_TRUE(loggedLines().join(u'|').contains(prefix)) << c.operation << ": " << loggedLines().join(u'|').toStdString();
        ASSERT_TRUE(alerted) << c.operation;
        EXPECT_NE(alerts.requests.first().messageText, QStringLiteral("The custom types could not be saved.")) << c.operation;
        EXPECT_FALSE(alerts.requests.first().messageText.isEmpty()) << c.operation;
    }
}

TEST(CustomTypeFamilies, TokensMapToFamilyAndIconAndBack)
{
    struct Case
    {
        QString token;
        int family;
        int icon;
    };
    const Case cases[] = {{kWBRKTypeAllDay, 7, 2},        {kWBRKTypeFaxEstimate, 4, 2},
                          {kWBRKTypeDocumentParcel, 5, 3}, {kWBRKTypeNoneCurrency, 0, 2},
                          {kWBRKTypeMms, 6, 1},            {QStringLiteral("_<?!Unknown!?>_"), 0, -1}};
    for (const Case &c : cases) {
        EXPECT_EQ(WABCustomTypeFamilies::familyOfToken(c.token), c.family) << c.token.toStdString();
        EXPECT_EQ(WABCustomTypeFamilies::iconOfToken(c.token), c.icon) << c.token.toStdString();
        if (c.icon >= 0) {
            EXPECT_EQ(WABCustomTypeFamilies::token(c.family, c.icon), c.token);
        }
    }
    // Families outside 1..7 are the untyped icons.
    EXPECT_EQ(WABCustomTypeFamilies::token(9, 1), kWBRKTypeNoneFlag);
}

class CustomTypePane : public ::testing::Test
{
protected:
    void SetUp() override
    {
        model = std::make_unique<WABCalendarCustomTypeModel>(storeIn(dir));
        pane = std::make_unique<WABCalendarCustomTypeController>(model.get());
        pane->setupPreferences();
    }
    int rowOf(const QString &label) const
    {
        for (int row = 0; row < pane->labelsTableView()->rowCount(); ++row) {
            if (pane->labelsTableView()->item(row, 0)->text() == label)
                return row;
        }
        return -1;
    }

    QTemporaryDir dir;
    std::unique_ptr<WABCalendarCustomTypeModel> model;
    std::unique_ptr<WABCalendarCustomTypeController> pane;
};

TEST_F(CustomTypePane, TheNameOfAnyExistingTypeKeepsOKDisabled)
{
    pane->addLabelActivated(nullptr);
    pane->propertyPopUpButton()->setCurrentIndex(4);
    pane->familyActivated();
    pane->labelTextField()->setText(QStringLiteral("Expo")); // a custom type of the all-day type
    EXPECT_FALSE(pane->okButton()->isEnabled());
    pane->labelTextField()->setText(QStringLiteral("Expo 2"));
    EXPECT_TRUE(pane->okButton()->isEnabled());
    pane->labelTextField()->clear();
    EXPECT_FALSE(pane->okButton()->isEnabled());
}

TEST_F(CustomTypePane, EditingExpoShowsItsTypeAndReplacesIt)
{
    const int row = rowOf(QStringLiteral("Expo"));
    ASSERT_GE(row, 0);
    pane->labelsTableView()->selectRow(row);
    pane->editLabelActivated(nullptr);
    EXPECT_TRUE(pane->isEditing());
    EXPECT_EQ(pane->propertyPopUpButton()->currentIndex(), 7);
    EXPECT_EQ(pane->propertyImagePopUpButton()->currentIndex(), 2);
    EXPECT_EQ(pane->imageLabelTextField()->text(), QStringLiteral("\u201CAll-day Icon\u201D"));
    EXPECT_EQ(pane->labelTextField()->text(), QStringLiteral("Expo"));

    pane->labelTextField()->setText(QStringLiteral("Trade Fair"));
    pane->validateLabelPanelActivated();
    EXPECT_EQ(model->labelsForProperty(kWBRKTypeAllDay), QStringList{QStringLiteral("Trade Fair")});
    EXPECT_EQ(rowOf(QStringLiteral("Expo")), -1);
    EXPECT_FALSE(pane->isPanelVisible());
}

// With several rows selected, Edit... and its OK work on the one lowest in the
// table, also when it was picked before the others.
TEST_F(CustomTypePane, EditingSeveralSelectedWorksOnTheLowestRow)
{
    const int top = rowOf(QStringLiteral("Co-workers conference"));
    const int low = rowOf(QStringLiteral("New Idea"));
    ASSERT_GE(top, 0);
    ASSERT_GT(low, top);
    QItemSelectionModel *selection = pane->labelsTableView()->selectionModel();
    const auto pick = [&](int row) {
        selection->select(pane->labelsTableView()->model()->index(row, 0),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    };
    pick(low);
    pick(top);

    pane->editLabelActivated(nullptr);
    EXPECT_EQ(pane->labelTextField()->text(), QStringLiteral("New Idea"));
    EXPECT_EQ(pane->propertyImagePopUpButton()->currentIndex(),
              WABCustomTypeFamilies::iconOfToken(kWBRKTypeNoneFour));

    pane->labelTextField()->setText(QStringLiteral("Fresh Idea"));
    pane->validateLabelPanelActivated();
    EXPECT_EQ(rowOf(QStringLiteral("New Idea")), -1);
    EXPECT_GE(rowOf(QStringLiteral("Fresh Idea")), 0);
    EXPECT_GE(rowOf(QStringLiteral("Co-workers conference")), 0);
    EXPECT_TRUE(model->labelsForProperty(kWBRKTypeNoneFour).contains(QStringLiteral("Fresh Idea")));
}

TEST_F(CustomTypePane, OKPostsTheNewTypeThenASecondNotificationWithoutIt)
{
    NotificationLog added(QString::fromLatin1(WABCalendarCustomTypeController::addedNotification));
    pane->addLabelActivated(nullptr);
    pane->propertyPopUpButton()->setCurrentIndex(4);
    pane->familyActivated();
    pane->propertyImagePopUpButton()->setCurrentIndex(2);
    pane->customIconActivated();
    EXPECT_EQ(pane->imageLabelTextField()->text(), QStringLiteral("\u201CFax Estimate Icon\u201D"));
    pane->labelTextField()->setText(QStringLiteral("Quote"));
    pane->validateLabelPanelActivated();

    ASSERT_EQ(added.received.size(), 2);
    EXPECT_EQ(added.received.at(0).userInfo.value(QStringLiteral("customtype")).toString(),
              kWBRKTypeFaxEstimate + QStringLiteral("Quote"));
    EXPECT_TRUE(added.received.at(1).userInfo.isEmpty());

    // A cancelled sheet posts once, without a type.
    pane->addLabelActivated(nullptr);
    pane->cancelLabelPanelActivated();
    ASSERT_EQ(added.received.size(), 3);
    EXPECT_TRUE(added.received.at(2).userInfo.isEmpty());
}

TEST_F(CustomTypePane, ResetBringsBackExactlyTheDefaultsOnlyWhenConfirmed)
{
    model->deleteLabels(model->allLabels());
    model->save();
    {
        AlertAnswers cancel(1);
        pane->defaultsActivated(nullptr);
        EXPECT_TRUE(model->allLabels().isEmpty());
        ASSERT_EQ(cancel.requests.size(), 1);
        EXPECT_EQ(cancel.requests.at(0).messageText,
                  QStringLiteral("Are you sure you want to reset your custom types with default values?"));
    }
    AlertAnswers ok(0);
    pane->defaultsActivated(nullptr);
    EXPECT_EQ(model->allLabels().size(), 5);
    EXPECT_EQ(pane->labelsTableView()->rowCount(), 5);
}

// The preferences window's save writes the pane's pending deletions, and
// only when there are some.
TEST_F(CustomTypePane, SavingThePreferencesWritesPendingChanges)
{
    EXPECT_FALSE(model->hasUnsavedChanges());
    pane->savePreferences();
    model->deleteLabels(model->allLabels());
    EXPECT_TRUE(model->hasUnsavedChanges());
    pane->savePreferences();
    EXPECT_FALSE(model->hasUnsavedChanges());
    const WABCalendarCustomTypeModel reopened(storeIn(dir));
    EXPECT_TRUE(reopened.allLabels().isEmpty());
}

// Each icon of the sheet and each row of the table shows its own built-in
// type's picture, so the variants of a family can be told apart.
TEST_F(CustomTypePane, PicturesAreThoseOfEachBuiltInType)
{
    pane->addLabelActivated(nullptr);
    for (int family = 0; family < WABCustomTypeFamilies::familyCount; ++family) {
        pane->propertyPopUpButton()->setCurrentIndex(family);
        pane->familyActivated();
        const QList<WABCustomTypeFamilies::Icon> icons = WABCustomTypeFamilies::icons(family);
        ASSERT_EQ(pane->propertyImagePopUpButton()->count(), icons.size());
        for (int i = 0; i < icons.size(); ++i) {
            EXPECT_EQ(customTypePicture(pane->propertyImagePopUpButton()->itemIcon(i)),
                      customTypeExpected(icons.at(i).imageName))
                << qPrintable(icons.at(i).imageName);
        }
    }
    pane->cancelLabelPanelActivated();

    const struct {
        const char *label;
        const char *picture;
    } rows[] = {{"Expo", "TypeAllDay"},
                {"Co-workers conference", "TypePhoneCallConference"},
                {"Follow Up", "TypeNoneFlag"},
                {"New Idea", "TypeNoneFour"}};
    for (const auto &row : rows) {
        const int index = rowOf(QLatin1String(row.label));
        ASSERT_GE(index, 0) << row.label;
        EXPECT_EQ(customTypePicture(pane->labelsTableView()->item(index, 1)->icon()),
                  customTypeExpected(QLatin1String(row.picture)))
            << row.label;
    }
}

// The editors open the sheet on their own windows, which go when they
// close: the sheet stays the pane's, closed with it or not.
TEST_F(CustomTypePane, TheSheetOutlivesTheWindowsItWasShownOn)
{
    for (const bool closedFirst : {true, false}) {
        SCOPED_TRACE(closedFirst ? "sheet closed before its window" : "window gone with its sheet shown");
        {
            QWidget window;
            auto *popUp = new QPushButton(&window);
            window.show();
            pane->addLabelActivated(popUp);
            ASSERT_TRUE(pane->isPanelVisible());
            if (closedFirst)
                pane->cancelLabelPanelActivated();
        }
        const QString name = closedFirst ? QStringLiteral("Visit") : QStringLiteral("Call back");
        pane->addLabelActivated(nullptr);
        ASSERT_NE(pane->addLabelPanel(), nullptr);
        EXPECT_TRUE(pane->isPanelVisible());
        pane->labelTextField()->setText(name);
        EXPECT_TRUE(pane->okButton()->isEnabled());
        pane->validateLabelPanelActivated();
        EXPECT_TRUE(model->labelsForProperty(kWBRKTypeNoneStar).contains(name));
        EXPECT_FALSE(pane->isPanelVisible());
    }
}
