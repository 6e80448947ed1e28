// Phone numbers laid out by the user's ordered formats, and the search of
// the offered formats.

#include "WABPhoneFormatController.h"
#include "WABPhoneFormatModel.h"
#include "WABPhoneFormatTableModel.h"
#include "WTKTableView.h"

#include "ABPersonWCKAdditions.h"
#include "WCKPersonExport.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testmain/GalleryHelper.h"

#include <QComboBox>
#include <QDir>
#include <QMimeData>
#include <QProgressBar>
#include <QFile>
#include <QFileInfo>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

QVariantList records(const QStringList &formats)
{
    QVariantList out;
    for (const QString &format : formats)
        out << QVariantMap{{WABPhoneFormatModel::formatKey, format},
                           {WABPhoneFormatModel::sampleKey, WABPhoneFormatModel::sampleForFormat(format)}};
    return out;
}

class ContactsModule2PhoneFormatsTest : public ::testing::Test
{
protected:
    void SetUp() override { platform::ClassRegistry::unregisterClass(QStringLiteral("WABPhoneFormatModel")); }
    void TearDown() override
    {
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(WABPhoneFormatModel::defaultsKey);
        platform::ClassRegistry::unregisterClass(QStringLiteral("WABPhoneFormatModel"));
    }
};

} // namespace

TEST_F(ContactsModule2PhoneFormatsTest, FirstFittingFormatLaysTheNumberOut)
{
    const QStringList french{"## ## ## ## ##", "(###) ###-####"};
    const QStringList international{"+33 # ## ## ## ##", "+## # ## ## ## ##"};
    struct Case { QStringList formats; const char *number; const char *expected; };
    const Case cases[] = {
        {french, "06-12-34-56-78", "06 12 34 56 78"},
        {french, "555.123.4567", "55 51 23 45 67"},
        {international, "+33-6-12-34-56-78", "+33 6 12 34 56 78"},
        {international, "+44-6-12-34-56-78", "+44 6 12 34 56 78"},
        // Nine digits fit no format: the number stays as typed.
        {{"## ## ## ## ##"}, "6-12-34-56-78", "6-12-34-56-78"},
        // "+" on one side only never fits.
        {{"## ## ## ## ##"}, "+06 12 34 56 78", "+06 12 34 56 78"},
        {{"+## # ## ## ## ##"}, "06 12 34 56 78 9", "06 12 34 56 78 9"},
        // No formats at all: unchanged, letters and spaces included.
        {{}, "call 06 12", "call 06 12"},
        // A format without slots fits a number without digits; an empty one empties it.
        {{""}, "n/a", ""},
        {{"", "##"}, "12", "12"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number);
        WABPhoneFormatModel model;
        model.setFormats(c.formats);
        EXPECT_EQ(model.autoFormatPhoneNumber(QString::fromUtf8(c.number)), QString::fromUtf8(c.expected));
    }
}

TEST_F(ContactsModule2PhoneFormatsTest, ContactKitsReachTheUsersList)
{
    auto &settings = platform::UserDefaults::standardUserDefaults();
    settings.setObject(records({"(###) ###-####"}), WABPhoneFormatModel::defaultsKey);
    WABPhoneFormatModel model;
    EXPECT_EQ(model.formats(), QStringList{"(###) ###-####"});
    // Without the model the kits leave numbers alone.
    EXPECT_EQ(ABPersonWCKAdditions::prettyPrintPhoneNumber(QStringLiteral("5551234567")), "5551234567");
    platform::ClassRegistry::registerClass(QStringLiteral("WABPhoneFormatModel"), [&model] { return &model; });
    EXPECT_EQ(ABPersonWCKAdditions::prettyPrintPhoneNumber(QStringLiteral("5551234567")), "(555) 123-4567");
    // A changed list counts once the model re-reads it.
    settings.setObject(records({"###.###.####"}), WABPhoneFormatModel::defaultsKey);
    EXPECT_EQ(ABPersonWCKAdditions::prettyPrintPhoneNumber(QStringLiteral("5551234567")), "(555) 123-4567");
    model.formattersChanged();
    EXPECT_EQ(ABPersonWCKAdditions::prettyPrintPhoneNumber(QStringLiteral("5551234567")), "555.123.4567");
}

