#include "ComFixture.h"

#include "WCMKAttachedFileSetRowView.h"
#include "WCMKComOwnerDetailsView.h"
#include "WCMKComRolloverLabelEditableRowView.h"
#include "WCMKConstants.h"
#include "WCMKCoreCall.h"
#include "WCMKCoreDocument.h"
#include "WCMKCoreEmail.h"
#include "WCMKCoreSms.h"
#include "WCMKDetailsLayout.h"
#include "WCMKDetailsView.h"
#include "WCMKDialogView.h"
#include "WCMKEditionSaving.h"
#include "WCMKEmailBodyTextRowView.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/DebugFlag.h"
#include "platform/ui/ArrayController.h"
#include "platform/ui/FileActions.h"
#include "WCMKRelatedPersonSetRowView.h"
#include "WTKARNumericTextFields.h"
#include "WTKARTextFieldVariants.h"
#include "WTKDetailsPopUpButton.h"
#include "WTKFieldRows.h"
#include "WTKMarkerRows.h"
#include "WTKRollOverButton.h"
#include "WTKLabelDateRowView.h"
#include "WTKRolloverLabelButton.h"
#include "WTKScrollView.h"
#include "WTKSectionEnhancedRowView.h"

#include "platform/testmain/GalleryHelper.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>

#include <memory>

using WCMKDetailsLayout::KeyStop;

namespace {

// Answers the inspector's questions like a card window: never edit in place,
// or, when told, always.
class RecordingDelegate : public QObject, public WCMKDetailsViewDelegate
{
    Q_OBJECT
public:
    bool allowEdit = false;
    int showMessageCount = 0;
    bool shouldEditDetailsView(WTKDetailsView *) override { return allowEdit; }
    void showMessageActivated(QObject *) override { ++showMessageCount; }
};

// A value holder the set rows can be bound to.
class ValueHolder : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList values READ values WRITE setValues NOTIFY valuesChanged)
public:
    QVariantList values() const { return m_values; }
    void setValues(const QVariantList &values)
    {
        m_values = values;
        emit valuesChanged();
    }
    // Changes the values without telling the rows bound to them.
    void setValuesQuietly(const QVariantList &values) { m_values = values; }
signals:
    void valuesChanged();

private:
    QVariantList m_values;
};

// Stands in for a phone controller another part of the program may register.
class DialingPhones : public QObject
{
    Q_OBJECT
public:
    QStringList dialed;
    Q_INVOKABLE void dialNumber(const QString &number) { dialed.append(number); }
};

} // namespace

TEST(ComDetailsLayout, PopUpItemsCarryTheirPositions)
{
    const auto sms = WCMKDetailsLayout::popUpItems(kWCMKSmsDeviceTypeProperty);
    ASSERT_EQ(sms.size(), 4);
    EXPECT_EQ(sms[2], qMakePair(QStringLiteral("Pager"), 2));
    EXPECT_EQ(sms[3], qMakePair(QStringLiteral("Other"), 3));
    EXPECT_EQ(WCMKDetailsLayout::popUpItems(kWCMKCallModeProperty).size(), 8);
    EXPECT_EQ(WCMKDetailsLayout::popUpItems(kWCMKCallModeProperty).last().first, QStringLiteral("Left Message"));
    EXPECT_TRUE(WCMKDetailsLayout::popUpItems(kWCMKSubjectProperty).isEmpty());
}

TEST(ComDetailsLayout, KeyLoopPerKind)
{
    const auto keys = [](const QString &entity) {
        QStringList out;
        for (const KeyStop &stop : WCMKDetailsLayout::keyLoopForEntity(entity))
            out.append(stop.key);
        return out;
    };
    // An SMS skips its related people and its content.
    EXPECT_EQ(keys(QStringLiteral("Sms")),
              (QStringList{kWCMKSubjectProperty, kWCMKSmsPhoneNumberProperty, kWCMKCategoryProperty, kWCMKDateProperty,
                           kWCMKSmsTypeProperty, kWCMKSmsDeviceTypeProperty, kWCMKCommentProperty}));
    // Any other kind only goes from the comment to the subject.
    EXPECT_EQ(keys(QStringLiteral("Email")), (QStringList{kWCMKCommentProperty, kWCMKSubjectProperty}));
    const auto call = WCMKDetailsLayout::keyLoopForEntity(QStringLiteral("Call"));
    EXPECT_EQ(call[3].kind, KeyStop::DateRow);
    EXPECT_EQ(call[4], (KeyStop{KeyStop::DurationRow, kWCMKCallDurationProperty}));
    const auto document = WCMKDetailsLayout::keyLoopForEntity(QStringLiteral("Document"));
    EXPECT_EQ(document.size(), 10);
    EXPECT_EQ(document[5], (KeyStop{KeyStop::DateRow, kWCMKDocumentReceptionDateProperty}));
}

