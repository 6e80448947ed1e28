// The Appearance pane: what it shows from the stored keys, what restoring
// defaults writes at once, what a save stores and pushes into the modules,
// and the start-up push.

#include "ShellWindowTestSupport.h"

#include "WABAppearanceApplier.h"
#include "WABAppearanceController.h"
#include "WABAppearanceSettings.h"
#include "WABAppearanceView.h"
#include "WABListCellPainter.h"

#include "WTKCheckButtonCell.h"

#include "platform/foundation/UserDefaults.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPainter>
#include <QAbstractButton>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTableWidget>

#include <QRegularExpression>

#include <gtest/gtest.h>
#include "platform/testmain/GalleryHelper.h"

namespace {

using platform::defaults;

// A list controller that records what the appearance hands it.
class FakeList : public QObject
{
    Q_OBJECT
public:
    FakeList(const QString &name, QStringList *log)
        : m_name(name)
        , m_log(log)
    {
    }
    Q_INVOKABLE void setColorForTableView(const QColor &color) { note("row", color); }
    Q_INVOKABLE void setColorForDetailView(const QColor &color) { note("details", color); }
    Q_INVOKABLE void setColorForToday(const QColor &color) { note("today", color); }
    Q_INVOKABLE void setRowSizeForTableView(const QString &code)
    {
        m_log->append(m_name + QStringLiteral(" size ") + (code.isNull() ? QStringLiteral("nil") : code));
    }
    Q_INVOKABLE void updateDetailsViewWidth() { m_log->append(m_name + QStringLiteral(" width")); }
    Q_INVOKABLE void reloadCoverFlowView() { m_log->append(m_name + QStringLiteral(" cover")); }
    Q_INVOKABLE void setCoverDisplayMode(int mode) { m_log->append(m_name + QStringLiteral(" cover mode %1").arg(mode)); }

private:
    void note(const char *what, const QColor &color)
    {
        m_log->append(QStringLiteral("%1 %2 %3")
                          .arg(m_name, QLatin1String(what),
                               color.isValid() ? color.name(QColor::HexRgb).toUpper() : QStringLiteral("nil")));
    }
    QString m_name;
    QStringList *m_log;
};

// The communication center and the contacts module hand out the lists
// they hold: the center declares its own list class as the answer, the
// contacts module a plain object.
class FakeComOwner : public FakeList
{
    Q_OBJECT
public:
    FakeComOwner(const QString &name, QStringList *log)
        : FakeList(name, log)
        , m_result(name + QStringLiteral(".result"), log)
        , m_smart(name + QStringLiteral(".smartFilter"), log)
        , m_tab(name + QStringLiteral(".com4Contact"), log)
    {
    }
    Q_INVOKABLE FakeList *resultController() { return &m_result; }
    Q_INVOKABLE FakeList *smartFilterController() { return &m_smart; }
    Q_INVOKABLE QObject *com4ContactController() { return &m_tab; }

private:
    FakeList m_result, m_smart, m_tab;
};

const char *const appearanceKeys[] = {
    "ContactFontSizeIndex", "TaskFontSizeIndex", "EventFontSizeIndex", "ComFontSizeIndex", "3.2_ProjectFontSizeIndex",
    "3.2_ProjectResourcesFontSizeIndex", "3.6_ContactDetailSizeIndex", "3.6_TaskDetailSizeIndex",
    "3.6_EventDetailSizeIndex", "3.6_ComDetailSizeIndex", "3.6_ProjectDetailSizeIndex",
    "ContactAlternateRowButtonState", "TaskAlternateRowButtonState", "EventAlternateRowButtonState",
    "ComAlternateRowButtonState", "ContactAlternateRowColor", "TaskAlternateRowColor", "EventAlternateRowColor",
    "ComAlternateRowColor", "3.8_ContactDetailsViewBackgroundColor", "3.8_TaskDetailsViewBackgroundColor",
    "3.8_EventDetailsViewBackgroundColor", "3.8_ComDetailsViewBackgroundColor",
    "3.8_ProjectDetailsViewBackgroundColor", "3.8_EventTodayBackgroundColor", "3.6_ContactCoverFlowMode",
    "3.6_CoverFlowBigSizeEnabled", "3.6_ContactCoverFlowHideDetailView", "TaskCheckBoxButtonMode",
    "WABLabelControllerColorText", "WABLabelControllerColorTextInCalendarView",
    "WABLabelControllerColorEventBackgroundInMonthCalendarView", "WABLabelControllerColorBackground",
    "WABLabelControllerColorBrightness", "WABLabelControllerColorIcon", "AppearanceIndex"};

class AppearanceTest : public ::testing::Test
{
protected:
    void SetUp() override { clear(); }
    void TearDown() override
    {
        for (const QString &name : std::as_const(registered))
            platform::ClassRegistry::unregisterClass(name);
        delete WABAppearanceController::sharedInstance();
        clear();
    }
    static void clear()
    {
        for (const char *key : appearanceKeys)
            defaults().removeObjectForKey(QLatin1String(key));
    }
    template <class Fake = FakeList>
    void addLists(std::initializer_list<const char *> names)
    {
        for (const char *name : names) {
            lists.push_back(std::make_unique<Fake>(QLatin1String(name), &log));
            FakeList *list = lists.back().get();
            platform::ClassRegistry::registerClass(QLatin1String(name), [list] { return list; });
            registered.append(QLatin1String(name));
        }
    }
    QStringList linesOf(const QString &prefix) const
    {
        QStringList found;
        for (const QString &line : log)
            if (line.startsWith(prefix))
                found << line;
        return found;
    }

