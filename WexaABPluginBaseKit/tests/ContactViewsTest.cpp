#include "WABCategoryPanelController.h"
#include "WABContactCategoryRecord.h"
#include "WABContactTableView.h"
#include "WABGroupOutlineView.h"
#include "WABInfoPurpleView.h"
#include "WABMessageView.h"
#include "WTKOutlineViewDelegate.h"
#include "WTKTableViewDelegate.h"
#include "CachedPerson.h"

#include "platform/testmain/GalleryHelper.h"
#include "platform/ui/ResponderChain.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

class PanelRecord : public WABCategoryPanelRecord
{
public:
    qint16 categoryType() const override { return 1; }
    QSet<QString> categoryIds() const override { return {QStringLiteral("A")}; }
    QString primaryCategoryId() const override { return QStringLiteral("A"); }
    void setPrimaryCategoryId(const QString &) override {}
    void addCategoriesIds(const QSet<QString> &) override {}
    void removeCategoriesIds(const QSet<QString> &) override {}
};

// A delegate or data source that may answer the panel's questions and
// takes the contact commands.
class Answerer : public QObject, public WTKTableViewDelegate, public WABCategoryPanelResponderDelegate
{
    Q_OBJECT

public:
    std::optional<bool> compatible;
    QStringList received;

    std::optional<bool> responderIsCompatibleWithCategoryPanel(QObject *) override { return compatible; }
    QList<WABCategoryPanelRecordPtr> categoryPanelRecordsForResponder(QObject *) override
    {
        return {std::make_shared<PanelRecord>()};
    }

public Q_SLOTS:
    void export_(QObject *) { received << QStringLiteral("export:"); }
    void dial(QObject *sender) { received << QStringLiteral("dial:") + sender->objectName(); }
};

TEST(ContactTableView, CompatibilityFromTheDelegateThenTheDataSourceElseYes)
{
    struct Case
    {
        std::optional<bool> delegateAnswer;
        std::optional<bool> dataSourceAnswer;
        bool expected;
    } cases[] = {
        {std::nullopt, std::nullopt, true},
        {std::nullopt, false, false},
        {true, false, true},
        {false, true, false},
    };
    for (const Case &c : cases) {
        Answerer delegate;
        Answerer dataSource;
        delegate.compatible = c.delegateAnswer;
        dataSource.compatible = c.dataSourceAnswer;
        WABContactTableView table;
        table.setDelegate(&delegate);
        table.setDataSource(&dataSource);
        EXPECT_EQ(table.isCompatibleWithCategoryPanel(), c.expected);
    }
    WABContactTableView bare;
    EXPECT_TRUE(bare.isCompatibleWithCategoryPanel());
}

TEST(ContactTableView, CommandsGoToTheDataSource)
{
    Answerer dataSource;
    WABContactTableView table;
    table.setDataSource(&dataSource);
    QObject sender;
    sender.setObjectName(QStringLiteral("menu"));
    EXPECT_TRUE(platform::sendSelector(&table, "dial:", &sender));
    EXPECT_TRUE(platform::sendSelector(&table, "export:", &sender));
    EXPECT_EQ(dataSource.received, (QStringList{QStringLiteral("dial:menu"), QStringLiteral("export:")}));
}