TEST(ComDetailsLayout, MessagePanelLeavesRoomForItsButton)
{
    EXPECT_EQ(WCMKDetailsLayout::scrollFrame(QSize(400, 374), true), QRect(0, 0, 400, 340));
    EXPECT_EQ(WCMKDetailsLayout::scrollFrame(QSize(400, 374), false), QRect(0, 0, 400, 374));
    const QRect button = WCMKDetailsLayout::messageButtonFrame(400, 128);
    EXPECT_EQ(button, QRect(257, 6, 128, 24));
    const QRect label = WCMKDetailsLayout::messageLabelFrame(400, 128);
    EXPECT_EQ(label.width(), 400 - 128 - 15);
}

// The message panel: its grey and top line, and a red frame round its label
// only while the debugging default is set.
TEST(ComMessagePanel, DrawsItsLabelFrameOnlyWhenDebugging)
{
    WCMKDialogView panel;
    panel.resize(300, 34);
    auto *label = new QLabel(&panel);
    label->setGeometry(10, 0, 100, 34);
    panel.setLabel(label);
    panel.setWidth(128);
    EXPECT_EQ(label->width(), 300 - 128 - 15);
    const auto redAtLabelEdge = [&panel, label] {
        const QImage image = panel.grab().toImage();
        return QColor(image.pixel(label->x(), label->geometry().center().y())) == QColor(Qt::red);
    };
    const auto restore = qScopeGuard([] { platform::setDebugEnabled(false); });
    platform::setDebugEnabled(false);
    const QImage plain = panel.grab().toImage();
    EXPECT_EQ(QColor(plain.pixel(200, 20)), QColor(236, 236, 236));
    EXPECT_EQ(QColor(plain.pixel(200, 0)).red(), 170);
    EXPECT_FALSE(redAtLabelEdge());
    platform::setDebugEnabled(true);
    EXPECT_TRUE(redAtLabelEdge());
}

TEST(ComSetRows, LabelsAndCollapsedTitle)
{
    EXPECT_EQ(wcmkSetRowLabels(3), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(wcmkCollapsedTitle(QStringLiteral("Files"), 3), QStringLiteral("Files (3)"));
    EXPECT_EQ(wcmkCollapsedTitle(QStringLiteral("Files"), 0), QStringLiteral("Files"));
}

TEST(ComFileActions, OnlyDocumentsOpen)
{
    QTemporaryDir dir;
    const auto make = [&](const QString &name, bool executable) {
        const QString path = writeTestFile(dir, name, "x");
        if (executable)
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    };
    EXPECT_TRUE(platform::FileActions::isOpenableDocument(make(QStringLiteral("letter.pdf"), false)));
    EXPECT_FALSE(platform::FileActions::isOpenableDocument(make(QStringLiteral("run.sh"), true)));
    EXPECT_FALSE(platform::FileActions::isOpenableDocument(make(QStringLiteral("app.desktop"), false)));
    EXPECT_FALSE(platform::FileActions::isOpenableDocument(make(QStringLiteral("APP.DESKTOP"), false)));
    EXPECT_FALSE(platform::FileActions::isOpenableDocument(dir.path()));
    EXPECT_FALSE(platform::FileActions::isOpenableDocument(dir.filePath(QStringLiteral("missing.pdf"))));
    EXPECT_FALSE(platform::FileActions::openFile(make(QStringLiteral("tool"), true)));
}

class ComDetailsViewTest : public ComFixture
{
};

TEST_F(ComDetailsViewTest, BuildsEveryRowOnce)
{
    WCMKDetailsView view;
    const auto &views = view.viewsDictionary();
    EXPECT_EQ(views.size(), 32);
    for (const QString &key : {QStringLiteral("projects"), QStringLiteral("ProjectEdited"), QStringLiteral("emailbody"),
                               kWCMKSubjectProperty, kWCMKCommentProperty, kWCMKSmsContentProperty})
        EXPECT_TRUE(views.contains(key)) << key.toStdString();
    EXPECT_TRUE(qobject_cast<WTKLabelDateRowView *>(views.value(kWCMKDateProperty)));
    EXPECT_TRUE(qobject_cast<WTKLabelDurationRowView *>(views.value(kWCMKCallDurationProperty)));
    EXPECT_TRUE(qobject_cast<WCMKRelatedPersonSetRowView *>(views.value(kWCMKRelatedPeopleProperty)));
    EXPECT_TRUE(qobject_cast<WCMKAttachedFileSetRowView *>(views.value(kWCMKDocumentFilePathesProperty)));
    auto *smsDevice = qobject_cast<WTKDetailsPopUpButton *>(views.value(kWCMKSmsDeviceTypeProperty));
    ASSERT_TRUE(smsDevice);
    const QList<QAction *> items = smsDevice->menu()->actions();
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[2]->data().toInt(), 2);
    EXPECT_EQ(items[3]->data().toInt(), 3);
}

