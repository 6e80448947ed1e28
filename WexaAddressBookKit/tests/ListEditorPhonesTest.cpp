// The labelled list editors on phones and e-mails: filters, titles, moves
// out of a filtered editor, shared working values, removal, copy and paste.

#include "WABKContactMultiEmail.h"
#include "platform/testmain/EventuallyChecks.h"
#include "WABKContactMultiPhone.h"
#include "WABKCustomLabelController.h"
#include "WABKLabelDataSource.h"
#include "WABKListEditorLogic.h"

#include "WCKEditableCopyPerson.h"
#include "WCKGlobals.h"
#include "WTKTableView.h"
#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/ui/ResponderChain.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace platform;

namespace {

QVariant numbers(std::initializer_list<std::pair<QString, QString>> entries, int primary = 0)
{
    ABMutableMultiValue mv;
    for (const auto &[label, value] : entries)
        mv.addValue(value, label);
    if (primary >= 0 && primary < mv.count())
        mv.setPrimaryIdentifier(mv.identifierAtIndex(primary));
    return mv.toVariant();
}

WCKEditableCopyPersonPtr contactWith(const QString &uid, const QString &property, const QVariant &values)
{
    auto person = WCKEditableCopyPerson::personWithDictionary({{kABUIDProperty, uid}});
    if (values.isValid())
        person->setValueForProperty(values, property);
    return person;
}

QStringList shownTexts(const WABKLabelledListEditor &editor)
{
    QStringList texts;
    for (int row = 0; row < editor.rowCount(); ++row)
        texts << editor.textAtRow(row);
    return texts;
}

class MemoryLabels : public WABKLabelDataSource
{
public:
    QStringList labels;
    QStringList labelsForProperty(const QString &) const override { return labels; }
    void addLabel(const QString &label, const QString &) override
    {
        if (!labels.contains(label))
            labels << label;
    }
};

class ListEditors : public ::testing::Test
{
protected:
    void SetUp() override
    {
        contact = contactWith(QStringLiteral("P1:ABPerson"), kABPhoneProperty,
                              numbers({{kABPhoneHomeLabel, QStringLiteral("1 home")},
                                       {kWCKPhoneMobileWorkLabel, QStringLiteral("2 work mobile")},
                                       {QStringLiteral("boat"), QStringLiteral("3 boat")},
                                       {kABPhoneWorkLabel, QStringLiteral("4 work")}},
                                      1));
    }
    void TearDown() override { WABKCustomLabelController::setResponder({}); }

    std::unique_ptr<WABKContactMultiPhone> phones(const QString &filter)
    {
        auto editor = std::make_unique<WABKContactMultiPhone>();
        editor->setFilterLabel(filter);
        editor->loadFromContact(*contact);
        return editor;
    }

    WCKEditableCopyPersonPtr contact;
};

} // namespace

