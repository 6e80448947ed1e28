// The contact edition panel: its tab strip and draw modes, the header's
// e-mail and phone line, what each document delegate allows, and the pages
// that plug in through the registry.

#include "EditionFixture.h"

#include "WABKContactDetails.h"
#include "WABKCustomLabelController.h"
#include "WABKContactEditionController.h"
#include "WABKContactMultiEmail.h"
#include "WABKContactMultiPhone.h"
#include "WABKEditionLogic.h"
#include "WABKEditionPage.h"
#include "WABKEditionView.h"
#include "WABKLabelDataSource.h"
#include "WABKListEditorLogic.h"
#include "WTKDetailsPopUpButton.h"
#include "WTKStarSlider.h"
#include "WTKTRNavigationBar.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/testmain/EventuallyChecks.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QTest>

#include <functional>
#include <optional>

#include <gtest/gtest.h>

using namespace platform;

TEST(EditionPanelLogic, ButtonsShowTheirPagesAndDrawModesTheirLines)
{
    struct Case {
        int button;
        const char *key;
        int page;
        QList<int> lines;
    };
    const Case cases[] = {
        {0, "TabIdentity", 0, {}},          {1, "TabEmail", 1, {326}},  {2, "TabPhone", 2, {326}},
        {3, "TabAddresses", 3, {326}},      {4, "TabChatURL", 4, {326, 139, 124}},
        {5, "TabDates", 5, {}},             {6, "TabRelations", 6, {326, 149}},
        {7, "TabCustoms", 8, {326}},        {8, "TabNote", 7, {326}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_STREQ(wabkEditionTabs()[size_t(c.button)].titleKey, c.key);
        EXPECT_EQ(wabkEditionPageOfButton(c.button), c.page);
        EXPECT_EQ(wabkEditionButtonOfPage(c.page), c.button);
        EXPECT_EQ(wabkEditionLightLines(c.page), c.lines);
    }
    EXPECT_EQ(wabkEditionPageOfButton(9), -1);
}

TEST(EditionPanelLogic, MailAndPhoneLine)
{
    EXPECT_EQ(wabkMailAndPhoneLine("a@b.org", "555"), QStringLiteral("a@b.org - 555"));
    EXPECT_EQ(wabkMailAndPhoneLine("", "555"), QStringLiteral("555"));
    EXPECT_EQ(wabkMailAndPhoneLine("a@b.org", ""), QStringLiteral("a@b.org"));
    EXPECT_EQ(wabkMailAndPhoneLine("", ""), QString());
}

namespace {

// Clicks a button of the tab strip where the user would.
void clickTab(WTKTRNavigationBar *bar, int button)
{
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->rectForSegment(button).center());
}

} // namespace

TEST(EditionPanel, TabButtonsShowPagesAndDrawTheirLines)
{
    WABKContactEditionController panel;
    WABKEditionView *view = panel.editionView();
    view->resize(view->size());
    for (const auto &[button, page] : {std::pair{7, 8}, {8, 7}, {4, 4}, {5, 5}, {6, 6}, {0, 0}}) {
        SCOPED_TRACE(button);
        clickTab(panel.titleNavigBar(), button);
        EXPECT_EQ(panel.editionTabView()->currentIndex(), page);
        EXPECT_EQ(view->drawMode(), page);
        EXPECT_EQ(panel.titleNavigBar()->highligthedButtonIndex(), button);

        // The ground shows in the left margin, beside the pages.
        // Ground grey 242, light-grey lines at white 2/3, the grey line at 1/2.
        const QColor ground(242, 242, 242);
        const QColor lightGrey(170, 170, 170);
        const QImage image = view->grab().toImage();
        const int h = image.height();
        const QList<int> lines = wabkEditionLightLines(page);
        for (const int y : {326, 149, 139, 124}) {
            const QColor expected = lines.contains(y) ? lightGrey : ground;
            EXPECT_EQ(image.pixelColor(4, h - 1 - y), expected) << "line at " << y;
        }
        EXPECT_EQ(image.pixelColor(4, h - 1 - 200), ground);
        // The band: white at the top, grey at its bottom edge, the grey line under the strip.
        EXPECT_EQ(image.pixelColor(4, 0).lightness(), 255);
        EXPECT_LT(image.pixelColor(4, WABKEditionTopBandHeight - 1).lightness(), 230);
        EXPECT_EQ(image.pixelColor(4, h - 1 - (h - 118)), QColor(128, 128, 128));
    }
}