// The subject row carries no read-only mark: the title field has the row's
// whole width but for its margin.
TEST_F(ComDetailsViewTest, TheSubjectRowShowsNoReadOnlyMark)
{
    WCMKDetailsView view(QSize(400, 374));
    view.show();
    QCoreApplication::processEvents();
    auto *row = qobject_cast<WTKTitleRowView *>(view.viewForKey(kWCMKSubjectProperty)->parentWidget());
    ASSERT_TRUE(row);
    ASSERT_TRUE(row->readOnlyImageView());
    EXPECT_FALSE(row->readOnlyImageView()->isVisible());
    row->setMaxWidth(300);
    EXPECT_EQ(row->titleField()->maxWidth(), 290);
}

// The marker of each phone row dials its number through the phone
// controller when one is registered, and does nothing without one.
TEST_F(ComDetailsViewTest, ThePhoneMarkersDialTheirRowsNumber)
{
    WCMKDetailsView view;
    DialingPhones phones;
    for (const auto &[key, number] : {std::pair{kWCMKCallPhoneNumberProperty, QStringLiteral("+33 1 23 45 67 89")},
                                      std::pair{kWCMKSmsPhoneNumberProperty, QStringLiteral("0612345678")}}) {
        SCOPED_TRACE(key.toStdString());
        auto *row = qobject_cast<WTKSubTitleAndMarkerRowView *>(view.viewForKey(key)->parentWidget());
        ASSERT_TRUE(row);
        EXPECT_EQ(row->markerButton()->toolTip(), QStringLiteral("Dial the number"));
        row->subTitleField()->setStringValue(number);
        phones.dialed.clear();
        row->markerButton()->click();
        EXPECT_TRUE(phones.dialed.isEmpty());
        platform::ClassRegistry::registerClass(QStringLiteral("WABPhoneController"), [&phones] { return &phones; });
        row->markerButton()->click();
        platform::ClassRegistry::unregisterClass(QStringLiteral("WABPhoneController"));
        EXPECT_EQ(phones.dialed, QStringList{number});
    }
}

TEST_F(ComDetailsViewTest, OnlyAnEmailShowsTheMessagePanel)
{
    WCMKDetailsView view(QSize(400, 374));
    RecordingDelegate delegate;
    view.setDelegate(&delegate);
    auto *email = insert<WCMKCoreEmail>(QStringLiteral("Email"));
    auto *call = insert<WCMKCoreCall>(QStringLiteral("Call"));
    view.setObject(email);
    EXPECT_FALSE(view.showMessageDialogView()->isHidden());
    EXPECT_EQ(view.scrollView()->geometry(), QRect(0, 0, 400, 340));
    EXPECT_EQ(view.showMessageDialogView()->geometry(), QRect(0, 340, 400, 34));
    view.showMessageButton()->click();
    EXPECT_EQ(delegate.showMessageCount, 1);
    view.setObject(call);
    EXPECT_TRUE(view.showMessageDialogView()->isHidden());
    EXPECT_EQ(view.scrollView()->geometry(), QRect(0, 0, 400, 374));
}

