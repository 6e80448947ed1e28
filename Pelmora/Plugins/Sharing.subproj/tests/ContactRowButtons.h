#pragma once

// The contact rows of a shared browser's filter list, checked alike for the
// peers' events and tasks: person and company rows draw a button at their
// right end whose press opens their contact without selecting the row (a
// double click there opens it once); an unknown person's row has none; a
// double click on a row opens its contact as well.

#include "Pelmora/tests/SourceListServices.h"
#include "Pelmora/tests/SourceRowPicture.h"
#include "platform/testmain/GalleryHelper.h"

#include "WABTaskSourceRows.h"
#include "WBRKAttendee.h"
#include "WCKAddressBook.h"
#include "WCKPerson.h"
#include "WTKTableView.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/ClassRegistry.h"

#include <QCoreApplication>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

// Ann Lee, a person, and Acme, shown as a company, in the local contacts,
// and the contact windows the lists ask by class name, for a test's life.
struct LocalContacts
{
    WCKPersonPtr ann = WCKPerson::personFromDictionary({{platform::kABFirstNameProperty, QStringLiteral("Ann")},
                                                        {platform::kABLastNameProperty, QStringLiteral("Lee")}});
    WCKPersonPtr acme = WCKPerson::personFromDictionary({{platform::kABOrganizationProperty, QStringLiteral("Acme")}});
    FakeContactWindows windows;
    // Not in the contacts.
    const QString stranger = QStringLiteral("gone:ABPerson");

    LocalContacts()
    {
        acme->setValueForProperty(qint64(platform::kABShowAsCompany), platform::kABPersonFlags);
        WCKAddressBook::sharedAddressBook()->addRecord(ann);
        WCKAddressBook::sharedAddressBook()->addRecord(acme);
        platform::ClassRegistry::registerClass(QStringLiteral("WABContactLocalWindowController"), [this] { return &windows; });
    }
    ~LocalContacts()
    {
        platform::ClassRegistry::unregisterClass(QStringLiteral("WABContactLocalWindowController"));
        WCKAddressBook::sharedAddressBook()->removeRecord(ann);
        WCKAddressBook::sharedAddressBook()->removeRecord(acme);
    }
    // The attendees "ann@", "acme@" and "gone@" (example.com) become the
    // two contacts and the stranger, as a lookup of their addresses would.
    void identify(const QList<WBRKAttendee *> &attendees) const
    {
        for (WBRKAttendee *attendee : attendees) {
            const QString name = attendee->email().section(QLatin1Char('@'), 0, 0);
            attendee->setUniqueId(name == QLatin1String("ann")    ? ann->uniqueId()
                                  : name == QLatin1String("acme") ? acme->uniqueId()
                                                                  : stranger);
        }
    }
    // ATTENDEE lines of the three.
    static QString attendeeLines()
    {
        return QStringLiteral("ATTENDEE;CN=Ann:mailto:ann@example.com\r\nATTENDEE;CN=Acme:mailto:acme@example.com\r\n"
                              "ATTENDEE;CN=Gone:mailto:gone@example.com\r\n");
    }
};

struct ContactRow
{
    const char *what;
    QModelIndex index;
    QString uniqueId;
    bool button;
};