TEST(ListEditorLogic, FilterShowsEachGroupUnderItsFilterLabelOnly)
{
    const auto family = wabkPhoneFamily();
    struct Case {
        QString label;
        QString filter;
        bool shown;
    } cases[] = {
        {kWCKPhoneMobileWorkLabel, kABWorkLabel, true},
        {kWCKPhoneMobileWorkLabel, kABOtherLabel, false},
        {kWCKPhoneMobileWorkLabel, kABHomeLabel, false},
        {QStringLiteral("boat"), kABWorkLabel, false},
        {QStringLiteral("boat"), kABOtherLabel, true},
        {kABPhonePagerLabel, kABHomeLabel, true},
        {kABPhonePagerLabel, kABWorkLabel, false},
        {kABOtherLabel, kABOtherLabel, true},
        {kABPhoneHomeLabel, QString(), true},
        {kABPhoneHomeLabel, QStringLiteral("elsewhere"), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(wabkRowPassesFilter(family, c.label, c.filter), c.shown) << qPrintable(c.label + " / " + c.filter);

    const auto email = wabkEmailFamily();
    EXPECT_TRUE(wabkRowPassesFilter(email, kABEmailWorkLabel, kABWorkLabel));
    EXPECT_FALSE(wabkRowPassesFilter(email, kABEmailWorkLabel, kABOtherLabel));
    EXPECT_TRUE(wabkRowPassesFilter(email, QStringLiteral("club"), kABOtherLabel));
}

TEST(ListEditorLogic, TitlesTurnBackIntoBuiltInLabelsAndTheirGroups)
{
    const auto family = wabkPhoneFamily();
    for (const QString &label : family.popupLabels)
        EXPECT_EQ(wabkLabelForTitle(family, wabkTitleForLabel(label)), label) << qPrintable(label);
    EXPECT_EQ(wabkLabelForTitle(family, QStringLiteral("boat")), QStringLiteral("boat"));

    struct Case {
        QString filter;
        QString title;
        WABKLabelChange::Kind kind;
        QString target;
        int button;
    } cases[] = {
        {kABWorkLabel, wabkTitleForLabel(kWCKPhonePagerWorkLabel), WABKLabelChange::Stays, {}, 0},
        {kABWorkLabel, wabkTitleForLabel(kABPhoneHomeLabel), WABKLabelChange::MovesOut, kABHomeLabel, 1},
        {kABWorkLabel, QStringLiteral("boat"), WABKLabelChange::MovesOut, kABOtherLabel, 3},
        {kABHomeLabel, wabkTitleForLabel(kABPhoneWorkFAXLabel), WABKLabelChange::MovesOut, kABWorkLabel, 2},
        {kABOtherLabel, QStringLiteral("boat"), WABKLabelChange::Stays, {}, 0},
        {kABOtherLabel, wabkTitleForLabel(kABPhoneMobileLabel), WABKLabelChange::MovesOut, kABHomeLabel, 1},
        {QString(), wabkTitleForLabel(kABPhoneMobileLabel), WABKLabelChange::Unfiltered, {}, 0},
        {QStringLiteral("elsewhere"), QStringLiteral("boat"), WABKLabelChange::Ignored, {}, 0},
    };
    for (const Case &c : cases) {
        const auto change = wabkLabelChange(family, c.filter, c.title);
        EXPECT_EQ(change.kind, c.kind) << qPrintable(c.filter + " / " + c.title);
        EXPECT_EQ(change.target, c.target) << qPrintable(c.filter + " / " + c.title);
        if (c.kind == WABKLabelChange::MovesOut)
            EXPECT_EQ(wabkNavigationButtonForTarget(change.target), c.button);
    }
    EXPECT_EQ(wabkNavigationButtonForTarget(QString()), 1);
}

TEST(ListEditorLogic, PayloadHasAFixedSchema)
{
    const QStringList values{QStringLiteral("1"), QStringLiteral("2")};
    EXPECT_EQ(wabkDecodeListPayload(wabkEncodeListPayload(values)), values);
    EXPECT_EQ(wabkPlainTextOfList(values), QStringLiteral("1\n2\n"));
    // Anything else than an array of strings, or too many, is refused.
    EXPECT_FALSE(wabkDecodeListPayload("not a plist"));
    EXPECT_FALSE(wabkDecodeListPayload(PropertyList::write(QVariantList{1, 2}, PlistFormat::Xml)));
    EXPECT_FALSE(wabkDecodeListPayload(PropertyList::write(QVariantMap{{"a", "b"}}, PlistFormat::Xml)));
    EXPECT_FALSE(wabkDecodeListPayload(wabkEncodeListPayload(values), 1));
}

TEST_F(ListEditors, LoadShowsFilteredRowsAndSaveWritesBack)
{
    auto all = phones(QString());
    EXPECT_EQ(shownTexts(*all), (QStringList{"1 home", "2 work mobile", "3 boat", "4 work"}));
    EXPECT_EQ(all->primaryFilteredIndex(), 1);
    EXPECT_EQ(phones(kABWorkLabel)->rowCount(), 2);
    auto other = phones(kABOtherLabel);
    EXPECT_EQ(shownTexts(*other), QStringList{"3 boat"});
    EXPECT_EQ(other->primaryFilteredIndex(), -1);
    // The contact's own label joins the pop-up.
    EXPECT_TRUE(all->labelTitles().contains(QStringLiteral("boat")));
    EXPECT_EQ(all->popupItems().last(), QStringLiteral("Custom..."));

    all->add();
    ASSERT_EQ(all->rowCount(), 5);
    EXPECT_EQ(all->labelAtRow(4), kABWorkLabel);
    EXPECT_EQ(all->textAtRow(4), QStringLiteral("0-123-456"));
    EXPECT_TRUE(all->isDocumentEdited());

    auto saved = contactWith(QStringLiteral("P1:ABPerson"), kABPhoneProperty, {});
    all->saveToContact(*saved);
    const auto written = ABMultiValue::fromVariant(saved->valueForProperty(kABPhoneProperty));
    ASSERT_TRUE(written);
    EXPECT_EQ(written->count(), 5);
    EXPECT_EQ(written->primaryValue().toString(), QStringLiteral("2 work mobile"));

    // Never loaded: nothing is written. Emptied: the property goes.
    WABKContactMultiPhone fresh;
    fresh.saveToContact(*saved);
    EXPECT_TRUE(saved->valueForProperty(kABPhoneProperty).isValid());
    all->tableView()->selectAll();
    all->remove();
    all->saveToContact(*saved);
    EXPECT_FALSE(saved->valueForProperty(kABPhoneProperty).isValid());
}

TEST_F(ListEditors, RemovingRowsOneAndThreeKeepsTheOthers)
{
    auto editor = phones(QString());
    editor->view()->show();
    editor->tableView()->selectRowIndexes({0, 2}, false);
    EXPECT_TRUE(editor->removeButton()->isEnabled());
    int posted = 0;
    QObject context;
    NotificationCenter::defaultCenter().addObserver(&context, QStringLiteral("WABKContactPhoneHasChangedNotification"),
                                                    editor.get(), [&](const Notification &) { ++posted; });
    editor->remove();
    EXPECT_EQ(shownTexts(*editor), (QStringList{"2 work mobile", "4 work"}));
    EXPECT_EQ(posted, 1);
}

// Unticking the primary row of a multi-value editor clears the mark in the
// table only: the values keep their primary, which shows again once the
// rows are refiltered and is the one saved.
TEST_F(ListEditors, UntickingThePrimaryClearsTheMarkInTheTableOnly)
{
    auto editor = phones(QString());
    const QString primary = editor->workingValues()->primaryValue().toString();
    ASSERT_EQ(editor->primaryFilteredIndex(), 1);
    int posted = 0;
    QObject context;
    NotificationCenter::defaultCenter().addObserver(&context, QStringLiteral("WABKContactPhoneHasChangedNotification"),
                                                    editor.get(), [&](const Notification &) { ++posted; });
    editor->togglePrimary(1);
    EXPECT_EQ(editor->primaryFilteredIndex(), -1);
    EXPECT_EQ(editor->workingValues()->primaryValue().toString(), primary);
    EXPECT_EQ(posted, 1);
    auto saved = contactWith(QStringLiteral("P1:ABPerson"), kABPhoneProperty, {});
    editor->saveToContact(*saved);
    EXPECT_EQ(ABMultiValue::fromVariant(saved->valueForProperty(kABPhoneProperty))->primaryValue().toString(), primary);
    // The next refilter shows the mark again.
    editor->commitText(0, QString());
    EXPECT_EQ(editor->primaryFilteredIndex(), 1);
    // Ticking another row makes it the primary one.
    editor->togglePrimary(3);
    EXPECT_EQ(editor->primaryFilteredIndex(), 3);
    EXPECT_EQ(editor->workingValues()->primaryValue().toString(), QStringLiteral("4 work"));
}

TEST_F(ListEditors, CommittedTextsAndPopUpChoices)
{
    auto editor = phones(QString());
    EXPECT_TRUE(editor->commitText(0, QString()));
    EXPECT_EQ(editor->textAtRow(0), QStringLiteral("1 home"));
    EXPECT_TRUE(editor->commitText(0, QStringLiteral("+33 1")));
    EXPECT_EQ(editor->textAtRow(0), QStringLiteral("+33 1"));

    // The separator after the titles changes nothing.
    editor->chooseLabelItem(0, editor->labelTitles().size());
    EXPECT_EQ(editor->labelAtRow(0), kABPhoneHomeLabel);
    editor->chooseLabelItem(0, editor->labelTitles().indexOf(wabkTitleForLabel(kABPhonePagerLabel)));
    EXPECT_EQ(editor->labelAtRow(0), kABPhonePagerLabel);

    // The custom sheet: a built-in title stores the built-in label, a new word itself.
    MemoryLabels source;
    editor->setLabelDataSource(&source);
    WABKCustomLabelController::setResponder(
        [] { return std::pair{wabkTitleForLabel(kABPhoneMobileLabel), true}; });
    editor->setPulseTableView(false);
    editor->openCustomLabelSheet(0);
    EXPECT_EQ(editor->labelAtRow(0), kABPhoneMobileLabel);
    editor->validateCustomLabel(2, QStringLiteral("yacht"), true);
    EXPECT_EQ(editor->labelAtRow(2), QStringLiteral("yacht"));
    EXPECT_TRUE(editor->labelTitles().contains(QStringLiteral("yacht")));
    EXPECT_TRUE(source.labels.contains(QStringLiteral("yacht")));

    // "Custom..." in the pop-up, after the separator, asks for the label.
    ASSERT_EQ(editor->popupItems().at(editor->labelTitles().size() + 1), QStringLiteral("Custom..."));
    WABKCustomLabelController::setResponder([] { return std::pair{QStringLiteral("barge"), true}; });
    editor->chooseLabelItem(1, int(editor->labelTitles().size()) + 1);
    EXPECT_EQ(editor->labelAtRow(1), QStringLiteral("barge"));
    EXPECT_TRUE(source.labels.contains(QStringLiteral("barge")));

    // Choosing "Custom..." is a change even when its sheet is cancelled.
    editor->setDocumentEdited(false);
    WABKCustomLabelController::setResponder([] { return std::pair{QString(), false}; });
    editor->chooseLabelItem(1, int(editor->labelTitles().size()) + 1);
    EXPECT_TRUE(editor->isDocumentEdited());
    EXPECT_EQ(editor->labelAtRow(1), QStringLiteral("barge"));
}

// The custom-item switch: on, one group's five titles and "Custom..."; off,
// every title and a toll-free item that changes nothing. A later filter
// change leaves the titles as they are.
TEST_F(ListEditors, TheCustomItemSwitchOffersOneGroupOrEveryTitle)
{
    auto editor = phones(QString());
    // The eleven phone titles and the contact's own "boat".
    ASSERT_EQ(editor->labelTitles().size(), 12);
    EXPECT_EQ(editor->popupItems().last(), QStringLiteral("Custom..."));

    editor->setFilterLabel(kABWorkLabel);
    editor->setHasCustomMenuItem(true);
    EXPECT_EQ(editor->labelTitles(),
              wabkTitlesForLabels({kABPhoneWorkLabel, kWCKPhoneMobileWorkLabel, kWCKPhoneMainWorkLabel,
                                   kABPhoneWorkFAXLabel, kWCKPhonePagerWorkLabel}));
    EXPECT_EQ(editor->popupItems().last(), QStringLiteral("Custom..."));
    editor->setFilterLabel(kABHomeLabel);
    EXPECT_EQ(editor->labelTitles().size(), 5) << "a filter change does not rebuild the titles";
    editor->setHasCustomMenuItem(true);
    EXPECT_EQ(editor->labelTitles(), wabkTitlesForLabels({kABPhoneHomeLabel, kABPhoneMobileLabel, kABPhoneMainLabel,
                                                          kABPhoneHomeFAXLabel, kABPhonePagerLabel}));

    editor->setFilterLabel(QString());
    editor->setHasCustomMenuItem(false);
    EXPECT_EQ(editor->labelTitles().size(), 11);
    EXPECT_EQ(editor->popupItems().last(), QStringLiteral("Toll-Free"));
    const QString before = editor->labelAtRow(0);
    editor->chooseLabelItem(0, int(editor->labelTitles().size()));
    EXPECT_EQ(editor->labelAtRow(0), before);
}

TEST_F(ListEditors, RowLeavingAFilteredEditorPulsesThenTheBarButton)
{
    auto editor = phones(kABWorkLabel);
    editor->view()->show();
    QElapsedTimer clock;
    qint64 rowPulseAt = -1, rowStopAt = -1, barAt = -1, barStopAt = -1;
    int barButton = -1, posted = 0;
    QObject context;
    NotificationCenter::defaultCenter().addObserver(&context, QStringLiteral("WABKContactPhoneHasChangedNotification"),
                                                    editor.get(), [&](const Notification &) { ++posted; });
    QObject::connect(editor.get(), &WABKLabelledListEditor::rowPulseStarted, [&] { rowPulseAt = clock.elapsed(); });
    QObject::connect(editor.get(), &WABKLabelledListEditor::rowPulseStopped, [&] { rowStopAt = clock.elapsed(); });
    QObject::connect(editor.get(), &WABKLabelledListEditor::navigationPulseStarted, [&](int button) {
        barAt = clock.elapsed();
        barButton = button;
    });
    QObject::connect(editor.get(), &WABKLabelledListEditor::navigationPulseStopped,
                     [&] { barStopAt = clock.elapsed(); });
    clock.start();
    editor->chooseLabelItem(0, editor->labelTitles().indexOf(wabkTitleForLabel(kABPhoneHomeLabel)));
    EXPECT_GE(rowPulseAt, 0); // started by the choice itself, not later
    EXPECT_TRUE(editor->tableView()->pulsedRowIndexSet().contains(0));
    EXPECT_EQ(editor->rowCount(), 2); // still there while it pulses
    EXPECT_EQ(posted, 0);
    EXPECT_EVENTUALLY_WITH_TIMEOUT(barStopAt >= 0, 20000); // 1 s row + 2 s bar, with room for a loaded machine
    EXPECT_GE(rowStopAt - rowPulseAt, 950);
    EXPECT_GE(barAt, rowStopAt);
    EXPECT_EQ(barButton, 1);
    EXPECT_GE(barStopAt - barAt, 1950);
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(shownTexts(*editor), QStringList{"4 work"});

    // Without pulsing the row leaves at once, with no bar pulse.
    editor->setPulseTableView(false);
    barButton = -1;
    editor->chooseLabelItem(0, editor->labelTitles().indexOf(QStringLiteral("boat")));
    EXPECT_EVENTUALLY_EQ(editor->rowCount(), 0);
    EXPECT_EQ(barButton, -1);
}

TEST_F(ListEditors, EditorsOfOneContactShareTheirValues)
{
    auto first = phones(QString());
    auto second = phones(kABWorkLabel);
    auto stranger = std::make_unique<WABKContactMultiPhone>();
    stranger->setFilterLabel(QString());
    stranger->loadFromContact(*contactWith(QStringLiteral("P2:ABPerson"), kABPhoneProperty,
                                           numbers({{kABWorkLabel, QStringLiteral("9 other")}})));
    first->commitText(3, QStringLiteral("44 work"));
    EXPECT_EQ(first->workingValues(), second->workingValues());
    EXPECT_EQ(shownTexts(*second), (QStringList{"2 work mobile", "44 work"}));
    EXPECT_EQ(shownTexts(*stranger), QStringList{"9 other"});
    // Later edits in either are edits of one object.
    second->commitText(0, QStringLiteral("22"));
    EXPECT_EQ(first->workingValues()->valueAtIndex(1).toString(), QStringLiteral("22"));
}

TEST_F(ListEditors, CopyAndPasteUseTheirOwnTypeOnly)
{
    auto source = phones(QString());
    source->view()->show();
    source->tableView()->selectRowIndexes({0, 3}, false);
    // The Edit menu's items go to the table, which hands them to the editor.
    QAction copyItem(QStringLiteral("Copy"));
    ResponderChain::bindAction(&copyItem, "copy:");
    EXPECT_TRUE(ResponderChain::validateAction(&copyItem, source->tableView()));
    ASSERT_TRUE(ResponderChain::sendAction("copy:", &copyItem, source->tableView()));
    const QMimeData *mime = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(mime);
    EXPECT_EQ(mime->text(), QStringLiteral("1 home\n4 work\n"));

    auto home = phones(kABHomeLabel);
    ASSERT_TRUE(ResponderChain::sendAction("paste:", nullptr, home->tableView()));
    EXPECT_EQ(shownTexts(*home), (QStringList{"1 home", "1 home", "4 work"}));
    EXPECT_EQ(home->labelAtRow(2), kABHomeLabel);
    EXPECT_EQ(home->workingValues()->primaryValue().toString(), QStringLiteral("2 work mobile"));

    // Phones never go into the e-mails editor, nor plain text anywhere.
    WABKContactMultiEmail emails;
    emails.setFilterLabel(QString());
    emails.loadFromContact(*contact);
    emails.paste();
    EXPECT_EQ(emails.rowCount(), 0);
    QApplication::clipboard()->setText(QStringLiteral("5 plain\n"));
    home->paste();
    EXPECT_EQ(home->rowCount(), 3);
}

// Any text is an address: typed, committed and pasted texts are stored as
// they are; an empty committed text keeps the previous address.
TEST_F(ListEditors, EmailAddressesAreStoredAsTyped)
{
    auto person = contactWith(QStringLiteral("E1:ABPerson"), kABEmailProperty,
                              numbers({{kABEmailWorkLabel, QStringLiteral("a@b.example")}}));
    WABKContactMultiEmail editor;
    editor.setFilterLabel(QString());
    editor.loadFromContact(*person);
    EXPECT_TRUE(editor.commitText(0, QStringLiteral("not an address")));
    EXPECT_EQ(editor.textAtRow(0), QStringLiteral("not an address"));
    EXPECT_TRUE(editor.commitText(0, QString()));
    EXPECT_EQ(editor.textAtRow(0), QStringLiteral("not an address"));

    auto *mime = new QMimeData;
    mime->setData(editor.family().pasteboardMime,
                  wabkEncodeListPayload({QStringLiteral("x y"), QStringLiteral("e@f.example")}));
    QApplication::clipboard()->setMimeData(mime);
    editor.paste();
    EXPECT_EQ(shownTexts(editor), (QStringList{"not an address", "x y", "e@f.example"}));

    // A new row starts with the placeholder; any text typed in its cell is
    // taken when Return ends the edit.
    editor.view()->resize(400, 200);
    editor.view()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.view()));
    editor.add();
    EXPECT_EQ(editor.textAtRow(3), WABKContactMultiEmail::placeholderAddress());
    auto *line = editor.tableView()->findChild<QLineEdit *>();
    ASSERT_TRUE(line);
    line->setText(QStringLiteral("broken address"));
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_EVENTUALLY_EQ(editor.textAtRow(3), QStringLiteral("broken address"));
}