TEST_F(ComDetailsViewTest, QuickEditRefusedLeavesNoEditedObject)
{
    WCMKDetailsView view;
    RecordingDelegate delegate;
    view.setDelegate(&delegate);
    auto *call = insert<WCMKCoreCall>(QStringLiteral("Call"));
    view.setObject(call);
    view.quickEdit();
    EXPECT_FALSE(view.isEdited());
    EXPECT_EQ(view.editedObject(), nullptr);
    delegate.allowEdit = true;
    view.quickEdit();
    EXPECT_TRUE(view.isEdited());
    EXPECT_EQ(view.editedObject(), call);
    view.quickEdit();
    EXPECT_FALSE(view.isEdited());
    EXPECT_EQ(view.editedObject(), nullptr);
}

TEST_F(ComDetailsViewTest, TabFollowsTheLoopOfTheKind)
{
    WCMKDetailsView view;
    auto *sms = insert<WCMKCoreSms>(QStringLiteral("Sms"));
    view.setObject(sms);
    view.resetKeyViews();
    const auto &v = view.viewsDictionary();
    EXPECT_EQ(v.value(kWCMKSubjectProperty)->nextInFocusChain(), v.value(kWCMKSmsPhoneNumberProperty));
    EXPECT_EQ(v.value(kWCMKSmsPhoneNumberProperty)->nextInFocusChain(), v.value(kWCMKCategoryProperty));
    auto *date = static_cast<WTKLabelDateRowView *>(v.value(kWCMKDateProperty));
    EXPECT_EQ(v.value(kWCMKCategoryProperty)->nextInFocusChain(), date->firstKeyView());
    EXPECT_EQ(date->yearField()->nextInFocusChain(), v.value(kWCMKSmsTypeProperty));
    EXPECT_EQ(v.value(kWCMKSmsDeviceTypeProperty)->nextInFocusChain(), v.value(kWCMKCommentProperty));
    // The loop closes: Tab from the comment goes back to the subject, and
    // Shift-Tab from the subject to the comment.
    QTest::keyClick(v.value(kWCMKCommentProperty), Qt::Key_Tab);
    EXPECT_EQ(view.focusWidget(), v.value(kWCMKSubjectProperty));
    QTest::keyClick(v.value(kWCMKSubjectProperty), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(view.focusWidget(), v.value(kWCMKCommentProperty));

    // A kind without a loop of its own (an e-mail) only leads from the
    // comment to the subject: Tab from the subject follows the window.
    auto *email = insert<WCMKCoreEmail>(QStringLiteral("Email"));
    view.setObject(email);
    view.resetKeyViews();
    EXPECT_EQ(v.value(kWCMKCommentProperty)->nextInFocusChain(), v.value(kWCMKSubjectProperty));
    v.value(kWCMKSmsTypeProperty)->setFocus();
    QTest::keyClick(v.value(kWCMKCommentProperty), Qt::Key_Tab);
    EXPECT_NE(view.focusWidget(), v.value(kWCMKSubjectProperty)) << "the e-mail's comment no longer loops";
}

TEST_F(ComDetailsViewTest, FileRowsNumberFromTheTopAndCollapse)
{
    WCMKDetailsView view;
    auto *files = static_cast<WCMKAttachedFileSetRowView *>(view.viewForKey(kWCMKDocumentFilePathesProperty));
    ValueHolder holder;
    const auto file = [](const char *path) { return QVariantMap{{QStringLiteral("path"), QString::fromLatin1(path)}}; };
    holder.setValues({file("/tmp/a/one.pdf"), file("/tmp/b/two.odt"), file("/tmp/three.txt")});
    files->bindValues(QStringLiteral("files"), QVariant::fromValue<QObject *>(&holder), QStringLiteral("values"));
    EXPECT_EQ(files->rowLabels(), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(files->valueTitles(), (QStringList{"one.pdf", "two.odt", "three.txt"}));
    // A value's button pops its menu up in the 11-point system font, as
    // the toolkit's other small texts.
    files->internalSubviews().value(0)->findChild<WTKRolloverLabelButton *>()->click();
    QMenu *valueMenu = files->findChild<QMenu *>();
    ASSERT_TRUE(valueMenu);
    EXPECT_TRUE(valueMenu->isVisible());
    EXPECT_EQ(valueMenu->font().pixelSize(), 11);
    valueMenu->hide();
    // In the inspector the rows follow the set row in that order.
    const QList<WTKRowView *> generated = files->internalSubviews();
    ASSERT_EQ(generated.size(), 3);
    EXPECT_LT(generated[0]->y(), generated[1]->y());
    // A refresh reads the values again, also a change the rows were not told of.
    holder.setValuesQuietly({file("/tmp/four.txt")});
    files->refreshView();
    EXPECT_EQ(files->valueTitles(), QStringList{"four.txt"});
    holder.setValues({file("/tmp/a/one.pdf"), file("/tmp/b/two.odt"), file("/tmp/three.txt")});
    files->collapseRowView();
    auto *section = static_cast<WTKSectionEnhancedRowView *>(files->titleView());
    EXPECT_EQ(section->titleButton()->text(), QStringLiteral("Files (3)"));
    files->expandRowView();
    EXPECT_EQ(section->titleButton()->text(), QStringLiteral("Files"));
    files->unbindValues(QStringLiteral("files"));
    EXPECT_TRUE(files->internalSubviews().isEmpty());
    // Folded without a file, the section still gives its count.
    files->collapseRowView();
    EXPECT_EQ(section->titleButton()->text(), QStringLiteral("Files (0)"));
    files->expandRowView();

    // Bound to a stored document, the values are its own File objects.
    auto *document = insert<WCMKCoreDocument>(QStringLiteral("Document"));
    WCMKEditionSaving::writeAttachedFiles(document, {QStringLiteral("/tmp/a/one.pdf"), QStringLiteral("/tmp/three.txt")});
    files->bindValues(QStringLiteral("files"), QVariant::fromValue<QObject *>(document), QStringLiteral("files"));
    QStringList titles = files->valueTitles();
    titles.sort();
    EXPECT_EQ(titles, (QStringList{"one.pdf", "three.txt"}));
}

// Bound through a list's selection, the rows show the files of the one
// selected record; a selection of none or several leaves the rows as they
// were, and choosing one record again shows its files.
TEST_F(ComDetailsViewTest, FileRowsThroughASelectionKeepTheirRowsWithoutOneRecord)
{
    WCMKDetailsView view;
    auto *files = static_cast<WCMKAttachedFileSetRowView *>(view.viewForKey(kWCMKDocumentFilePathesProperty));
    const auto file = [](const char *path) { return QVariantMap{{QStringLiteral("path"), QString::fromLatin1(path)}}; };
    ValueHolder first, second;
    first.setValues({file("/tmp/a/one.pdf"), file("/tmp/two.odt")});
    second.setValues({file("/tmp/three.txt")});
    platform::ArrayController list;
    list.setAvoidsEmptySelection(false);
    list.setContent({QVariant::fromValue<QObject *>(&first), QVariant::fromValue<QObject *>(&second)});
    list.setSelectionIndex(0);
    files->bindValues(QStringLiteral("files"), QVariant::fromValue<QObject *>(&list), QStringLiteral("selection.values"));
    ASSERT_EQ(files->valueTitles(), (QStringList{"one.pdf", "two.odt"}));

    list.setSelectionIndexes({0, 1});
    EXPECT_EQ(files->valueTitles(), (QStringList{"one.pdf", "two.odt"}));
    EXPECT_TRUE(files->oldMultivalues().isEmpty());
    list.clearSelection();
    EXPECT_EQ(files->valueTitles(), (QStringList{"one.pdf", "two.odt"}));
    list.setSelectionIndex(1);
    EXPECT_EQ(files->valueTitles(), QStringList{"three.txt"});
}

TEST_F(ComDetailsViewTest, PersonRowsShowUnknownPeopleAndTheAddButton)
{
    WCMKDetailsView view;
    auto *people = static_cast<WCMKRelatedPersonSetRowView *>(view.viewForKey(kWCMKRelatedPeopleProperty));
    auto *section = static_cast<WTKSectionEnhancedRowView *>(people->titleView());
    ValueHolder holder;
    people->bindValues(QStringLiteral("persons"), QVariant::fromValue<QObject *>(&holder), QStringLiteral("values"));
    EXPECT_FALSE(section->isAddButtonHidden());
    holder.setValues({QStringLiteral("no-such-contact")});
    EXPECT_EQ(people->valueTitles(), QStringList{QStringLiteral("Unknown Person")});
    EXPECT_TRUE(section->isAddButtonHidden());
    // A contact that does not exist gives a "Show Card" that cannot be chosen.
    QMenu *menu = people->menuForValue(0);
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_FALSE(menu->actions()[0]->isEnabled());
    EXPECT_EQ(people->menuForValue(5), nullptr);

    // Unbinding a name the row does not expose hides the section and leaves
    // the rows bound: they still follow the list.
    section->show();
    for (const QString &name : {QStringLiteral("files"), QStringLiteral("multivalues")}) {
        people->unbindValues(name);
        EXPECT_TRUE(section->isHidden()) << name.toStdString();
        section->show();
    }
    holder.setValues({QStringLiteral("no-such-contact"), QStringLiteral("another-one")});
    EXPECT_EQ(people->valueTitles().size(), 2);
    people->unbindValues(QStringLiteral("persons"));
    EXPECT_TRUE(people->internalSubviews().isEmpty());
    EXPECT_TRUE(section->isHidden());
    holder.setValues({QStringLiteral("no-such-contact")});
    EXPECT_TRUE(people->internalSubviews().isEmpty()) << "unbound, the row no longer follows the list";
}

// The file-path row: read mode shows the roll-over value, which opens the
// path typed in the field, and offers the two file commands on a right
// click; edit mode shows the field in its place and never highlights.
TEST(ComRolloverFileRow, SwitchesBetweenValueAndFieldAndActsOnTheTypedPath)
{
    QTemporaryDir dir;
    const QString path = writeTestFile(dir, QStringLiteral("minutes.pdf"), "x");
    QList<QUrl> opened;
    platform::FileActions::setUrlOpener([&opened](const QUrl &url) {
        opened << url;
        return true;
    });
    struct RestoreOpener
    {
        ~RestoreOpener() { platform::FileActions::setUrlOpener({}); }
    } restore;

    WTKDetailsView inspector;
    inspector.resize(320, 200);
    WCMKComRolloverLabelEditableRowView *row = WCMKComAccessors::addRolloverEditableRowView(&inspector, "File");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->parentWidget(), &inspector);
    EXPECT_EQ(row->height(), 20);
    EXPECT_EQ(row->labelButton()->title(), QStringLiteral("File"));
    EXPECT_TRUE(row->canBeHidden()) << "no path yet";

    row->rightEditControl()->setText(path);
    row->valueButton()->setTitle(QStringLiteral("minutes.pdf"));
    EXPECT_FALSE(row->canBeHidden());
    EXPECT_TRUE(row->rightEditControl()->isHidden());
    EXPECT_FALSE(row->valueButton()->isHidden());
    EXPECT_TRUE(row->highlightsOnRollOver());

    row->valueButton()->click();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), QUrl::fromLocalFile(path));

    // The right click offers the commands, made once.
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(2, 2), row->valueButton()->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(row->valueButton(), &rightClick);
    QMenu *menu = row->fileMenu();
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->font().pixelSize(), 11);
    menu->hide();
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("Open File"));
    EXPECT_EQ(menu->actions()[1]->text(), QStringLiteral("Show in File Manager"));
    QCoreApplication::sendEvent(row->valueButton(), &rightClick);
    EXPECT_EQ(row->fileMenu(), menu);
    menu->hide();
    menu->actions()[0]->trigger();
    EXPECT_EQ(opened.size(), 2);

    row->setEdited(true);
    EXPECT_FALSE(row->rightEditControl()->isHidden());
    EXPECT_TRUE(row->valueButton()->isHidden());
    EXPECT_TRUE(row->labelButton()->editableColorMode());
    EXPECT_FALSE(row->highlightsOnRollOver()) << "no roll-over highlight while the field is shown";
    // The label offers no menu while editing.
    row->labelButton()->click();
    EXPECT_FALSE(menu->isVisible());
    row->rightEditControl()->clear();
    EXPECT_TRUE(row->canBeHidden());

    row->setEdited(false);
    EXPECT_TRUE(row->rightEditControl()->isHidden());
    EXPECT_FALSE(row->valueButton()->isHidden());
    EXPECT_FALSE(row->labelButton()->editableColorMode());
    row->labelButton()->click();
    EXPECT_TRUE(menu->isVisible()) << "the label opens the menu in read mode";
    menu->hide();
}

