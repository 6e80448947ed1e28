#include "../../WexaComKit/tests/ComFixture.h"

#include "WABComLinksController.h"
#include "WABComLinksRules.h"

#include "WABMetalBorderFilterView.h"
#include "WCMKLinkDrop.h"
#include "WTKFilterSegmentedControl.h"

#include "platform/testmain/GalleryHelper.h"

#include "WCMKCoreCall.h"
#include "WCMKCoreEmail.h"
#include "WABCategory.h"
#include "WABCategoryController.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/ui/PasteboardTypes.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Alert.h"

#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>
#include <QTest>
#include <QUrl>

namespace {

// Links in memory, both ways, and "uri:<unique id>" as the records' URIs.
class MemoryLinks : public QObject
{
    Q_OBJECT
public:
    QHash<QObject *, QList<QObject *>> links;
    QHash<QString, QObject *> byUri;

    Q_INVOKABLE QVariantList objectsLinkedToObjects(const QVariantList &records)
    {
        QVariantList found;
        for (const QVariant &record : records)
            for (QObject *object : links.value(record.value<QObject *>()))
                found << QVariant::fromValue(object);
        return found;
    }
    Q_INVOKABLE bool link(QObject *source, const QVariantList &destinations)
    {
        for (const QVariant &item : destinations) {
            QObject *destination = item.value<QObject *>();
            if (!links[source].contains(destination))
                links[source] << destination;
            if (!links[destination].contains(source))
                links[destination] << source;
        }
        return true;
    }
    Q_INVOKABLE bool unlink(QObject *source, const QVariantList &destinations)
    {
        for (const QVariant &item : destinations) {
            links[source].removeAll(item.value<QObject *>());
            links[item.value<QObject *>()].removeAll(source);
        }
        return true;
    }
    Q_INVOKABLE QVariantList objectsForURIRepresentations(const QVariantList &uris, const QVariant &)
    {
        QVariantList found;
        for (const QVariant &uri : uris)
            if (QObject *object = byUri.value(uri.toString()))
                found << QVariant::fromValue(object);
        return found;
    }
};

class ComCenterLinks : public ComFixture
{
protected:
    void SetUp() override
    {
        ComFixture::SetUp();
        platform::ClassRegistry::registerClass(QStringLiteral("WABLinkManager"), [this] { return &store; });
        platform::Alert::setResponder([this](const platform::AlertRequest &request) {
            alerts << request.messageText;
            return platform::AlertAnswer{0, false};
        });
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("3_ComLinksFilter"));
        shown = record<WCMKCoreCall>(QStringLiteral("Call"), QStringLiteral("shown"));
        other = record<WCMKCoreCall>(QStringLiteral("Call"), QStringLiteral("other"));
        sms = record<platform::ManagedObject>(QStringLiteral("Sms"), QStringLiteral("sms"));
        fax = record<platform::ManagedObject>(QStringLiteral("Fax"), QStringLiteral("fax"));
        email = record<WCMKCoreEmail>(QStringLiteral("Email"), QStringLiteral("1700000000.M1P2.host"));
        auto *sender = insert<platform::ManagedObject>(QStringLiteral("EmailPerson"));
        sender->setValueForKey(QStringLiteral("ann@example.org"), QStringLiteral("address"));
        email->setObjectForKey(sender, QStringLiteral("sender"));
        ASSERT_TRUE(context()->save());
        links.linksComView();
    }
    void TearDown() override
    {
        platform::ClassRegistry::unregisterClass(QStringLiteral("WABLinkManager"));
        platform::Alert::setResponder({});
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("3_ComLinksFilter"));
        ComFixture::TearDown();
    }
    template<class T>
    T *record(const QString &entity, const QString &uniqueId)
    {
        T *object = insert<T>(entity);
        object->setValueForKey(uniqueId, QStringLiteral("uniqueId"));
        store.byUri.insert(QStringLiteral("uri:") + uniqueId, object);
        return object;
    }
    static QMimeData *comDrag(const QStringList &ids)
    {
        QStringList uris;
        for (const QString &id : ids)
            uris << QStringLiteral("uri:") + id;
        WCMKLinkDrop::registerTypes();
        auto *data = new QMimeData;
        data->setData(platform::mimeTypeForPasteboardType(QStringLiteral("WABURICom")),
                      QJsonDocument(QJsonArray::fromStringList(uris)).toJson());
        return data;
    }
    QString maildirFile(const QString &name, const QByteArray &from)
    {
        QDir folder(dir.filePath(QStringLiteral("Maildir")));
        EXPECT_TRUE(folder.mkpath(QStringLiteral("cur")) && folder.mkpath(QStringLiteral("new"))
                    && folder.mkpath(QStringLiteral("tmp")));
        QFile file(folder.filePath(QStringLiteral("cur/") + name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Subject: Hello\r\nFrom: " + from + "\r\n\r\nFrom: nobody@else.org\r\n");
        return file.fileName();
    }
    QList<platform::ManagedObject *> listed() const { return links.linksArray().value_or(QList<platform::ManagedObject *>{}); }

    MemoryLinks store;
    WABComLinksController links;
    WCMKCoreCall *shown = nullptr, *other = nullptr;
    platform::ManagedObject *sms = nullptr, *fax = nullptr;
    WCMKCoreEmail *email = nullptr;
    QStringList alerts;
};

} // namespace