TEST(EditionPanel, HeaderFollowsTheEditorsOfItsOwnContact)
{
    WABKContactEditionController panel;
    const auto contact = seededEditionContact();
    panel.loadFromContact(*contact);
    EXPECT_EQ(panel.mailAndPhoneTextField()->text(), QStringLiteral("ada@example.org - +44 20 7946 0000"));

    const auto post = [](const QString &name, const QString &uid, const ABMutableMultiValue &values) {
        NotificationCenter::defaultCenter().postNotification(
            name, nullptr, {},
            {{QStringLiteral("Value"), QVariant::fromValue(std::make_shared<ABMutableMultiValue>(values))},
             {QStringLiteral("refUID"), uid}});
    };
    const QString phone = QStringLiteral("WABKContactPhoneHasChangedNotification");
    post(phone, QStringLiteral("OTHER:ABPerson"), editionMultiValue({{kABWorkLabel, QStringLiteral("999")}}));
    EXPECT_EQ(panel.mailAndPhoneTextField()->text(), QStringLiteral("ada@example.org - +44 20 7946 0000"));
    post(phone, contact->uniqueId(), editionMultiValue({{kABWorkLabel, QStringLiteral("111")}}));
    EXPECT_EQ(panel.mailAndPhoneTextField()->text(), QStringLiteral("ada@example.org - 111"));
    post(QStringLiteral("WABKContactEmailHasChangedNotification"), contact->uniqueId(), ABMutableMultiValue());
    EXPECT_EQ(panel.mailAndPhoneTextField()->text(), QStringLiteral("111"));

    // The panel's own phone editor reports through the same notification.
    panel.phoneEditor()->add();
    panel.phoneEditor()->commitText(panel.phoneEditor()->rowCount() - 1, QStringLiteral("222"));
    panel.phoneEditor()->togglePrimary(panel.phoneEditor()->rowCount() - 1);
    EXPECT_EQ(panel.mailAndPhoneTextField()->text(), QStringLiteral("222"));
    EXPECT_TRUE(panel.isDocumentEdited());
}

TEST(EditionPanel, ContactWithoutMailOrPhoneLeavesTheLineEmpty)
{
    WABKContactEditionController panel;
    auto contact = WCKEditableCopyPerson::personWithDictionary({{kABUIDProperty, QStringLiteral("E2:ABPerson")}});
    panel.loadFromContact(*contact);
    EXPECT_TRUE(panel.mailAndPhoneTextField()->text().isEmpty());
    EXPECT_FALSE(panel.isDocumentEdited());
}