TEST(ContactTableView, FocusMovesTheCategoryPanelBetweenListsAndEmptiesItOnLeaving)
{
    Answerer source;
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *table = new WABContactTableView;
    table->setDataSource(&source);
    auto *outline = new WABGroupOutlineView;
    auto *field = new QLineEdit;
    layout->addWidget(table);
    layout->addWidget(outline);
    layout->addWidget(field);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    WABCategoryPanelController *panel = WABCategoryPanelController::sharedInstance();
    table->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(panel->currentResponder(), table);
    outline->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(panel->currentResponder(), outline) << "the group outline always takes part";
    field->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(panel->currentResponder(), nullptr);

    // The window going to the background (the panel coming forward) keeps
    // the list in the panel; moving to another view of the window does not.
    table->setFocus(Qt::TabFocusReason);
    QFocusEvent toBackground(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(table, &toBackground);
    EXPECT_EQ(panel->currentResponder(), table);
    field->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(panel->currentResponder(), nullptr);

    // A table whose data source declines leaves the panel empty.
    source.compatible = false;
    table->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(panel->currentResponder(), nullptr);
}

// A list's source hands its contacts to the panel through the contact
// record: the panel then reads and changes the contacts themselves.
class ContactSource : public QObject, public WTKTableViewDelegate, public WABCategoryPanelResponderDelegate
{
public:
    QList<WCKPersonPtr> selection;
    QList<WABCategoryPanelRecordPtr> categoryPanelRecordsForResponder(QObject *) override
    {
        return WABContactCategoryRecord<WCKPerson>::recordsOf(selection, 1);
    }
};

TEST(ContactTableView, CategoryPanelChangesTheSelectedContacts)
{
    const WCKPersonPtr ann = cachedPerson(QStringLiteral("Ann")), bob = cachedPerson(QStringLiteral("Bob")),
                       cy = cachedPerson(QStringLiteral("Cy"));
    ann->addCategoriesIds({QStringLiteral("1")});
    bob->addCategoriesIds({QStringLiteral("1"), QStringLiteral("2")});
    ContactSource source;
    source.selection = {ann, bob, cy};
    WABContactTableView table;
    table.setDataSource(&source);
    WABCategoryPanelController panel([](qint16) {
        return QList<WABCategoryPanelModel::Category>{
            {"0", "No Category", Qt::black}, {"1", "Work", Qt::blue}, {"2", "Home", Qt::red}};
    });
    panel.categoryPanel();
    panel.reloadWithSelectedObjectsFromResponder(&table);
    EXPECT_EQ(panel.model().categoryType(), 1);
    QTableWidget *rows = panel.categoriesTableView();
    EXPECT_EQ(rows->item(1, 0)->checkState(), Qt::PartiallyChecked) << "two of three carry Work";
    EXPECT_EQ(rows->item(2, 0)->checkState(), Qt::PartiallyChecked);

    panel.setCheckedAtRow(2, true);
    for (const WCKPersonPtr &person : source.selection)
        EXPECT_TRUE(person->categoryIds().contains(QStringLiteral("2")));
    EXPECT_FALSE(cy->categoryIds().contains(QStringLiteral("0"))) << "a category replaces No Category";

    source.selection = {bob};
    panel.reloadWithSelectedObjectsFromResponder(&table);
    panel.setCheckedAtRow(0, true);
    EXPECT_TRUE(bob->categoryIds().isEmpty()) << "No Category strips every category";
    EXPECT_FALSE(ann->categoryIds().isEmpty());
}

TEST(MessageView, TextBoxAndPictureAroundTheMiddle)
{
    EXPECT_EQ(WABMessageView::textRect({200, 100}, false), QRect(0, 40, 200, 60));
    EXPECT_EQ(WABMessageView::textRect({200, 100}, true), QRect(0, 50, 200, 50));
    EXPECT_EQ(WABMessageView::imageRect({200, 100}, {32, 32}), QRect(84, 18, 32, 32));

    WABMessageView empty;
    empty.resize(120, 80);
    const QImage white = empty.grab().toImage();
    for (int y = 0; y < 80; y += 7)
        for (int x = 0; x < 120; x += 7)
            ASSERT_EQ(white.pixelColor(x, y), QColor(Qt::white));

    WABMessageView message(QStringLiteral("No Project Selected"));
    message.resize(240, 100);
    QImage picture(24, 24, QImage::Format_ARGB32);
    picture.fill(QColor(40, 90, 200));
    message.setMessageImage(picture);
    const QImage drawn = message.grab().toImage();
    saveGalleryImage(QStringLiteral("message-view"), drawn);
    EXPECT_EQ(drawn.pixelColor(120, 40), QColor(40, 90, 200)) << "the picture just above the middle";
    int grey = 0;
    int darkest = 255;
    for (int y = 50; y < 70; ++y)
        for (int x = 40; x < 200; ++x) {
            const QColor c = drawn.pixelColor(x, y);
            grey += c != QColor(Qt::white);
            darkest = qMin(darkest, c.red());
        }
    EXPECT_GT(grey, 20) << "the text just below it";
    EXPECT_EQ(darkest, 128) << "in the platform's grey (white at one half)";
}

TEST(InfoPurpleView, LavenderWithAGreyTopLine)
{
    WABInfoPurpleView view;
    view.resize(100, 30);
    const QImage drawn = view.grab().toImage();
    EXPECT_EQ(drawn.pixelColor(50, 15), QColor(250, 225, 255));
    EXPECT_EQ(drawn.pixelColor(50, 0), QColor(128, 128, 128));
}

} // namespace

#include "ContactViewsTest.moc"