TEST_F(ComCenterLinks, ListedByKindInEntityOrderForOneRecordOnly)
{
    store.link(shown, {QVariant::fromValue<QObject *>(sms), QVariant::fromValue<QObject *>(fax),
                       QVariant::fromValue<QObject *>(email), QVariant::fromValue<QObject *>(other)});
    links.setSourcesArray({shown});
    EXPECT_EQ(listed(), (QList<platform::ManagedObject *>{other, email, fax, sms}));
    links.setFilter(3);
    EXPECT_EQ(listed().size(), 4);
    links.setFilter(1);
    ASSERT_TRUE(links.linksArray());
    EXPECT_TRUE(listed().isEmpty());
    links.setFilter(0);
    // Two records shown: nothing is listed.
    links.setSourcesArray({shown, other});
    EXPECT_FALSE(links.linksArray());
}

TEST_F(ComCenterLinks, DropsOfItselfOfTwoSourcesAndOfOtherRecords)
{
    links.setSourcesArray({shown});
    std::unique_ptr<QMimeData> self(comDrag({QStringLiteral("shown")}));
    EXPECT_FALSE(links.validateDrop(self.get()));
    std::unique_ptr<QMimeData> selfAndOther(comDrag({QStringLiteral("other"), QStringLiteral("shown")}));
    EXPECT_FALSE(links.validateDrop(selfAndOther.get()));
    EXPECT_FALSE(links.acceptDrop(selfAndOther.get()));

    std::unique_ptr<QMimeData> good(comDrag({QStringLiteral("other")}));
    links.setSourcesArray({shown, fax});
    EXPECT_FALSE(links.validateDrop(good.get())); // two records shown
    links.setSourcesArray({shown});
    ASSERT_TRUE(links.acceptDrop(good.get()));
    EXPECT_EQ(listed(), QList<platform::ManagedObject *>{other});
    EXPECT_TRUE(store.links.value(other).contains(shown));

    // Removing takes the link away from the shown record.
    links.linksTableView()->item(0)->setSelected(true);
    links.removeLinkActivated();
    EXPECT_TRUE(listed().isEmpty());
}

TEST_F(ComCenterLinks, MaildirFilesLinkOnlyWhenTheSenderMatches)
{
    links.setSourcesArray({shown});
    QMimeData stranger;
    stranger.setUrls({QUrl::fromLocalFile(maildirFile(QStringLiteral("1700000000.M1P2.host:2,S"), "Mallory <mallory@example.org>"))});
    ASSERT_TRUE(links.acceptDrop(&stranger));
    QApplication::processEvents();
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_EQ(alerts.size(), 1);

    QMimeData real;
    real.setUrls({QUrl::fromLocalFile(maildirFile(QStringLiteral("1700000000.M1P2.host:2,RS"), "Ann <ann@example.org>"))});
    ASSERT_TRUE(links.acceptDrop(&real));
    EXPECT_EQ(listed(), QList<platform::ManagedObject *>{email});
}