    QStringList log;
    std::vector<std::unique_ptr<FakeList>> lists;
    QStringList registered;
};

TEST_F(AppearanceTest, LoadingBoundsStoredIndexesAndMapsTheCheckBoxStyle)
{
    defaults().setInteger(3, QStringLiteral("3.6_TaskDetailSizeIndex"));
    defaults().setInteger(-1, QStringLiteral("3.6_EventDetailSizeIndex"));
    defaults().setInteger(2, QStringLiteral("3.6_ComDetailSizeIndex"));
    defaults().setInteger(2, QStringLiteral("3.6_ContactCoverFlowMode"));
    defaults().setInteger(7, QStringLiteral("TaskCheckBoxButtonMode"));
    defaults().setInteger(2, QStringLiteral("EventFontSizeIndex"));
    const WABAppearance shown = WABAppearanceSettings::load(defaults());
    EXPECT_EQ(shown.detailSize[WABAppearance::Tasks], 0);
    EXPECT_EQ(shown.detailSize[WABAppearance::Events], 0);
    EXPECT_EQ(shown.detailSize[WABAppearance::Communications], 2);
    EXPECT_EQ(shown.coverFlowMode, 0);
    EXPECT_EQ(shown.checkBoxItem, 1);
    EXPECT_EQ(shown.fontSize[WABAppearance::Events], 2);
    EXPECT_EQ(shown.alternateColor[0], WABAppearanceSettings::alternateRowBlue());
    EXPECT_EQ(shown.detailsBackground[4], QColor(Qt::white));
    EXPECT_EQ(shown.todayColor.name().toUpper(), QStringLiteral("#E9EFF7"));

    // The mapping both ways: stored 2 is item 0, stored 0 item 2.
    for (const auto &[stored, item] : {std::pair{2, 0}, {1, 1}, {0, 2}}) {
        EXPECT_EQ(WABAppearanceSettings::checkBoxItemForStored(stored), item);
        EXPECT_EQ(WABAppearanceSettings::storedForCheckBoxItem(item), stored);
    }
    // A task width shown as 0 after a stored 3 counts as a change when stored.
    const std::array<bool, 5> changed = WABAppearanceSettings::store(shown, defaults());
    EXPECT_TRUE(changed[WABAppearance::Tasks]);
    EXPECT_FALSE(changed[WABAppearance::Communications]);
    EXPECT_EQ(defaults().integerForKey(QStringLiteral("3.6_TaskDetailSizeIndex")), 0);
}

TEST_F(AppearanceTest, RowColoursAreStoredAsFourComponentTexts)
{
    const QVariantList grey = WABAppearanceSettings::encodeRowColor(QColor::fromRgbF(0.5f, 0.5f, 0.5f, 0.75f));
    ASSERT_EQ(grey.size(), 4);
    EXPECT_EQ(grey[0].toString(), grey[1].toString());
    EXPECT_EQ(grey[1].toString(), grey[2].toString());
    EXPECT_NEAR(grey[3].toString().toDouble(), 0.75, 1e-4);
    EXPECT_EQ(grey[3].toString().section(QLatin1Char('.'), 1).size(), 6); // "%f"
    const QColor back = WABAppearanceSettings::decodeRowColor(grey, Qt::red);
    EXPECT_NEAR(back.alphaF(), 0.75, 1e-4);
    EXPECT_NEAR(back.redF(), 0.5, 1e-3);
    EXPECT_EQ(WABAppearanceSettings::decodeRowColor(QVariantList{1, 2}, Qt::red), QColor(Qt::red));
    for (const auto &[index, width] : {std::pair{0, 280}, {1, 330}, {2, 380}, {3, 280}, {-1, 280}})
        EXPECT_EQ(WABAppearanceSettings::detailsViewWidth(index), width);
}

TEST_F(AppearanceTest, FirstOpeningShowsFactoryValuesAndWritesOnlyTheImmediateKeys)
{
    WABAppearanceController *pane = WABAppearanceController::sharedInstance();
    pane->setupPreferences();
    EXPECT_FALSE(defaults().boolForKey(QStringLiteral("WABLabelControllerColorText")));
    EXPECT_TRUE(defaults().boolForKey(QStringLiteral("WABLabelControllerColorIcon")));
    EXPECT_DOUBLE_EQ(defaults().doubleForKey(QStringLiteral("WABLabelControllerColorBrightness")), 0.7);
    EXPECT_EQ(defaults().integerForKey(QStringLiteral("TaskCheckBoxButtonMode")), 2);
    EXPECT_FALSE(defaults().objectForKey(QStringLiteral("ContactFontSizeIndex")).isValid());
    EXPECT_EQ(pane->view()->appearance(), WABAppearanceSettings::factory());
    // Background on: the brightness slider is usable.
    EXPECT_TRUE(pane->view()->brightnessSlider()->isEnabled());

    pane->savePreferences();
    EXPECT_TRUE(defaults().objectForKey(QStringLiteral("ContactFontSizeIndex")).isValid());
    EXPECT_EQ(defaults().integerForKey(QStringLiteral("3.2_ProjectResourcesFontSizeIndex")), 1);

    QDir().mkpath(galleryDirectory());
    QWidget *view = pane->preferencesClientView();
    view->resize(580, 380);
    view->grab().save(galleryDirectory() + QStringLiteral("/PelmoraAppearancePane.png"));
    pane->displayPreferencesTab(1 + WABAppearance::Contacts);
    EXPECT_EQ(pane->view()->tabs()->currentIndex(), 1);
    pane->displayPreferencesTab(9); // no such tab
    EXPECT_EQ(pane->view()->tabs()->currentIndex(), 1);
    view->grab().save(galleryDirectory() + QStringLiteral("/PelmoraAppearanceContacts.png"));
}

// A later opening: what was stored is shown, the check-box style goes back
// in its mapped form at once, and the first save stores every key although
// nothing was touched.
TEST_F(AppearanceTest, ALaterOpeningShowsTheStoredChoicesAndTheFirstSaveStoresThemAll)
{
    defaults().setBool(true, QStringLiteral("WABLabelControllerColorText"));
    defaults().setBool(false, QStringLiteral("WABLabelControllerColorBackground"));
    defaults().setDouble(0.25, QStringLiteral("WABLabelControllerColorBrightness"));
    defaults().setInteger(7, QStringLiteral("TaskCheckBoxButtonMode"));
    defaults().setInteger(0, QStringLiteral("ComAlternateRowButtonState"));
    defaults().setInteger(1, QStringLiteral("TaskAlternateRowButtonState"));

    WABAppearanceController *pane = WABAppearanceController::sharedInstance();
    pane->setupPreferences();
    WABAppearanceView *view = pane->view();
    EXPECT_EQ(defaults().integerForKey(QStringLiteral("TaskCheckBoxButtonMode")), 1);
    EXPECT_EQ(view->checkBoxPopup()->currentIndex(), 1);
    EXPECT_TRUE(view->labelSwitchBox(WABAppearanceView::ColorText)->isChecked());
    EXPECT_FALSE(view->labelSwitchBox(WABAppearanceView::ColorBackground)->isChecked());
    EXPECT_FALSE(view->brightnessSlider()->isEnabled());
    // Each colour well is usable exactly while its alternate-row switch is on.
    EXPECT_FALSE(view->alternateRowSwitch(WABAppearance::Communications)->isChecked());
    EXPECT_FALSE(view->alternateRowWell(WABAppearance::Communications)->isEnabled());
    EXPECT_TRUE(view->alternateRowWell(WABAppearance::Tasks)->isEnabled());
    // Loading wrote none of the keys the save stores.
    EXPECT_FALSE(defaults().objectForKey(QStringLiteral("ContactFontSizeIndex")).isValid());

    pane->savePreferences();
    EXPECT_TRUE(defaults().objectForKey(QStringLiteral("ContactFontSizeIndex")).isValid());
    EXPECT_EQ(defaults().stringForKey(QStringLiteral("3.8_EventTodayBackgroundColor")), QStringLiteral("#E9EFF7"));
    EXPECT_EQ(defaults().integerForKey(QStringLiteral("ComAlternateRowButtonState")), 0);
    // Absent widths shown as 0 are no change and stay unstored.
    EXPECT_FALSE(defaults().objectForKey(QStringLiteral("3.6_TaskDetailSizeIndex")).isValid());
    // Restoring the factory values with nothing changed since is still saved.
    pane->defaultsActivated(nullptr);
    EXPECT_TRUE(view->brightnessSlider()->isEnabled());
    pane->savePreferences();
    EXPECT_EQ(defaults().integerForKey(QStringLiteral("ComAlternateRowButtonState")), 1);
}

TEST_F(AppearanceTest, LabelSwitchesAreStoredAtOnceAndRecolourTheExample)
{
    WABAppearanceController *pane = WABAppearanceController::sharedInstance();
    pane->setupPreferences();
    WABAppearanceView *view = pane->view();
    view->labelSwitchBox(WABAppearanceView::ColorText)->setChecked(true);
    EXPECT_TRUE(defaults().boolForKey(QStringLiteral("WABLabelControllerColorText")));
    EXPECT_EQ(view->exampleTable()->item(0, 0)->foreground().color(), QColor(Qt::red));
    view->labelSwitchBox(WABAppearanceView::ColorBackground)->setChecked(false);
    EXPECT_FALSE(defaults().boolForKey(QStringLiteral("WABLabelControllerColorBackground")));
    EXPECT_FALSE(view->brightnessSlider()->isEnabled());
    view->tabs()->setCurrentIndex(0);
    view->resize(580, 380);
    view->grab().save(galleryDirectory() + QStringLiteral("/PelmoraAppearanceLabels.png"));
}

// The example rows wear the label dot the lists draw: the category colour on
// the lower right of the icon with the toolkit's gloss lighting its top.
TEST_F(AppearanceTest, TheExampleIconsWearTheGlossedLabelDotOnlyWhileDotsAreOn)
{
    WABAppearanceController *pane = WABAppearanceController::sharedInstance();
    pane->setupPreferences();
    WABAppearanceView *view = pane->view();
    const auto icon = [&](int row) { return view->exampleTable()->item(row, 0)->icon().pixmap(16, 16).toImage(); };
    view->labelSwitchBox(WABAppearanceView::ColorIcon)->setChecked(false);
    const QImage plain[] = {icon(0), icon(1)};
    view->labelSwitchBox(WABAppearanceView::ColorIcon)->setChecked(true);
    const QColor hues[] = {QColor(Qt::red), QColor(Qt::blue)};
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        const QImage dotted = icon(row);
        ASSERT_EQ(dotted.size(), QSize(16, 16));
        EXPECT_EQ(dotted.pixelColor(2, 2), plain[row].pixelColor(2, 2)) << "the icon stays outside the dot";
        const QColor low = dotted.pixelColor(11, 14);
        const QColor high = dotted.pixelColor(11, 10);
        // The dot's lower part is its pure colour; the gloss lightens its top.
        EXPECT_EQ(low.rgb(), hues[row].rgb());
        const auto others = [&](const QColor &c) { return row == 0 ? c.green() + c.blue() : c.red() + c.green(); };
        EXPECT_GT(others(high), others(low) + 60) << "no gloss over the dot";
    }
    view->labelSwitchBox(WABAppearanceView::ColorIcon)->setChecked(false);
    EXPECT_EQ(icon(0), plain[0]);
}

