#include "WCLKTimeZoneList.h"
#include "WCLKTimeZoneSelector.h"

#include "platform/testmain/GalleryHelper.h"

#include <QComboBox>
#include <QCompleter>
#include <QStringListModel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QComboBox *comboOf(const WCLKTimeZoneSelector &selector)
{
    return selector.timeZoneView()->findChild<QComboBox *>();
}

void typeAndReturn(QComboBox *combo, const QString &text)
{
    combo->lineEdit()->clear();
    QTest::keyClicks(combo->lineEdit(), text);
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
}

} // namespace

TEST(TimeZoneSelectorTest, SearchMatchesEveryWordOfTheName)
{
    struct Case
    {
        QString search;
        QList<QByteArray> mustHold;
        QList<QByteArray> mustLack;
    };
    const Case cases[] = {
        {"new york", {"America/New_York"}, {"Europe/Paris"}},
        {"NEW_YORK", {"America/New_York"}, {}},
        {"europe par", {"Europe/Paris"}, {"America/New_York"}},
        {"paris europe", {"Europe/Paris"}, {}},
        {"no such place", {}, {"Europe/Paris", "America/New_York"}},
    };
    for (const Case &c : cases) {
        const QList<QByteArray> found = WCLKTimeZoneList::matching(c.search);
        for (const QByteArray &id : c.mustHold)
            EXPECT_TRUE(found.contains(id)) << c.search.toStdString() << " " << id.constData();
        for (const QByteArray &id : c.mustLack)
            EXPECT_FALSE(found.contains(id)) << c.search.toStdString() << " " << id.constData();
    }
    EXPECT_EQ(WCLKTimeZoneList::matching(QString()), WCLKTimeZoneList::zoneIds());
    EXPECT_TRUE(std::is_sorted(WCLKTimeZoneList::zoneIds().begin(), WCLKTimeZoneList::zoneIds().end()));
    EXPECT_EQ(WCLKTimeZoneList::zoneNamed("america/new york")->id(), "America/New_York");
    EXPECT_FALSE(WCLKTimeZoneList::zoneNamed("America/New").has_value());
}

TEST(TimeZoneSelectorTest, RoundTripAndNoneIsFloating)
{
    WCLKTimeZoneSelector selector;
    EXPECT_FALSE(selector.selectedTimeZone().has_value());
    for (const char *id : {"Europe/Paris", "America/New_York", "Asia/Kolkata", "UTC"}) {
        selector.setSelectedTimeZone(QTimeZone(id));
        ASSERT_TRUE(selector.selectedTimeZone().has_value()) << id;
        EXPECT_EQ(selector.selectedTimeZone()->id(), QByteArray(id));
    }
    selector.setSelectedTimeZone(std::nullopt);
    EXPECT_FALSE(selector.selectedTimeZone().has_value());
    EXPECT_EQ(comboOf(selector)->currentText(), "None");
    // An invalid zone counts as none.
    selector.setSelectedTimeZone(QTimeZone("Nowhere/Atlantis"));
    EXPECT_FALSE(selector.selectedTimeZone().has_value());

    selector.setEnabled(false);
    EXPECT_FALSE(selector.timeZoneView()->isEnabled());
    EXPECT_FALSE(selector.isEnabled());
}

TEST(TimeZoneSelectorTest, TypedNamesChooseAndOthersAreRefused)
{
    WCLKTimeZoneSelector selector;
    selector.timeZoneView()->show();
    QSignalSpy changed(&selector, &WCLKTimeZoneSelector::selectedTimeZoneChanged);
    QComboBox *combo = comboOf(selector);

    typeAndReturn(combo, "america/new york");
    ASSERT_TRUE(selector.selectedTimeZone().has_value());
    EXPECT_EQ(selector.selectedTimeZone()->id(), "America/New_York");
    EXPECT_EQ(changed.count(), 1);

    typeAndReturn(combo, "Atlantis");
    EXPECT_EQ(selector.selectedTimeZone()->id(), "America/New_York");
    EXPECT_EQ(combo->currentText(), "America/New York");
    EXPECT_EQ(changed.count(), 1);

    // Words typed so far offer the matching zones.
    combo->lineEdit()->clear();
    QTest::keyClicks(combo->lineEdit(), "europe par");
    const QStringList offered
        = qobject_cast<QStringListModel *>(combo->completer()->model())->stringList();
    EXPECT_TRUE(offered.contains("Europe/Paris"));
    EXPECT_FALSE(offered.contains("America/New York"));

    typeAndReturn(combo, "None");
    EXPECT_FALSE(selector.selectedTimeZone().has_value());
    EXPECT_EQ(changed.count(), 2);

    // Choosing from the list.
    combo->setCurrentIndex(combo->findData(QByteArray("Europe/Paris")));
    Q_EMIT combo->activated(combo->currentIndex());
    EXPECT_EQ(selector.selectedTimeZone()->id(), "Europe/Paris");
    EXPECT_EQ(changed.count(), 3);
}

TEST(TimeZoneSelectorTest, RendersWithAndWithoutBackground)
{
    WCLKTimeZoneSelector selector;
    selector.setSelectedTimeZone(QTimeZone("Europe/Paris"));
    QWidget *view = selector.timeZoneView();
    view->resize(260, view->sizeHint().height());
    const QImage plain = galleryGrab(*view);
    selector.setDrawBackground(true);
    const QImage drawn = galleryGrab(*view);
    selector.setEnabled(false);
    const QImage disabled = galleryGrab(*view);
    ASSERT_TRUE(saveGalleryImage("calendar-time-zone-selector", galleryRow({plain, drawn, disabled})));

    // The background shows in the margin around the pop-up, inside the rounded corners.
    const QPoint margin(view->width() / 2, 1);
    EXPECT_NE(plain.pixelColor(margin), drawn.pixelColor(margin));
    EXPECT_LT(drawn.pixelColor(margin).lightness(), plain.pixelColor(margin).lightness());
    // The rounded corner itself stays clear.
    EXPECT_EQ(drawn.pixelColor(0, 0), plain.pixelColor(0, 0));
}