TEST_F(ContactsModule2PhoneFormatsTest, SearchLayoutAndRecords)
{
    QVariantList noPlus;
    for (int n = 0; n < 14; ++n)
        noPlus.append(QVariant(QVariantList()));
    noPlus[10] = QVariantList{QStringLiteral("## ## ## ## ## FR "), QStringLiteral("0# ## ## ## ## FR "),
                              QStringLiteral("1## ### #### US ")};
    noPlus[0] = QVariantList{QStringLiteral("n/a ZZ ")};
    QVariantList plus = noPlus;
    plus[11] = QVariantList{QStringLiteral("+33 # ## ## ## ## FR ")};
    WABPhoneFormatModel model({{QStringLiteral("noPlus"), noPlus}, {QStringLiteral("plus"), plus}});

    const QStringList found = model.findFormatsMatchingNumber(QStringLiteral("06 12 34 56 78"));
    // The third fixes a leading "1": it does not fit.
    ASSERT_EQ(found, (QStringList{"14 ## ## ## ## ## FR 06 12 34 56 78", "14 0# ## ## ## ## FR 06 12 34 56 78"}));
    const QVariantMap record = WABPhoneFormatModel::recordFromSearchResult(found.first());
    EXPECT_EQ(record.value(WABPhoneFormatModel::formatKey).toString(), "## ## ## ## ##");
    EXPECT_EQ(record.value(WABPhoneFormatModel::sampleKey).toString(), "06 12 34 56 78");

    EXPECT_EQ(model.findFormatsMatchingNumber(QStringLiteral("+33 6 12 34 56 78")),
              QStringList{"17 +33 # ## ## ## ## FR +33 6 12 34 56 78"});
    // No digits: the formats for 0 digits; 14 digits or more: nothing.
    EXPECT_EQ(model.findFormatsMatchingNumber(QStringLiteral("none")), QStringList{"03 n/a ZZ n/a"});
    EXPECT_TRUE(model.findFormatsMatchingNumber(QStringLiteral("12345678901234")).isEmpty());
}

TEST_F(ContactsModule2PhoneFormatsTest, SampleCountsDigitsAndWraps)
{
    EXPECT_EQ(WABPhoneFormatModel::sampleForFormat(QStringLiteral("(###) ###-####")), "(012) 345-6789");
    EXPECT_EQ(WABPhoneFormatModel::sampleForFormat(QStringLiteral("############")), "012345678901");
    EXPECT_EQ(WABPhoneFormatModel::sampleForFormat(QStringLiteral("+33 #")), "+33 0");
}

TEST_F(ContactsModule2PhoneFormatsTest, OfferedFormatsResourceLoads)
{
    const QStringList found = WABPhoneFormatModel::sharedInstance()->findFormatsMatchingNumber(QStringLiteral("0612345678"));
    EXPECT_TRUE(found.contains(QStringLiteral("14 ## ## ## ## ##    06 12 34 56 78"))) << found.join('|').toStdString();
}

namespace {

QStringList formatsOf(const QVariantList &records)
{
    QStringList out;
    for (const QVariant &record : records)
        out << record.toMap().value(WABPhoneFormatModel::formatKey).toString();
    return out;
}

} // namespace

TEST_F(ContactsModule2PhoneFormatsTest, PaneEditsTheListAndSavesIt)
{
    auto &settings = platform::UserDefaults::standardUserDefaults();
    settings.setObject(records({"## ## ## ## ##", "(###) ###-####", "###-####"}), WABPhoneFormatModel::defaultsKey);
    WABPhoneFormatController pane;
    EXPECT_FALSE(pane.mustSavePreferences());
    EXPECT_FALSE(pane.countries().contains(QStringLiteral("Custom")));
    ASSERT_FALSE(pane.countries().isEmpty());

    // The last row moved to the top comes first, the others shift down.
    pane.moveFormat(2, 0);
    EXPECT_EQ(formatsOf(pane.formattersRecords()), (QStringList{"###-####", "## ## ## ## ##", "(###) ###-####"}));
    // The first moved below the second.
    pane.moveFormat(0, 2);
    EXPECT_EQ(formatsOf(pane.formattersRecords()), (QStringList{"## ## ## ## ##", "###-####", "(###) ###-####"}));

    const int row = pane.addFormat();
    EXPECT_EQ(row, 3);
    pane.editFormat(row, QStringLiteral("+33 (0)#abc ## ## ## ##"));
    const QVariantMap edited = pane.formattersRecords().at(row).toMap();
    EXPECT_EQ(edited.value(WABPhoneFormatModel::formatKey).toString(), "+33 (0)# ## ## ## ##");
    EXPECT_EQ(edited.value(WABPhoneFormatModel::sampleKey).toString(), "+33 (0)0 12 34 56 78");
    EXPECT_EQ(edited.value(WABPhoneFormatModel::indexKey).toString(), "3");
    pane.removeFormats({1, 2});
    EXPECT_EQ(formatsOf(pane.formattersRecords()), (QStringList{"## ## ## ## ##", "+33 (0)# ## ## ## ##"}));

    pane.chooseCountry(QStringLiteral("United States"));
    pane.addOfferedFormats({0});
    EXPECT_EQ(formatsOf(pane.formattersRecords()).last(), "(###) ###-####");

    int posted = 0;
    QObject observer;
    platform::NotificationCenter::defaultCenter().addObserver(
        &observer, QStringLiteral("WABPhoneFormattersChangedNotification"), nullptr,
        [&posted](const platform::Notification &) { ++posted; });
    // A card printed with the old formats is in the cards' scratch folder.
    ASSERT_TRUE(WCKPersonExport::createCache());
    const QString oldCard = QDir(WCKPersonExport::cacheFolder()).filePath(QStringLiteral("old-card.html"));
    {
        QFile file(oldCard);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<html>06-12-34-56-78</html>");
    }
    pane.savePreferences();
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(formatsOf(settings.objectForKey(WABPhoneFormatModel::defaultsKey).toList()),
              formatsOf(pane.formattersRecords()));
    EXPECT_FALSE(QFileInfo::exists(oldCard)) << "the old layout is not shown again";
    EXPECT_TRUE(QFileInfo(WCKPersonExport::cacheFolder()).isDir());
    // Nothing changed since: nothing saved, nothing posted.
    pane.savePreferences();
    EXPECT_EQ(posted, 1);
    platform::NotificationCenter::defaultCenter().removeObserver(&observer);
}