// Every way a mail program hands over a message reaches the same record:
// its Maildir file (dropped twice, linked once) or its data, known by the
// Message-ID the record keeps. A file that is no mail message is refused.
TEST_F(ComCenterLinks, MessageFilesAndDataReachTheirRecordOnce)
{
    email->setMessageID(QStringLiteral("lunch@example.org"));
    ASSERT_TRUE(context()->save());
    links.setSourcesArray({shown});
    const QString file = maildirFile(QStringLiteral("1700000000.M1P2.host:2,S"), "Ann <ann@example.org>");
    QFile letter(dir.filePath(QStringLiteral("letter.txt")));
    ASSERT_TRUE(letter.open(QIODevice::WriteOnly));
    letter.write("Subject: Hello\r\nFrom: Ann <ann@example.org>\r\n\r\nHi\r\n");
    letter.close();
    QMimeData ordinary;
    ordinary.setUrls({QUrl::fromLocalFile(letter.fileName())});
    EXPECT_FALSE(links.validateDrop(&ordinary)) << "an ordinary file is no mail";

    QMimeData twice;
    twice.setUrls({QUrl::fromLocalFile(file), QUrl::fromLocalFile(file)});
    ASSERT_TRUE(links.acceptDrop(&twice));
    EXPECT_EQ(listed(), QList<platform::ManagedObject *>{email});
    EXPECT_EQ(store.links.value(email), QList<QObject *>{shown});
    store.unlink(shown, {QVariant::fromValue<QObject *>(email)});
    links.setSourcesArray({shown});
    ASSERT_TRUE(listed().isEmpty());

    QMimeData data;
    data.setData(QStringLiteral("message/rfc822"),
                 "From: Ann <ann@example.org>\r\nSubject: Lunch\r\nMessage-ID: <lunch@example.org>\r\n\r\nHi\r\n");
    ASSERT_TRUE(links.validateDrop(&data));
    ASSERT_TRUE(links.acceptDrop(&data));
    EXPECT_EQ(listed(), QList<platform::ManagedObject *>{email});
    EXPECT_TRUE(alerts.isEmpty());
}

// The links filter: four segments ("All", "Tasks", "Events", "Comms.") that
// choose the kind listed and are kept; the one kept is chosen at the next start.
TEST_F(ComCenterLinks, TheFilterSegmentsChooseTheKindListedAndAreKept)
{
    platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setObject(2, QStringLiteral("3_ComLinksFilter"));
    WABComLinksController made;
    auto *segments = made.linksComView()->findChild<WTKFilterSegmentedControl *>(QStringLiteral("filterSegmentedControl"));
    ASSERT_NE(segments, nullptr);
    QStringList labels;
    for (int i = 0; i < segments->segmentCount(); ++i)
        labels << segments->labelForSegment(i);
    EXPECT_EQ(labels, (QStringList{"All", "Tasks", "Events", "Comms."}));
    EXPECT_EQ(segments->selectedSegment(), 2);
    QTest::mouseClick(segments, Qt::LeftButton, {}, segments->segmentRects().value(1).center().toPoint());
    EXPECT_EQ(defaults.integerForKey(QStringLiteral("3_ComLinksFilter")), 1);
    EXPECT_EQ(segments->selectedSegment(), 1);
    made.setFilter(3);
    EXPECT_EQ(segments->selectedSegment(), 3);
    defaults.removeObjectForKey(QStringLiteral("3_ComLinksFilter"));
}

// The bar behind the kind filter draws its border lines at its top, over
// the grey it always fills.
TEST_F(ComCenterLinks, TheFilterBarDrawsItsTopBorderLines)
{
    QWidget *view = links.linksComView();
    auto *bar = view->findChild<WABMetalBorderFilterView *>(QStringLiteral("WABLinksFilterBar"));
    ASSERT_NE(bar, nullptr);
    view->resize(240, 200);
    view->show();
    view->activateWindow();
    QTRY_VERIFY(view->isActiveWindow());
    const QImage shot = bar->grab().toImage();
    ASSERT_GT(shot.height(), 4);
    const int fill = qGray(shot.pixel(shot.width() - 2, shot.height() / 2));
    EXPECT_LT(qGray(shot.pixel(shot.width() - 2, 0)), fill) << "a dark line at the top";
    EXPECT_GT(qGray(shot.pixel(shot.width() - 2, 1)), fill) << "a light line under it";
    view->hide();
}