// Each check-box style shows, off and on, the very box the task lists draw
// in the mode the choice stores.
TEST_F(AppearanceTest, TheCheckBoxExampleShowsTheBoxTheTaskListsDrawInTheChosenStyle)
{
    WABAppearanceController *pane = WABAppearanceController::sharedInstance();
    pane->setupPreferences();
    WABAppearanceView *view = pane->view();
    QComboBox *styles = view->checkBoxPopup();
    QList<QImage> shownOn;
    for (int item = 0; item < 3; ++item) {
        SCOPED_TRACE(item);
        styles->setCurrentIndex(item);
        Q_EMIT styles->activated(item);
        const int mode = int(defaults().integerForKey(QStringLiteral("TaskCheckBoxButtonMode")));
        const QIcon pictures = view->checkBoxExample()->icon();
        for (const bool on : {false, true}) {
            const QImage shown = pictures.pixmap(view->checkBoxExample()->iconSize(), QIcon::Normal, on ? QIcon::On : QIcon::Off)
                                     .toImage()
                                     .convertToFormat(QImage::Format_ARGB32_Premultiplied);
            ASSERT_FALSE(shown.isNull());
            QImage listed(shown.size(), QImage::Format_ARGB32_Premultiplied);
            listed.fill(Qt::transparent);
            {
                QPainter painter(&listed);
                WTKCheckButtonCell cell;
                WABListCellPainter::drawStatusBox(&painter, listed.rect(), cell, on ? 1 : 0, mode, QColor(), true);
            }
            EXPECT_EQ(shown, listed) << (on ? "on" : "off");
            if (on)
                shownOn << shown;
        }
    }
    EXPECT_NE(shownOn[0], shownOn[1]);
    EXPECT_NE(shownOn[1], shownOn[2]);
    view->tabs()->setCurrentIndex(2);
    view->resize(580, 380);
    view->grab().save(galleryDirectory() + QStringLiteral("/PelmoraAppearanceTasks.png"));
}