TEST_F(ContactsModule2PhoneFormatsTest, PaneRendersBothLists)
{
    platform::UserDefaults::standardUserDefaults().setObject(records({"## ## ## ## ##", "(###) ###-####"}),
                                                            WABPhoneFormatModel::defaultsKey);
    WABPhoneFormatController pane;
    QWidget *view = pane.preferencesClientView();
    ASSERT_TRUE(view);
    view->resize(600, 320);
    view->show();
    pane.chooseCountry(QStringLiteral("France"));
    EXPECT_EQ(pane.formatTable()->model()->rowCount(), 2);
    EXPECT_EQ(pane.availableTable()->model()->rowCount(), 3);
    EXPECT_EQ(pane.formatTable()->model()->index(1, 1).data().toString(), "(012) 345-6789");
    const QImage image = view->grab().toImage();
    saveGalleryImage(QStringLiteral("ContactsModule2PhoneFormatsPane"), image);
    // Both tables draw rows of text: the first row of each holds dark pixels.
    for (QTableView *table : {pane.formatTable(), pane.availableTable()}) {
        const QRect cell = table->visualRect(table->model()->index(0, 0));
        const QPoint origin = table->viewport()->mapTo(view, cell.topLeft());
        int dark = 0;
        for (int y = origin.y(); y < origin.y() + cell.height(); ++y)
            for (int x = origin.x(); x < origin.x() + cell.width(); ++x)
                dark += qGray(image.pixel(x, y)) < 100;
        EXPECT_GT(dark, 10);
    }
    // Searching a number lists the offered formats of its length.
    pane.search(QStringLiteral("0612345678"));
    EXPECT_FALSE(pane.countryPopUp()->isEnabled());
    EXPECT_TRUE(formatsOf(pane.availableRecords()).contains(QStringLiteral("## ## ## ## ##")));
    pane.search(QString());
    EXPECT_TRUE(pane.countryPopUp()->isEnabled());
    EXPECT_EQ(pane.availableRecords().size(), 3);
}

// A drop lands in the user's list only, only after a drag of the pane's own
// rows, and only between rows; the search's indicator is hidden once the
// formats are found.
TEST_F(ContactsModule2PhoneFormatsTest, DropsLandBetweenTheUsersRowsAfterADragOfThePane)
{
    platform::UserDefaults::standardUserDefaults().setObject(records({"## ## ## ## ##"}), WABPhoneFormatModel::defaultsKey);
    WABPhoneFormatController pane;
    ASSERT_TRUE(pane.preferencesClientView());
    QAbstractItemModel *mine = pane.formatTable()->model();
    QAbstractItemModel *offered = pane.availableTable()->model();
    QMimeData foreign;
    foreign.setData(WABPhoneFormatTableModel::mimeType(), "AllToSelect");
    EXPECT_FALSE(mine->canDropMimeData(&foreign, Qt::CopyAction, 0, 0, {})) << "no drag of the pane's rows";

    std::unique_ptr<QMimeData> dragged(offered->mimeData({offered->index(2, 0), offered->index(1, 0)}));
    ASSERT_TRUE(dragged);
    EXPECT_EQ(dragged->data(WABPhoneFormatTableModel::mimeType()), QByteArray("AllToSelect"));
    EXPECT_FALSE(offered->canDropMimeData(dragged.get(), Qt::CopyAction, 0, 0, {})) << "the offered list takes no drop";
    EXPECT_FALSE(mine->canDropMimeData(dragged.get(), Qt::CopyAction, -1, -1, mine->index(0, 0))) << "on a row";
    EXPECT_FALSE(mine->flags(mine->index(0, 0)) & Qt::ItemIsDropEnabled);
    ASSERT_TRUE(mine->dropMimeData(dragged.get(), Qt::CopyAction, 0, 0, {}));
    // Copied in the order dragged, before the first row.
    EXPECT_EQ(formatsOf(pane.formattersRecords()),
              (QStringList{"0# ## ## ## ##", "+33 # ## ## ## ##", "## ## ## ## ##"}));
    EXPECT_TRUE(pane.mustSavePreferences());
    EXPECT_FALSE(mine->canDropMimeData(dragged.get(), Qt::CopyAction, 0, 0, {})) << "a drop ends the drag";

    pane.search(QStringLiteral("0612345678"));
    EXPECT_FALSE(pane.searchProgress()->isVisible());
}