// A communication's row: its short second part at the end of the row,
// right-aligned, the title beside it on the same line; category dots and
// row colours come from the categories that hold communications, and an
// unknown category is none.
TEST_F(ComCenterLinks, ACommunicationsRowShowsItsSecondPartAtTheEndAndItsCategory)
{
    struct Case
    {
        QRect room;
        int textWidth;
        QRect expected;
    };
    const Case cases[] = {
        {QRect(20, 0, 200, 18), 60, QRect(160, 0, 60, 18)},
        {QRect(20, 0, 200, 18), 0, QRect()},
        {QRect(20, 0, 100, 18), 90, QRect(70, 0, 50, 18)}, // never more than half the row
    };
    for (const Case &c : cases)
        EXPECT_EQ(WABLinkRowLayout::secondPartRect(c.room, c.textWidth), c.expected) << c.textWidth;

    WABCategoryController *categories = WABCategoryController::sharedInstance();
    ASSERT_NE(categories, nullptr);
    WABCategory *records = categories->createCategoryWithName(QStringLiteral("Clients"), QColor(Qt::red), WABCategory::recordCategoryType);
    WABCategory *tasksOnly = categories->createCategoryWithName(QStringLiteral("Chores"), QColor(Qt::blue), WABCategory::taskCategoryType);
    ASSERT_TRUE(records && tasksOnly);
    ASSERT_TRUE(categories->save());
    ASSERT_EQ(categories->categoryForUniqueId(records->uniqueId()), records);
    platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setBool(true, QStringLiteral("WABLabelControllerColorBackground"));
    other->setValueForKey(QStringLiteral("Budget"), QStringLiteral("subject"));
    other->setValueForKey(QStringLiteral("555 0100"), QStringLiteral("phoneNumber"));
    other->setValueForKey(records->uniqueId(), QStringLiteral("primaryCategoryId"));
    const WABLinksTabController::RowLook clients = links.rowLook(other);
    EXPECT_EQ(clients.title, QStringLiteral("Budget"));
    EXPECT_EQ(clients.secondLine, other->secondPartSummary());
    EXPECT_TRUE(clients.background.isValid()) << "a category of communications colours the row";
    other->setValueForKey(tasksOnly->uniqueId(), QStringLiteral("primaryCategoryId"));
    EXPECT_FALSE(links.rowLook(other).background.isValid()) << "a category of tasks only does not";
    QImage plain = links.rowLook(other).icon;
    other->setValueForKey(QStringLiteral("no-such-category"), QStringLiteral("primaryCategoryId"));
    const WABLinksTabController::RowLook unknown = links.rowLook(other);
    EXPECT_FALSE(unknown.background.isValid());
    other->setValueForKey(QString(), QStringLiteral("primaryCategoryId"));
    EXPECT_EQ(unknown.icon, links.rowLook(other).icon) << "an unknown category draws no dot";
    EXPECT_NE(plain, unknown.icon) << "a coloured category does";

    // The list shows the title alone on its line, the second part drawn at its end.
    store.link(shown, {QVariant::fromValue<QObject *>(other)});
    links.setSourcesArray({shown});
    QWidget *view = links.linksComView();
    view->resize(320, 160);
    view->show();
    QApplication::processEvents();
    ASSERT_EQ(links.linksTableView()->count(), 1);
    EXPECT_EQ(links.linksTableView()->item(0)->text(), QStringLiteral("Budget"));
    EXPECT_EQ(links.linksTableView()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    const QImage picture = galleryGrab(*view);
    saveGalleryImage(QStringLiteral("comcenter-links-row"), picture);
    const QRect row = links.linksTableView()->visualItemRect(links.linksTableView()->item(0));
    const QPoint origin = links.linksTableView()->viewport()->mapTo(view, row.topLeft());
    const QRect drawn(origin, row.size());
    // Text pixels in the right half of the row, before its action button.
    int dark = 0;
    for (int x = drawn.center().x(); x < drawn.right() - 24; ++x)
        for (int y = drawn.top(); y <= drawn.bottom(); ++y)
            if (qGray(picture.pixel(x, y)) < 110)
                ++dark;
    EXPECT_GT(dark, 10) << "the second part is drawn at the end of the row";
    defaults.removeObjectForKey(QStringLiteral("WABLabelControllerColorBackground"));
}

#include "ComCenterLinksTest.moc"