TEST_F(AppearanceTest, StartUpPushesTheStoredLookAndSkipsAbsentReceivers)
{
    addLists({"WABAddressBookController", "WABTaskLocalController", "WABTaskForContactController",
              "WABEventLocalController"});
    defaults().setInteger(0, QStringLiteral("TaskAlternateRowButtonState"));
    defaults().setObject(WABAppearanceSettings::encodeRowColor(Qt::red), QStringLiteral("TaskAlternateRowColor"));
    defaults().setInteger(1, QStringLiteral("ContactAlternateRowButtonState"));
    defaults().setInteger(1, QStringLiteral("ContactFontSizeIndex"));
    WABAppearanceApplier::applyStored(defaults());

    // Task lists: alternate rows off, whatever colour is stored.
    EXPECT_EQ(linesOf(QStringLiteral("WABTaskForContactController row")),
              QStringList{QStringLiteral("WABTaskForContactController row nil")});
    EXPECT_TRUE(linesOf(QStringLiteral("WABTaskLocalController row")).contains(
        QStringLiteral("WABTaskLocalController row nil")));
    // Contacts get everything although the sharing plug-in is absent.
    EXPECT_TRUE(log.contains(QStringLiteral("WABAddressBookController details #FFFFFF")));
    EXPECT_TRUE(log.contains(QStringLiteral("WABAddressBookController row #EDF3FE")));
    EXPECT_TRUE(log.contains(QStringLiteral("WABAddressBookController size 1")));
    // No size stored: nothing handed on (the lists take large).
    EXPECT_TRUE(log.contains(QStringLiteral("WABEventLocalController size nil")));
    EXPECT_TRUE(log.contains(QStringLiteral("WABEventLocalController today #E9EFF7")));
}