// `selected` answers the list's selected row; `galleryName` names the image
// of the list.
inline void expectContactRowsOpenTheirContact(WTKTableView *table, FakeContactWindows &windows,
                                              const QList<ContactRow> &rows, const std::function<QObject *()> &selected,
                                              const QString &galleryName)
{
    const auto button = [&](const QModelIndex &index) {
        return WABTaskSourceRows::rowButtonRect(table->visualRect(index), false);
    };
    const QImage grab = table->viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_TRUE(saveGalleryImage(galleryName, grab));
    const qreal ratio = grab.devicePixelRatio();
    const auto scaled = [ratio](const QRect &r) {
        return QRect((QPointF(r.topLeft()) * ratio).toPoint(), (QSizeF(r.size()) * ratio).toSize());
    };
    for (const ContactRow &row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(row.index.isValid());
        // The disc with the arrow's white shaft across its middle; a row
        // without a button shows its count badge there (grey too), whose
        // figure crosses that line in a single stroke.
        const QRect drawn = scaled(button(row.index));
        const int disc = rowButtonDiscPixels(grab, drawn);
        int shaft = 0;
        for (int x = drawn.left(); x <= drawn.right(); ++x) {
            const QColor pixel = grab.pixelColor(x, drawn.center().y());
            shaft += pixel.red() > 225 && pixel.green() > 225 && pixel.blue() > 225 ? 1 : 0;
        }
        if (row.button) {
            EXPECT_GT(disc, 40) << "the button is drawn";
            EXPECT_GE(shaft, 5) << "with its arrow";
        } else {
            EXPECT_LT(shaft, 4) << "no button";
        }

        // A press on the button's place.
        windows.opened.clear();
        QObject *before = selected();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, button(row.index).center());
        if (row.button) {
            EXPECT_EQ(windows.opened, QStringList{row.uniqueId});
            EXPECT_EQ(table->lastTrackedRow(), row.index.row());
            EXPECT_EQ(selected(), before) << "the button does not select its row";
            windows.opened.clear();
            QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, button(row.index).center());
            EXPECT_EQ(windows.opened, QStringList{row.uniqueId}) << "a double click on the button opens once";
        } else {
            EXPECT_TRUE(windows.opened.isEmpty());
            EXPECT_EQ(table->lastTrackedRow(), -1);
        }

        // A double click on the row's name: the row is selected and its
        // contact asked for (the contact windows open none for an id no
        // contact has).
        windows.opened.clear();
        const QRect place = table->visualRect(row.index);
        const QPoint name(place.left() + 40, place.center().y());
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, name);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, name);
        QCoreApplication::processEvents();
        EXPECT_EQ(windows.opened, QStringList{row.uniqueId}) << "a double click on the row";
    }
}

// The filter pane of a peer's browser shown on screen, the rows of the
// three contacts found in it and checked.
template <class Filter>
void expectPeerContactRows(Filter *filter, LocalContacts &contacts, const QString &galleryName)
{
    QWidget *pane = filter->filterView();
    pane->resize(240, 420);
    pane->show();
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(1);
    }
    auto *table = dynamic_cast<WTKTableView *>(filter->filterTableView());
    ASSERT_NE(table, nullptr);
    const auto rowOf = [&](const QString &uniqueId) {
        const auto groups = filter->groups();
        for (qsizetype row = 0; row < groups.size(); ++row)
            if (groups.at(row)->order() == 0 && groups.at(row)->refUID() == uniqueId)
                return table->model()->index(int(row), 0);
        return QModelIndex();
    };
    expectContactRowsOpenTheirContact(table, contacts.windows,
                                      {{"person", rowOf(contacts.ann->uniqueId()), contacts.ann->uniqueId(), true},
                                       {"company", rowOf(contacts.acme->uniqueId()), contacts.acme->uniqueId(), true},
                                       {"unknown person", rowOf(contacts.stranger), contacts.stranger, false}},
                                      [filter] { return filter->selectedGroup(); }, galleryName);

    // A double click on a heading opens nothing, though a contact's row was
    // selected before it; choosing a row shows the search last run in it in
    // the main window's search field.
    FakeSearchField field;
    platform::ClassRegistry::registerClass(QStringLiteral("WABController"), [&field] { return &field; });
    const auto groups = filter->groups();
    int heading = -1;
    for (qsizetype row = 0; row < groups.size(); ++row)
        if (!groups.at(row)->isSelectable())
            heading = int(row);
    ASSERT_GE(heading, 0);
    const QModelIndex ann = rowOf(contacts.ann->uniqueId());
    const QModelIndex acme = rowOf(contacts.acme->uniqueId());
    const auto pointIn = [&](const QModelIndex &index) {
        const QRect place = table->visualRect(index);
        return QPoint(place.left() + 40, place.center().y());
    };
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, pointIn(ann));
    ASSERT_EQ(filter->selectedGroup(), groups.at(ann.row()));
    contacts.windows.opened.clear();
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, pointIn(table->model()->index(heading, 0)));
    QCoreApplication::processEvents();
    EXPECT_TRUE(contacts.windows.opened.isEmpty()) << contacts.windows.opened.join(u',').toStdString();

    groups.at(ann.row())->setSearch(QStringLiteral("lunch"));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, pointIn(acme));
    ASSERT_FALSE(field.shown.isEmpty());
    EXPECT_EQ(field.shown.last(), QString());
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, pointIn(ann));
    EXPECT_EQ(field.shown.last(), QStringLiteral("lunch"));
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABController"));
    pane->hide();
}