// What each host of the panel allows: the contacts module everything, the
// sharing plug-in categories only, no delegate nothing.
TEST(EditionPanel, DocumentDelegateDecidesWhatIsShownLoadedAndSaved)
{
    struct Case {
        const char *name;
        std::optional<EditionAnswers> answers;
        bool categoriesEnabled;
        bool projectShown;
        bool ratingEnabled;
        bool assignItem;
    };
    const Case cases[] = {
        {"contacts module", EditionDelegate::contactsModule(), true, true, true, true},
        {"sharing plug-in", EditionDelegate::sharingPlugin(), true, false, false, false},
        {"no delegate", std::nullopt, false, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<EditionDelegate> delegate;
        if (c.answers)
            delegate = std::make_unique<EditionDelegate>(*c.answers);
        WABKContactEditionController panel;
        panel.setDocumentDelegate(delegate.get());
        auto contact = seededEditionContact();
        panel.loadFromContact(*contact);

        EXPECT_EQ(panel.categoryPopUpButton()->isEnabled(), c.categoriesEnabled);
        EXPECT_EQ(!panel.contactProjectPopUpButton()->isHidden(), c.projectShown);
        EXPECT_EQ(panel.ratingView()->reallyEnabled(), c.ratingEnabled);
        EXPECT_EQ(panel.ratingView()->value(), 3);
        const int items = panel.categoryPopUpButton()->count();
        EXPECT_EQ(items > 0 && panel.categoryPopUpButton()->itemText(items - 1) == QStringLiteral("Assign categories..."),
                  c.assignItem);
        if (c.categoriesEnabled) {
            EXPECT_EQ(delegate->categories.lastType, 1);
            EXPECT_EQ(panel.primaryCategory(), QStringLiteral("c2"));
            EXPECT_EQ(panel.categoryPopUpButton()->currentIndex(), 2);
            panel.categoryActivated(3); // "Work" becomes primary, the others stay
        }
        if (c.projectShown) {
            ASSERT_NE(delegate->lastProject, nullptr);
            EXPECT_EQ(delegate->lastProject->popUp, panel.contactProjectPopUpButton());
            EXPECT_EQ(delegate->projectsAskedFor, QStringList{contact->uniqueId()});
        }

        panel.saveToContact(*contact);
        if (c.projectShown) {
            EXPECT_EQ(delegate->lastProject->savedFor, QStringList{contact->uniqueId()});
        }
        if (delegate && !c.projectShown) {
            EXPECT_EQ(delegate->projectRequests, 0);
        }
        const QSet<QString> expectedCategories = c.categoriesEnabled
                                                     ? QSet<QString>{"c1", "c2", "c3"}
                                                     : QSet<QString>{"c1", "c2"};
        EXPECT_EQ(contact->categoryIds(), expectedCategories);
        EXPECT_EQ(contact->primaryCategoryId(), c.categoriesEnabled ? QStringLiteral("c3") : QStringLiteral("c2"));
        EXPECT_EQ(contact->rating().toInt(), 3);
    }
}

// The project pop-up follows the host's selector: a tick marks the panel
// edited, each load asks for a selector of its own, and a host without
// projects to offer leaves the pop-up hidden.
TEST(EditionPanel, ProjectSelectorChangesMarkThePanelEditedAndEachLoadGetsItsOwn)
{
    EditionDelegate delegate(EditionDelegate::contactsModule());
    WABKContactEditionController panel;
    panel.setDocumentDelegate(&delegate);
    int signalled = 0;
    QObject::connect(&panel, &WABKContactEditionController::documentEdited, [&signalled] { ++signalled; });
    auto contact = seededEditionContact();
    panel.loadFromContact(*contact);
    ASSERT_NE(delegate.lastProject, nullptr);
    EXPECT_FALSE(panel.isDocumentEdited());

    QPointer<EditionProjectSelector> first = delegate.lastProject;
    first->tick();
    EXPECT_TRUE(panel.isDocumentEdited());
    EXPECT_EQ(signalled, 1);

    auto other = seededEditionContact({{kABUIDProperty, QStringLiteral("E3:ABPerson")}});
    panel.loadFromContact(*other);
    EXPECT_TRUE(first.isNull()) << "the previous contact's selector goes with its load";
    ASSERT_NE(delegate.lastProject, nullptr);
    EXPECT_EQ(delegate.projectsAskedFor.last(), QStringLiteral("E3:ABPerson"));
    EXPECT_FALSE(panel.isDocumentEdited());
    panel.saveToContact(*other);
    EXPECT_EQ(delegate.lastProject->savedFor, QStringList{QStringLiteral("E3:ABPerson")});

    delegate.offersProjects = false;
    delegate.lastProject = nullptr;
    panel.loadFromContact(*contact);
    EXPECT_TRUE(panel.contactProjectPopUpButton()->isHidden());
    panel.saveToContact(*contact); // nothing to save the steps with
    EXPECT_EQ(delegate.projectRequests, 3);
}

// A label chosen for a phone, from the pop-up or as one of the user's own,
// marks the panel edited at once: leaving the editor then saves it, even
// while the row still pulses before its values are posted.
TEST(EditionPanel, ALabelChosenForAPhoneMarksThePanelEditedAtOnce)
{
    WABKCustomLabelController::setResponder([] { return std::pair{QStringLiteral("boat"), false}; });
    const struct {
        const char *what;
        std::function<void(WABKContactMultiPhone &)> choose;
        QString label;
    } cases[] = {
        {"a title of the pop-up",
         [](WABKContactMultiPhone &phones) {
             phones.chooseLabelItem(0, int(phones.labelTitles().indexOf(wabkTitleForLabel(kABPhoneWorkLabel))));
         },
         kABPhoneWorkLabel},
        {"Custom... and a label typed",
         [](WABKContactMultiPhone &phones) { phones.chooseLabelItem(0, int(phones.labelTitles().size()) + 1); },
         QStringLiteral("boat")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EditionDelegate delegate(EditionDelegate::contactsModule());
        WABKContactEditionController panel;
        panel.setDocumentDelegate(&delegate);
        auto contact = seededEditionContact();
        panel.loadFromContact(*contact);
        ASSERT_FALSE(panel.isDocumentEdited());
        c.choose(*panel.phoneEditor());
        EXPECT_TRUE(panel.isDocumentEdited());
        panel.saveToContact(*contact);
        const auto phones = ABMultiValue::fromVariant(contact->valueForProperty(kABPhoneProperty));
        ASSERT_TRUE(phones);
        EXPECT_EQ(phones->labelAtIndex(0), c.label);
    }
    WABKCustomLabelController::setResponder({});
}

// The panel's e-mails editor has no filter and always pulses: a label of
// the user's own pulses its row, then the panel's e-mail tab button (index
// 1), and is saved; a title typed as a built-in one stores that label.
TEST(EditionPanel, ACustomLabelForAnEmailPulsesTheRowThenTheEmailTab)
{
    const struct {
        const char *typed;
        QString saved;
    } cases[] = {
        {"club", QStringLiteral("club")},
        {nullptr, kABEmailHomeLabel}, // the title of home, typed
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : "home title");
        const QString typed = c.typed ? QString::fromUtf8(c.typed) : wabkTitleForLabel(kABEmailHomeLabel);
        WABKCustomLabelController::setResponder([typed] { return std::pair{typed, false}; });
        EditionDelegate delegate(EditionDelegate::contactsModule());
        WABKContactEditionController panel;
        panel.setDocumentDelegate(&delegate);
        auto contact = seededEditionContact();
        panel.loadFromContact(*contact);
        WABKContactMultiEmail *emails = panel.emailEditor();
        ASSERT_TRUE(emails->filterLabel().isEmpty());
        EXPECT_EQ(emails->popupItems().last(), QStringLiteral("Custom..."));
        QList<int> pulses; // -1 for the row, else the bar button
        QObject::connect(emails, &WABKLabelledListEditor::rowPulseStarted, [&] { pulses << -1; });
        QObject::connect(emails, &WABKLabelledListEditor::navigationPulseStarted, [&](int button) {
            pulses << button;
            EXPECT_TRUE(panel.titleNavigBar()->isPulsing());
        });
        bool barStopped = false;
        QObject::connect(emails, &WABKLabelledListEditor::navigationPulseStopped, [&] { barStopped = true; });
        emails->chooseLabelItem(0, int(emails->labelTitles().size()) + 1);
        EXPECT_EQ(pulses, QList<int>{-1});
        EXPECT_TRUE(panel.isDocumentEdited());
        EXPECT_EVENTUALLY_WITH_TIMEOUT(barStopped, 20000);
        EXPECT_EQ(pulses, (QList<int>{-1, 1}));
        EXPECT_EQ(emails->rowCount(), 1) << "unfiltered: the row stays";
        panel.saveToContact(*contact);
        const auto saved = ABMultiValue::fromVariant(contact->valueForProperty(kABEmailProperty));
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->labelAtIndex(0), c.saved);
    }
    WABKCustomLabelController::setResponder({});
}