// A list made on first need is passed by at start; once made, it takes
// from applyStoredTo just what the start sends a list that was there.
TEST_F(AppearanceTest, AListMadeAfterTheStartTakesTheStoredLookThenAsAtTheStart)
{
    const char *names[] = {"WABProjectLocalController", "WABEventLocalController", "WABTaskLocalController"};
    addLists({"WABAddressBookController", names[0], names[1], names[2]});
    defaults().setInteger(1, WABAppearanceSettings::alternateRowStateKey(WABAppearance::Events));
    defaults().setInteger(2, WABAppearanceSettings::fontSizeKey(WABAppearance::Projects));
    defaults().setInteger(1, WABAppearanceSettings::fontSizeKey(WABAppearance::Tasks));
    bool made = false;
    for (int i = 0; i < 3; ++i) {
        FakeList *list = lists[size_t(i + 1)].get();
        platform::ClassRegistry::setMadeInstance(QLatin1String(names[i]),
                                                 [&made, list]() -> QObject * { return made ? list : nullptr; });
    }
    WABAppearanceApplier::applyStored(defaults());
    EXPECT_FALSE(linesOf(QStringLiteral("WABAddressBookController")).isEmpty());
    for (const char *name : names)
        EXPECT_TRUE(linesOf(QLatin1String(name)).isEmpty()) << name;

    made = true;
    log.clear();
    WABAppearanceApplier::applyStored(defaults());
    EXPECT_TRUE(log.contains(QStringLiteral("WABProjectLocalController size 2")));
    const QStringList atStart = log;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        const QStringList listsShare
            = atStart.filter(QRegularExpression(QStringLiteral("^%1 ").arg(QLatin1String(names[i]))));
        EXPECT_FALSE(listsShare.isEmpty());
        log.clear();
        WABAppearanceApplier::applyStoredTo(lists[size_t(i + 1)].get(), QLatin1String(names[i]), defaults());
        EXPECT_EQ(log, listsShare);
    }
}