TEST(ComBodyRow, GrowsToItsTextKeepingItsTop)
{
    QWidget parent;
    WCMKEmailBodyTextRowView row(QRect(0, 100, 300, 20), &parent);
    row.move(0, 100);
    const int top = row.y();
    row.setAttributedString(QStringLiteral("A long message body ").repeated(40));
    EXPECT_GT(row.height(), 60);
    EXPECT_EQ(row.y(), top);
    EXPECT_EQ(row.bodyField()->width(), 290);
    EXPECT_EQ(row.bodyField()->font().pixelSize(), 11) << "Helvetica 11 in the toolkit's points";
}

// The row shows the documents it is given in turn: each replaces the one
// before (the browser's own first, then the row's), which is deleted then and
// not before; the last one goes with the row. The row keeps fitting its
// height to the document it shows.
TEST(ComBodyRow, ShowsEachGivenDocumentAndDeletesTheOneItReplaces)
{
    QWidget parent;
    auto row = std::make_unique<WCMKEmailBodyTextRowView>(QRect(0, 100, 300, 20), &parent);
    row->move(0, 100);
    const auto documentOf = [](const QString &text) {
        auto document = std::make_unique<QTextDocument>();
        document->setPlainText(text);
        return document;
    };

    QPointer<QTextDocument> first = documentOf(QStringLiteral("A long first message ").repeated(40)).release();
    row->setDocument(std::unique_ptr<QTextDocument>(first.data()));
    ASSERT_TRUE(first);
    EXPECT_EQ(row->bodyField()->document(), first.data());
    EXPECT_TRUE(row->text().startsWith(QLatin1String("A long first message")));
    const int tall = row->height();
    EXPECT_GT(tall, 60);
    EXPECT_EQ(row->y(), 100);

    QPointer<QTextDocument> second = documentOf(QStringLiteral("Short")).release();
    row->setDocument(std::unique_ptr<QTextDocument>(second.data()));
    EXPECT_FALSE(first) << "the replaced document stays alive";
    ASSERT_TRUE(second);
    EXPECT_EQ(row->bodyField()->document(), second.data());
    EXPECT_EQ(row->text(), QStringLiteral("Short"));
    EXPECT_LT(row->height(), tall);
    EXPECT_EQ(row->y(), 100);

    // Text set afterwards goes into the shown document.
    row->setAttributedString(QStringLiteral("<b>Bold</b> reply"));
    EXPECT_EQ(row->text(), QStringLiteral("Bold reply"));

    row.reset();
    EXPECT_FALSE(second) << "the shown document outlives its row";
}

TEST_F(ComDetailsViewTest, RendersACallAndAnEmail)
{
    for (const auto &[entity, name] : {std::pair{QStringLiteral("Call"), QStringLiteral("com-details-call")},
                                       std::pair{QStringLiteral("Email"), QStringLiteral("com-details-email")}}) {
        WCMKDetailsView view(QSize(400, 374));
        auto *record = insert<WCMKCoreRecord>(entity);
        record->setValueForKey(QStringLiteral("A call about the invoice"), QStringLiteral("subject"));
        view.setObject(record);
        view.show();
        QCoreApplication::processEvents();
        const QImage image = galleryGrab(view);
        saveGalleryImage(name, image);
        // The panel's band is drawn only for the e-mail.
        const QColor bottom = image.pixelColor(5, image.height() - 5);
        if (entity == QLatin1String("Email"))
            EXPECT_EQ(bottom, QColor(236, 236, 236));
        else
            EXPECT_NE(bottom, QColor(236, 236, 236));
    }
}

#include "DetailsViewTest.moc"