namespace {

// A page that records the panel's calls into a shared log.
class RecordingPage : public WABKEditionPage
{
public:
    explicit RecordingPage(QStringList *log) : m_log(log) {}
    QWidget *contactItemView() override
    {
        if (!m_view)
            m_view = new QLabel(QStringLiteral("recording page"));
        return m_view;
    }
    void loadFromContact(const WCKPerson &contact) override
    {
        *m_log << QStringLiteral("load %1 delegate=%2").arg(contact.uniqueId()).arg(m_delegate != nullptr);
    }
    void saveToContact(WCKPerson &contact) override
    {
        // The panel's own fields are written before the pages.
        *m_log << QStringLiteral("save first=%1").arg(contact.valueForProperty(kABFirstNameProperty).toString());
    }
    void setDocumentDelegate(WABKContactDocumentProtocol *delegate) override { m_delegate = delegate; }
    void setLabelDataSource(WABKLabelDataSource *source) override { *m_log << QStringLiteral("labels %1").arg(source != nullptr); }
    void saveRolesToGroup() override { *m_log << QStringLiteral("roles"); }

private:
    QStringList *m_log;
    QPointer<QWidget> m_view;
    WABKContactDocumentProtocol *m_delegate = nullptr;
};

class NoLabels : public WABKLabelDataSource
{
public:
    QStringList labelsForProperty(const QString &) const override { return {}; }
    void addLabel(const QString &, const QString &) override {}
};

// Replaces a slot's page for one test and puts the previous one back.
class SlotOverride
{
public:
    SlotOverride(WABKEditionSlot slot, WABKEditionPageFactory factory)
        : m_slot(slot), m_previous(WABKEditionPageRegistry::factory(slot))
    {
        WABKEditionPageRegistry::registerPage(slot, std::move(factory));
    }
    ~SlotOverride() { WABKEditionPageRegistry::registerPage(m_slot, m_previous); }

private:
    WABKEditionSlot m_slot;
    WABKEditionPageFactory m_previous;
};

} // namespace