TEST_F(AppearanceTest, SavingPushesAllFiveDetailsColoursAndOnlyChangedWidths)
{
    addLists({"WABAddressBookController", "WABTaskLocalController", "WABMosswickController", "WABEventLocalController",
              "WABProjectLocalController", "WABComCenterController", "WABHalvernController"});
    WABAppearanceController *pane = WABAppearanceController::sharedInstance();
    pane->setupPreferences();
    pane->savePreferences();
    log.clear();

    WABAppearanceView *view = pane->view();
    view->detailSizePopup(WABAppearance::Tasks)->setCurrentIndex(2);
    Q_EMIT view->detailSizePopup(WABAppearance::Tasks)->activated(2);
    pane->savePreferences();
    EXPECT_EQ(log.filter(QStringLiteral(" width")),
              QStringList({QStringLiteral("WABTaskLocalController width"), QStringLiteral("WABMosswickController width")}));
    for (const char *name : {"WABAddressBookController", "WABTaskLocalController", "WABEventLocalController",
                             "WABProjectLocalController", "WABComCenterController"})
        EXPECT_TRUE(log.contains(QLatin1String(name) + QStringLiteral(" details #FFFFFF"))) << name;
    EXPECT_TRUE(log.contains(QStringLiteral("WABTaskLocalController size 0")));

    // Nothing changed since: a second close sends nothing.
    log.clear();
    pane->savePreferences();
    EXPECT_TRUE(log.isEmpty());
}

// The communications tint reaches the center's results and smart-filter
// lists and a contact's communications tab, whatever class each owner
// declares for the list it hands out; switched off, each gets nothing.
TEST_F(AppearanceTest, SavingTintsTheCommunicationListsTheModulesHandOut)
{
    addLists<FakeComOwner>({"WABComCenterController", "WABAddressBookController"});
    WABAppearanceController *pane = WABAppearanceController::sharedInstance();
    pane->setupPreferences();
    WABAppearanceView *view = pane->view();
    struct Case {
        bool on;
        QString shown;
    };
    for (const Case &c : {Case{true, QStringLiteral("#FF0000")}, Case{false, QStringLiteral("nil")}}) {
        SCOPED_TRACE(c.shown.toStdString());
        WABAppearance chosen = view->appearance();
        chosen.alternateRows[WABAppearance::Communications] = c.on;
        chosen.alternateColor[WABAppearance::Communications] = Qt::red;
        view->setAppearance(chosen);
        Q_EMIT view->changed();
        log.clear();
        pane->savePreferences();
        EXPECT_EQ(log.filter(QRegularExpression(QStringLiteral("\\.\\w+ row "))).join(u'|').toStdString(),
                  (QStringList{QStringLiteral("WABComCenterController.result row ") + c.shown,
                               QStringLiteral("WABComCenterController.smartFilter row ") + c.shown,
                               QStringLiteral("WABAddressBookController.com4Contact row ") + c.shown})
                      .join(u'|')
                      .toStdString());
    }
}

// Closing the preferences window hands the contacts module the cover-flow
// mode just stored before it reloads its covers.
TEST_F(AppearanceTest, SavingSetsTheCoverModeBeforeTheCoversReload)
{
    addLists({"WABAddressBookController"});
    WABAppearanceController *pane = WABAppearanceController::sharedInstance();
    pane->setupPreferences();
    WABAppearanceView *view = pane->view();
    for (const int mode : {1, 0, 1}) {
        WABAppearance chosen = view->appearance();
        chosen.coverFlowMode = mode;
        view->setAppearance(chosen);
        Q_EMIT view->changed();
        log.clear();
        pane->savePreferences();
        EXPECT_EQ(defaults().integerForKey(QStringLiteral("3.6_ContactCoverFlowMode")), mode);
        const QStringList covers = log.filter(QStringLiteral(" cover"));
        EXPECT_EQ(covers, (QStringList{QStringLiteral("WABAddressBookController cover mode %1").arg(mode),
                                       QStringLiteral("WABAddressBookController cover")}))
            << covers.join(u'|').toStdString();
    }
}

} // namespace

#include "AppearanceTest.moc"