TEST(EditionPanel, RegisteredPagesAreHostedLoadedAndSavedAfterThePanelsFields)
{
    QStringList log;
    SlotOverride people(WABKEditionSlot::People, [&log] { return std::make_unique<RecordingPage>(&log); });
    SlotOverride urls(WABKEditionSlot::URLs, {});

    WABKContactEditionController panel;
    EXPECT_EQ(panel.pageForSlot(WABKEditionSlot::URLs), nullptr);
    WABKEditionPage *page = panel.relationController();
    ASSERT_NE(page, nullptr);
    // The note tab is the library's own.
    EXPECT_NE(qobject_cast<WABKContactDetails *>(panel.pageForSlot(WABKEditionSlot::Note)), nullptr);
    EXPECT_EQ(page->contactItemView()->parentWidget(), panel.editionTabView()->widget(6));

    NoLabels labels;
    panel.setLabelDataSource(&labels);
    EditionDelegate delegate(EditionDelegate::sharingPlugin());
    panel.setDocumentDelegate(&delegate);
    auto contact = seededEditionContact();
    panel.loadFromContact(*contact);
    EXPECT_FALSE(panel.isDocumentEdited());
    page->markEdited();
    EXPECT_TRUE(panel.isDocumentEdited());

    panel.identityField(WABKIdentityField::FirstName)->setEditText(QStringLiteral("Augusta"));
    panel.saveToContact(*contact);
    panel.relationController()->saveRolesToGroup();
    EXPECT_EQ(log, (QStringList{"labels 1", "load E1:ABPerson delegate=1", "save first=Augusta", "roles"}));
}
