// The composition window driven through its widgets, and drawn.

#include "MessageFixture.h"

#include "WMEKDocumentBgView.h"
#include "WMEKHasTemplateButton.h"
#include "WMEKHasTemplateView.h"
#include "WTKShadowAdditions.h"
#include "WMEKRecipient.h"
#include "WMEKRecipientCell.h"

#include "WFKColorAdditions.h"
#include "WMEKRecipientPasteboard.h"
#include "WMEKRecipientTableModel.h"
#include "WMEKRecipientTokenField.h"
#include "WTKImageBrowserCell.h"
#include "WMEKWarningDocumentView.h"

#include "WTKFontAdditions.h"
#include "WTKLargeImageTextCell.h"
#include "WTKMetalTextField.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testmain/EventuallyChecks.h"
#include "platform/testmain/GalleryHelper.h"
#include "platform/ui/PasteboardTypes.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QButtonGroup>
#include <functional>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QPainter>
#include <QTimer>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMainWindow>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTest>
#include <QUrl>

namespace {

class Widgets : public MessageFixture
{
protected:
    QStringList fieldsOf() const
    {
        QStringList out;
        for (const WMEKRecipientPtr &r : document->recipients())
            out << QStringLiteral("%1:%2").arg(r->deliveryField()).arg(r->storedEmailAddress());
        return out;
    }
    void type(WMEKRecipientTokenField *field, const QString &text)
    {
        field->lineEdit()->setFocus();
        QTest::keyClicks(field->lineEdit(), text);
        QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    }
    // The message window shown with one template, "Offer", to choose.
    QMainWindow *showWithAnOffer()
    {
        delegate.templates = { templateOf(QStringLiteral("Offer"), QStringLiteral("Our offer"), QStringLiteral("<p>h</p>")) };
        document->setTemplatesArray(delegate.templates);
        QMainWindow *window = document->emailWindow();
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        return window;
    }
    QPushButton *chooserButton(const QString &title) const
    {
        for (QPushButton *b : document->ui().templatesWindow->findChildren<QPushButton *>())
            if (b->text() == title)
                return b;
        return nullptr;
    }
};

TEST_F(Widgets, TypedAddressesBecomeRecipientsInToCcBccOrder)
{
    const WMEKDocumentUi &u = document->ui();
    type(u.bccTextField, QStringLiteral("z@example.org"));
    type(u.ccTextField, QStringLiteral("carol@work.example"));
    type(u.toTextField, QStringLiteral("a@example.org"));
    type(u.toTextField, QStringLiteral("not an address"));
    type(u.ccTextField, QStringLiteral("a@example.org"));
    EXPECT_EQ(fieldsOf(), (QStringList{ "0:a@example.org", "1:carol@work.example", "1:a@example.org", "2:z@example.org" }));
    // The plain token stays in its field and is no recipient.
    EXPECT_EQ(u.toTextField->tokenCount(), 2);
    EXPECT_EQ(u.toTextField->tokenText(1), QStringLiteral("not an address"));
    const auto email = document->createEmail();
    EXPECT_EQ(email->valueForProperty(kWCMKEmailCcProperty).toStringList(),
              (QStringList{ "carol@work.example", "a@example.org" }));
}

TEST_F(Widgets, CompletionOffersContactAddressesOnceAndAttachesTheContact)
{
    const WMEKDocumentUi &u = document->ui();
    EXPECT_EQ(document->completionsForSubstring(QStringLiteral("CAR")),
              (QStringList{ "carol@work.example", "carol@home.example" }));
    EXPECT_TRUE(document->completionsForSubstring(QStringLiteral("carol@home.example")).isEmpty())
        << "the exact text is never offered";
    u.toTextField->lineEdit()->setFocus();
    QTest::keyClicks(u.toTextField->lineEdit(), QStringLiteral("carol@h"));
    auto *model = qobject_cast<QStringListModel *>(u.toTextField->completer()->model());
    ASSERT_TRUE(model);
    EXPECT_EQ(model->stringList(), QStringList{ "carol@home.example" });
    QTest::keyClicks(u.toTextField->lineEdit(), QStringLiteral("ome.example"));
    QTest::keyClick(u.toTextField->lineEdit(), Qt::Key_Return);
    ASSERT_EQ(document->recipients().size(), 1);
    ASSERT_TRUE(document->recipients().at(0)->recipientPerson());
    EXPECT_EQ(document->recipients().at(0)->recipientPerson()->uniqueId(), carol->uniqueId());
    EXPECT_EQ(document->recipients().at(0)->displayName(), contact(carol)->displayName());
}

TEST_F(Widgets, RemovingATokenRemovesItsRecipientAndDraggingMovesIt)
{
    const WMEKDocumentUi &u = document->ui();
    document->loadRecipients({ contact(bob), contact(carol) });
    ASSERT_EQ(u.toTextField->tokenCount(), 2);

    // Drag Bob's token from To to Bcc: it leaves To and becomes a Bcc recipient with his contact.
    u.toTextField->setSelectedTokens({ 0 });
    std::unique_ptr<QMimeData> data(u.toTextField->mimeDataForSelectedTokens());
    ASSERT_TRUE(data);
    ASSERT_TRUE(u.bccTextField->dropRecipients(data.get()));
    u.toTextField->removeSelectedTokens();
    EXPECT_EQ(fieldsOf(), (QStringList{ "0:carol@work.example", "2:bob@example.org" }));
    EXPECT_EQ(document->recipients().at(1)->recipientPerson()->uniqueId(), bob->uniqueId());

    // Backspace on a selected token removes the recipient.
    u.toTextField->lineEdit()->setFocus();
    u.toTextField->setSelectedTokens({ 0 });
    QTest::keyClick(u.toTextField, Qt::Key_Backspace);
    EXPECT_EQ(fieldsOf(), QStringList{ "2:bob@example.org" });

    // Dropped data that is not a recipient list is refused.
    QMimeData junk;
    junk.setData(platform::mimeTypeForPasteboardType(kWMEKRecipientsPasteBoard), "<plist><string>x</string></plist>");
    EXPECT_FALSE(u.ccTextField->dropRecipients(&junk));
}

// Tokens copied or cut travel as their recipients: pasted into another
// field they are recipients of that field with their contacts; a cut token
// leaves its own field. Plain text on the clipboard is typed text.
TEST_F(Widgets, CopiedAndCutTokensPasteAsRecipientsOfTheField)
{
    const WMEKDocumentUi &u = document->ui();
    document->loadRecipients({ contact(bob), contact(carol) });
    const auto key = [](WMEKRecipientTokenField *field, Qt::Key k) {
        field->lineEdit()->setFocus();
        QTest::keyClick(field->lineEdit(), k, Qt::ControlModifier);
    };

    u.toTextField->setSelectedTokens({ 0 });
    key(u.toTextField, Qt::Key_C);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("bob@example.org")) << "other programs get the address";
    EXPECT_EQ(fieldsOf(), (QStringList{ "0:bob@example.org", "0:carol@work.example" })) << "a copy leaves the field as it was";
    key(u.bccTextField, Qt::Key_V);
    EXPECT_EQ(fieldsOf(), (QStringList{ "0:bob@example.org", "0:carol@work.example", "2:bob@example.org" }));
    ASSERT_EQ(document->recipients().size(), 3);
    ASSERT_TRUE(document->recipients().at(2)->recipientPerson());
    EXPECT_EQ(document->recipients().at(2)->recipientPerson()->uniqueId(), bob->uniqueId());
    EXPECT_EQ(u.bccTextField->tokenCount(), 1);

    u.toTextField->setSelectedTokens({ 1 });
    key(u.toTextField, Qt::Key_X);
    EXPECT_EQ(fieldsOf(), (QStringList{ "0:bob@example.org", "2:bob@example.org" }));
    key(u.ccTextField, Qt::Key_V);
    EXPECT_EQ(fieldsOf(), (QStringList{ "0:bob@example.org", "1:carol@work.example", "2:bob@example.org" }));

    QGuiApplication::clipboard()->setText(QStringLiteral("dan@example.org"));
    key(u.ccTextField, Qt::Key_V);
    EXPECT_EQ(u.ccTextField->lineEdit()->text(), QStringLiteral("dan@example.org"));
    EXPECT_EQ(document->recipients().size(), 3);
}

// A double-clicked recipient is typed again as its address, not as the
// name its token shows, and comes back with its contact in its place.
TEST_F(Widgets, ADoubleClickedRecipientIsEditedAsItsAddress)
{
    QMainWindow *window = document->emailWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const WMEKDocumentUi &u = document->ui();
    document->loadRecipients({ contact(bob), contact(carol) });
    ASSERT_EQ(u.toTextField->tokenCount(), 2);
    ASSERT_NE(u.toTextField->tokenText(0), QStringLiteral("bob@example.org"));

    QTest::mouseDClick(u.toTextField, Qt::LeftButton, {}, u.toTextField->chipRects()[0].center().toPoint());
    EXPECT_EQ(u.toTextField->editingText(), QStringLiteral("bob@example.org"));
    EXPECT_EQ(fieldsOf(), QStringList{ "0:carol@work.example" });
    QTest::keyClick(u.toTextField->lineEdit(), Qt::Key_Return);
    // A new recipient joins the end of its field's recipients; its token
    // keeps its place.
    EXPECT_EQ(fieldsOf(), (QStringList{ "0:carol@work.example", "0:bob@example.org" }));
    ASSERT_TRUE(document->recipients().at(1)->recipientPerson());
    EXPECT_EQ(document->recipients().at(1)->recipientPerson()->uniqueId(), bob->uniqueId());
    EXPECT_EQ(u.toTextField->tokenText(0), contact(bob)->displayName());
    window->close();
}

// A view the contacts are dragged from, as the contact lists are.
class ContactDragSource : public QObject
{
    Q_OBJECT
public:
    QList<WCKPersonPtr> dragged;
    Q_INVOKABLE QList<WCKPersonPtr> draggedContacts() const { return dragged; }
};

TEST_F(Widgets, ContactsDroppedOnTheTableAndTheAddressMenu)
{
    wmekRegisterPasteboardTypes();
    QMimeData ids;
    ids.setData(platform::mimeTypeForPasteboardType(kABPeopleUIDsPboardType),
                platform::PropertyList::write(QVariantList{ carol->uniqueId(), dave->uniqueId(), bob->uniqueId() },
                                              platform::PlistFormat::Xml));
    document->addRecipient(std::make_shared<WMEKRecipient>(QStringLiteral("cc@example.org"), nullptr, 1));
    ASSERT_TRUE(document->ui().recipientsModel->canDropMimeData(&ids, Qt::CopyAction, -1, -1, {}));
    ASSERT_TRUE(document->ui().recipientsModel->dropMimeData(&ids, Qt::CopyAction, -1, -1, {}));
    // Dave has no address: skipped; the list stays To before Cc.
    EXPECT_EQ(fieldsOf(), (QStringList{ "0:carol@work.example", "0:bob@example.org", "1:cc@example.org" }));

    // A drag source that is not a known one is not asked.
    QMimeData source;
    source.setData(platform::mimeTypeForPasteboardType(kWABUIDPerson), "SomeOtherView");
    EXPECT_TRUE(wmekPersonIdsFromMimeData(&source).isEmpty());

    // The contact list's own drag: contacts, or a group's or an enterprise
    // role's members, every one arrives.
    QMimeData list;
    list.setData(QStringLiteral("application/x-ABPeopleUIDsPboardType"),
                 platform::PropertyList::write(QVariantList{ dave->uniqueId(), carol->uniqueId(), bob->uniqueId() },
                                               platform::PlistFormat::Xml));
    EXPECT_EQ(wmekPersonIdsFromMimeData(&list), (QStringList{ dave->uniqueId(), carol->uniqueId(), bob->uniqueId() }));
    // A known drag source hands the contacts themselves.
    ContactDragSource view;
    view.dragged = { contact(carol), contact(bob) };
    platform::ClassRegistry::registerClass(QStringLiteral("ContactDragSourceView"), [&view] { return &view; });
    wmekRegisterContactDragSource(QStringLiteral("ContactDragSourceView"));
    QMimeData named;
    named.setData(platform::mimeTypeForPasteboardType(kWABUIDPerson), "ContactDragSourceView");
    EXPECT_EQ(wmekPersonIdsFromMimeData(&named), (QStringList{ carol->uniqueId(), bob->uniqueId() }));
    platform::ClassRegistry::unregisterClass(QStringLiteral("ContactDragSourceView"));

    QMenu *menu = document->menuForRecipient(document->recipients().at(0), nullptr);
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_TRUE(menu->actions().at(0)->isChecked());
    menu->actions().at(1)->trigger();
    EXPECT_EQ(document->recipients().at(0)->storedEmailAddress(), QStringLiteral("carol@home.example"));
    delete menu;
}

TEST(RecipientCell, DrawModesAndButton)
{
    struct Case { int row, count; bool mass; int mode; };
    for (const Case c : { Case{ 0, 3, false, 0 }, Case{ 1, 1, false, 1 }, Case{ 1, 3, false, 2 }, Case{ 2, 3, false, 3 },
                          Case{ 3, 3, false, 4 }, Case{ 2, 3, true, 1 }, Case{ 4, 3, false, 0 } })
        EXPECT_EQ(wmekRecipientDrawMode(c.row, c.count, c.mass), c.mode) << c.row << "/" << c.count;
    EXPECT_EQ(wmekRecipientButtonRect(QRect(0, 0, 200, 42)), QRect(180, 0, 12, 42));
    EXPECT_EQ(WMEKDocumentBgView::headerBandHeight(false, false), 143);
    EXPECT_EQ(WMEKDocumentBgView::headerBandHeight(false, true), 81);
    EXPECT_EQ(WMEKDocumentBgView::headerBandHeight(true, true), 64);
}

// The recipient cell is made with the toolkit's plain 11 points over the
// address in 9, a second part in bold Helvetica of 10; each recipient row it
// draws names its recipient in bold 11 points, its picture 6 points in.
TEST(RecipientCell, Fonts)
{
    const WMEKRecipientCell cell;
    const WTKLargeImageTextCell &text = cell.textCell();
    EXPECT_EQ(text.font().pixelSize(), 11);
    EXPECT_FALSE(text.font().bold());
    ASSERT_TRUE(text.subPartFont());
    EXPECT_EQ(text.subPartFont()->pixelSize(), 9);
    EXPECT_EQ(text.secondPartFont(), WTKFontAdditions::fontWithName(QStringLiteral("Helvetica-Bold"), 10));

    QStandardItemModel model;
    auto *item = new QStandardItem(QStringLiteral("Ann Lee"));
    item->setData(2, WMEKRecipientCell::KindRole);
    item->setData(1, WMEKRecipientCell::DrawModeRole);
    item->setData(QStringLiteral("ann@example.org"), WMEKRecipientCell::SubtitleRole);
    item->setData(QStringLiteral("ToPerson"), WMEKRecipientCell::ImageRole);
    model.appendRow(item);
    QImage row(200, 42, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&row);
    QStyleOptionViewItem option;
    option.rect = row.rect();
    cell.paint(&p, option, model.index(0, 0));
    p.end();
    EXPECT_EQ(text.font().pixelSize(), 11);
    EXPECT_TRUE(text.font().bold());
    EXPECT_EQ(text.tabulationWidth(), 6);
    EXPECT_EQ(text.subPartTitle(), QStringLiteral("ann@example.org"));
}

// Recipient rows of 42 points, one under the other, each with its draw
// mode and whether it is selected.
static QImage lozengeRows(std::initializer_list<std::pair<int, bool>> rows)
{
    QImage image(200, 42 * int(rows.size()), QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    int y = 0;
    for (const auto &[mode, selected] : rows) {
        wmekDrawRecipientLozenge(p, QRect(0, y, 184, 42), mode, selected);
        y += 42;
    }
    return image;
}

TEST(RecipientCell, LozengeColours)
{
    const QImage image = lozengeRows({ { 2, false }, { 3, true }, { 4, false } });
    saveGalleryImage(QStringLiteral("message-recipient-lozenge"), image);
    EXPECT_EQ(image.pixelColor(100, 42 + 20), QColor(142, 158, 226)) << "selected middle row is solid";
    EXPECT_EQ(image.pixelColor(100, 42 + 41), QColor(109, 114, 208)) << "darker bottom line";
    EXPECT_EQ(image.pixelColor(100, 42), QColor(192, 193, 230)) << "lighter top line";
    EXPECT_EQ(image.pixelColor(100, 41), QColor(223, 223, 223)) << "first row's bottom line";
    EXPECT_EQ(image.pixelColor(1, 20), QColor(214, 221, 229)) << "the list's mail-like background outside";
    // The first row's top corners are rounded: its very corner is background.
    EXPECT_EQ(image.pixelColor(5, 0), QColor(214, 221, 229));
    // The rim: light grey beside an unselected row, the gradients' darker blue beside a chosen one.
    EXPECT_EQ(image.pixelColor(5, 20), QColor(170, 170, 170));
    EXPECT_EQ(image.pixelColor(5, 42 + 20).rgb(), WFKColorAdditions::darkerBlueGradientColor().rgb());
}

// A lone recipient is one lozenge rounded at all four corners; mode 0 and
// unknown modes leave only the list's background.
TEST(RecipientCell, LoneLozengeAndPlainModes)
{
    const QColor background(214, 221, 229);
    const QImage image = lozengeRows({ { 1, true }, { 0, true }, { 7, false } });
    for (const QPoint corner : { QPoint(5, 1), QPoint(194, 1), QPoint(5, 40), QPoint(194, 40) })
        EXPECT_EQ(image.pixelColor(corner), background) << corner.x() << "," << corner.y();
    EXPECT_EQ(image.pixelColor(5, 20).rgb(), WFKColorAdditions::darkerBlueGradientColor().rgb()) << "selected rim";
    EXPECT_EQ(image.pixelColor(100, 0), background) << "one point clear above";
    EXPECT_EQ(image.pixelColor(100, 41), background) << "one point clear below";
    EXPECT_NE(image.pixelColor(100, 20), background);
    for (const int y : { 42 + 20, 84 + 20 })
        for (const int x : { 1, 100, 197 })
            EXPECT_EQ(image.pixelColor(x, y), background) << x << "," << y;
}

// The header band of the composition window: its lower edge line, and
// above it the strip of the address rows (without a template) or the
// double line under the template bar.
TEST(MessageViews, HeaderBandLinesFollowTheTemplateAndTheMailing)
{
    const QColor lightGrey(170, 170, 170), soft(234, 234, 234), strip(232, 232, 232);
    const struct
    {
        bool hasTemplate, massMailing;
        int band;
    } cases[] = { { false, false, 143 }, { false, true, 81 }, { true, false, 64 }, { true, true, 64 } };
    for (const auto &c : cases) {
        WMEKDocumentBgView view;
        view.setHasTemplate(c.hasTemplate);
        view.setMassMailing(c.massMailing);
        view.resize(300, 200);
        QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
        view.render(&image);
        const int b = c.band, x = 150;
        SCOPED_TRACE(b);
        EXPECT_EQ(image.pixelColor(x, b - 1), lightGrey) << "the band's lower edge";
        EXPECT_EQ(image.pixelColor(x, b), QColor(Qt::white)) << "nothing below the band";
        EXPECT_LT(image.pixelColor(x, b - 30).red(), image.pixelColor(x, 1).red()) << "darker towards the bottom";
        if (c.hasTemplate) {
            EXPECT_EQ(image.pixelColor(x, b - 26), lightGrey);
            EXPECT_EQ(image.pixelColor(x, b - 25), soft);
            EXPECT_NE(image.pixelColor(x, b - 10), strip) << "no address strip under a template";
        } else {
            EXPECT_EQ(image.pixelColor(x, b - 22), lightGrey);
            EXPECT_EQ(image.pixelColor(x, b - 21), soft);
            for (const int y : { b - 20, b - 10, b - 2 })
                EXPECT_EQ(image.pixelColor(x, y), strip) << y;
        }
    }
}

TEST_F(Widgets, CompositionWindowRendering)
{
    const WMEKDocumentUi &u = document->ui();
    document->loadRecipients({ contact(alice), contact(bob), contact(carol) });
    document->loadTemplate(templateOf(QStringLiteral("Spring offer"), QStringLiteral("Our offer for ${contact.firstName}"),
                                      QStringLiteral("<h2>Spring offer</h2><p>Dear ${contact.firstName},</p><p>see the attached list.</p>")));
    QMainWindow *w = document->emailWindow();
    w->resize(900, 600);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    u.recipientsTableView->setCurrentIndex(u.recipientsModel->index(2));
    QApplication::processEvents();
    const QImage single = galleryGrab(*w);
    saveGalleryImage(QStringLiteral("message-window-single"), single);

    // The three rows make one block: first, middle, last, all selected.
    for (int row = 1; row <= 3; ++row)
        EXPECT_EQ(u.recipientsModel->index(row).data(WMEKRecipientCell::DrawModeRole).toInt(), row + 1);
    const QRect middle = u.recipientsTableView->visualRect(u.recipientsModel->index(2));
    const QImage table = galleryGrab(*u.recipientsTableView->viewport());
    EXPECT_EQ(table.pixelColor(middle.x() + 30, middle.center().y()), QColor(142, 158, 226));
    // The header band of the single message: 143 points.
    const QImage bg = galleryGrab(*u.background);
    EXPECT_NE(bg.pixelColor(bg.width() - 3, 140), QColor(Qt::white));
    EXPECT_EQ(u.header->height(), 143);

    document->massMailingButtonActivated(1);
    QApplication::processEvents();
    saveGalleryImage(QStringLiteral("message-window-mass"), galleryGrab(*w));
    EXPECT_EQ(u.header->height(), 81);
    EXPECT_EQ(u.recipientsModel->index(2).data(WMEKRecipientCell::DrawModeRole).toInt(), 1);

    document->setTemplateEditing(true);
    QApplication::processEvents();
    const QImage editing = galleryGrab(*w);
    saveGalleryImage(QStringLiteral("message-window-template-editing"), editing);
    EXPECT_TRUE(document->isWarningShown());
    EXPECT_FALSE(u.warningView->isWarning());
    EXPECT_TRUE(document->displayName().startsWith(QStringLiteral("Composing Message: Our offer")));
    // The editing pane draws the 64-point band of a template.
    const QImage pane = galleryGrab(*document->messageEditorController()->mainView());
    EXPECT_EQ(pane.pixelColor(pane.width() - 3, 63), QColor(170, 170, 170)) << "the band's lower line";
    EXPECT_EQ(pane.pixelColor(pane.width() - 3, 66), QColor(Qt::white));

    // While the template is edited the mass-mailing item and both its
    // segments are off; back in the merged view they are on again.
    const auto massMailingEnabled = [&u] {
        QList<bool> states{ u.items.value(QStringLiteral("MassMailing"))->isEnabled() };
        for (QAbstractButton *segment : u.massMailingSegmentedControl->buttons())
            states << segment->isEnabled();
        return states;
    };
    EXPECT_EQ(massMailingEnabled(), (QList<bool>{ false, false, false }));
    document->setTemplateEditing(false);
    EXPECT_EQ(massMailingEnabled(), (QList<bool>{ true, true, true }));
    w->close();
}

// The composition toolbar: its default bar in order, a configuration kept for
// the next window (cleaned of what the window does not allow), and the
// items the delegate turns off gone from the bar and from its customisation.
TEST_F(Widgets, ToolbarConfigurationIsSharedAndFollowsTheDelegate)
{
    platform::UserDefaults::standardUserDefaults().removeObjectForKey(wmekToolbarConfigurationKey());
    const auto shown = [](WMEKDocument &d) {
        QStringList ids;
        for (QAction *a : d.ui().toolbar->actions())
            ids << (a->isSeparator() ? QStringLiteral("|") : a->objectName().isEmpty() ? QStringLiteral("_") : a->objectName());
        return ids;
    };
    EXPECT_EQ(shown(*document), (QStringList{ "SendEmail", "|", "AttachmentItem", "Templates", "_", "PeoplePicker", "MassMailing",
                                              "|", "TemplateManager", "EmailSettings", "|", "SaveAsModel" }));
    EXPECT_EQ(wmekToolbarItemPaletteLabel(QStringLiteral("AttachmentItem")), QStringLiteral("Files attachment"));
    // The mass-mailing item writes its label under its control, as the
    // others do under their pictures.
    {
        document->emailWindow()->show();
        QToolBar *bar = document->ui().toolbar;
        QWidget *mass = bar->widgetForAction(document->ui().items.value(QStringLiteral("MassMailing")));
        ASSERT_TRUE(mass);
        const auto *label = mass->findChild<QLabel *>(QStringLiteral("massMailingLabel"));
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text(), QStringLiteral("Mass Mailing"));
        EXPECT_TRUE(label->isVisibleTo(bar));
        const QWidget *on = document->ui().massMailingSegmentedControl->button(1);
        EXPECT_GE(label->mapTo(mass, QPoint(0, 0)).y(), on->mapTo(mass, QPoint(0, on->height())).y()) << "under the switch";
        document->emailWindow()->hide();
    }

    document->setToolbarIdentifiers({ QStringLiteral("Templates"), QStringLiteral("Bogus"), QStringLiteral("SendEmail"),
                                      QStringLiteral("Templates") });
    EXPECT_EQ(shown(*document), (QStringList{ "Templates", "SendEmail" }));
    // The Save shortcut works with its item off the bar.
    QAction *save = document->ui().items.value(QStringLiteral("SaveAsModel"));
    EXPECT_TRUE(document->emailWindow()->actions().contains(save));

    struct NoMassMailing : TestDocDelegate
    {
        bool shouldHaveMassMailing() override { return false; }
    } delegateWithout;
    WMEKDocument next;
    EXPECT_EQ(shown(next), (QStringList{ "Templates", "SendEmail" })) << "the next window's bar";
    next.setToolbarIdentifiers({});
    EXPECT_TRUE(shown(next).contains(QStringLiteral("MassMailing"))) << "nothing usable: the default bar";
    next.setDocDelegate(&delegateWithout);
    EXPECT_FALSE(shown(next).contains(QStringLiteral("MassMailing")));
    next.setToolbarIdentifiers({ QStringLiteral("MassMailing"), QStringLiteral("SendEmail") });
    EXPECT_EQ(shown(next), QStringList{ "SendEmail" });

    // The people picker is the delegate's to offer: one that does not say
    // yes takes the item and the add button away; the other items stay.
    struct Silent : WMEKDocDelegateProtocol
    {
        std::unique_ptr<WEMKSendEmailController> createSendEmailController() override { return nullptr; }
        void messageDocumentDidFailWithError(WMEKDocument *, const WEMKError &) override { }
        QString mergeContactKeysWithSubject(const QString &t, const QList<WCKPersonPtr> &, WMEKDocument *) override { return t; }
        QString mergeContactKeysWithHtmlBody(const QString &t, const QList<WCKPersonPtr> &, WMEKDocument *) override { return t; }
        QString mergeContactKeysWithTextBody(const QString &t, const QList<WCKPersonPtr> &, WMEKDocument *) override { return t; }
    } silent;
    platform::UserDefaults::standardUserDefaults().removeObjectForKey(wmekToolbarConfigurationKey());
    WMEKDocument bare;
    ASSERT_TRUE(shown(bare).contains(QStringLiteral("PeoplePicker")));
    bare.setDocDelegate(&silent);
    EXPECT_FALSE(shown(bare).contains(QStringLiteral("PeoplePicker")));
    EXPECT_TRUE(shown(bare).contains(QStringLiteral("MassMailing")));
    EXPECT_TRUE(bare.ui().addRecipientButton->isHidden());
    TestDocDelegate offering;
    WMEKDocument offered;
    offered.setDocDelegate(&offering);
    EXPECT_TRUE(shown(offered).contains(QStringLiteral("PeoplePicker")));
    EXPECT_FALSE(offered.ui().addRecipientButton->isHidden());
    platform::UserDefaults::standardUserDefaults().removeObjectForKey(wmekToolbarConfigurationKey());
}

TEST(MessageViews, WarningBarTemplateButtonAndChooser)
{
    WMEKWarningDocumentView warning;
    warning.resize(400, 34);
    warning.setText(QStringLiteral("Merge keys cannot be replaced: the message has no recipient yet."));
    warning.setIsWarning(true);
    const QImage warn = galleryGrab(warning);
    warning.setIsWarning(false);
    const QImage note = galleryGrab(warning);
    saveGalleryImage(QStringLiteral("message-warning-bar"), galleryRow({ warn, note }));
    const QColor w = warn.pixelColor(200, 30), n = note.pixelColor(200, 30);
    EXPECT_GT(w.red(), w.blue() + 60) << "warning is amber";
    EXPECT_GT(n.blue(), n.red() + 20) << "note is blue";

    WMEKHasTemplateButton button;
    button.resize(190, 38);
    button.setMainTitle(QStringLiteral("Spring offer"));
    const QImage off = galleryGrab(button);
    button.setChecked(true);
    const QImage on = galleryGrab(button);
    saveGalleryImage(QStringLiteral("message-template-button"), galleryRow({ off, on }));
    EXPECT_EQ(button.shownSubTitle(), QStringLiteral("(No Subject)"));
    // Left of the titles, where the face shows.
    EXPECT_GT(on.pixelColor(30, 30).blue(), on.pixelColor(30, 30).red() + 40);
    EXPECT_GT(off.pixelColor(150, 3).red(), 240) << "off: light grey";

    WMEKTemplatesWindowView chooser;
    chooser.resize(300, 200);
    chooser.setTriangleX(100);
    const QImage pop = galleryGrab(chooser);
    saveGalleryImage(QStringLiteral("message-template-chooser"), pop);
    EXPECT_GT(pop.pixelColor(108, 4).alpha(), 200) << "the arrow's tip region is filled";
    EXPECT_EQ(pop.pixelColor(40, 3).alpha(), 0) << "beside the arrow nothing is drawn";

    const auto place = wmekChooserPlacement(QRect(100, 100, 800, 600), QSize(420, 330), 600, 60);
    EXPECT_EQ(place.topLeft, QPoint(100 + 800 - 30 - 420, 169));
    EXPECT_EQ(place.arrowX, 100 + 600 + 30 - place.topLeft.x() - 8);
    EXPECT_EQ(wmekChooserPlacement(QRect(0, 0, 800, 600), QSize(420, 330), 100, 60).topLeft.x(), 30);
}

// The template strip ends in a darker band with an arrow in the strip's
// colour pointing down at its bottom edge's middle; the button's titles
// start 42 points into its face.
TEST(MessageViews, TemplateStripBandArrowAndButtonTitles)
{
    WMEKHasTemplateView strip;
    strip.resize(250, 80);
    const QImage image = galleryGrab(strip);
    const QColor background = image.pixelColor(20, 30);
    const QRect band = WMEKHasTemplateView::bandRect(strip.size());
    EXPECT_EQ(band, QRect(0, 73, 250, 7));
    EXPECT_EQ(WMEKHasTemplateView::arrowRect(strip.size()), QRect(119, 73, 12, 7));
    EXPECT_LT(image.pixelColor(20, 76).lightness(), background.lightness() - 10) << "the band is darker";
    EXPECT_EQ(image.pixelColor(125, 75), background) << "the arrow's middle, in the strip's colour";
    EXPECT_LT(image.pixelColor(117, 76).lightness(), background.lightness() - 10) << "beside the arrow: band";

    WMEKHasTemplateButton button;
    button.resize(190, 38);
    button.setMainTitle(QStringLiteral("Wave"));
    button.setSubTitle(QStringLiteral("Wide"));
    const QImage off = galleryGrab(button);
    saveGalleryImage(QStringLiteral("message-template-strip"), galleryRow({ image, off }));
    const WMEKHasTemplateButtonLayout l = WMEKHasTemplateButton::layout(QRectF(0, 0, 190, 38));
    EXPECT_EQ(l.mainTitle, QRectF(48, 6, 108, 13));
    EXPECT_EQ(l.subTitle, QRectF(48, 20, 108, 13));
    // The first dark pixel of each title line is at its rectangle's left.
    const auto firstInk = [&](int top, int bottom) {
        for (int x = 0; x < off.width(); ++x)
            for (int y = top; y <= bottom; ++y)
                if (qGray(off.pixel(x, y)) < 110)
                    return x;
        return -1;
    };
    EXPECT_GE(firstInk(4, 18), 48);
    EXPECT_LE(firstInk(4, 18), 52);
    EXPECT_GE(firstInk(21, 32), 48);
    EXPECT_LE(firstInk(21, 32), 52);
}

// The button's titles carry the toolkit's text shadows: on the blue face of
// a template being edited a dark grey one under the white text, on the grey
// face of a preview a pure white one under the dark text. Either face alone
// has no pixel that dark or that white where the titles are.
TEST(MessageViews, TemplateButtonTitlesCarryTheToolkitShadows)
{
    WMEKHasTemplateButton button;
    button.resize(190, 38);
    button.setMainTitle(QStringLiteral("Wave meeting"));
    button.setSubTitle(QStringLiteral("Summer offer"));
    const WMEKHasTemplateButtonLayout l = WMEKHasTemplateButton::layout(QRectF(0, 0, 190, 38));
    // Over both title lines and the point below each, where a shadow falls.
    const QRect titles = l.mainTitle.united(l.subTitle).adjusted(0, 0, 0, 1).toAlignedRect();
    const QColor darkGrey = WTKShadowAdditions::defaultTextShadow().color;
    const struct
    {
        bool on;
        const char *what;
    } cases[] = { { true, "editing: the dark shadow" }, { false, "preview: the white shadow" } };
    for (const auto &c : cases) {
        button.setChecked(c.on);
        const QImage image = galleryGrab(button);
        int darkest = 255, whitest = 0;
        for (int y = titles.top(); y <= titles.bottom(); ++y)
            for (int x = titles.left(); x <= titles.right(); ++x) {
                const QColor px = image.pixelColor(x, y);
                darkest = std::min(darkest, std::max({ px.red(), px.green(), px.blue() }));
                whitest = std::max(whitest, std::min({ px.red(), px.green(), px.blue() }));
            }
        if (c.on)
            EXPECT_LE(darkest, darkGrey.red() + 15) << c.what;
        else
            EXPECT_EQ(whitest, 255) << c.what;
    }
}

TEST_F(Widgets, NoTemplateItemHasItsPicture)
{
    const QStandardItem *none = document->ui().templateModel->item(0);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->text(), QStringLiteral("No Template"));
    const QImage picture = none->icon().pixmap(96, 96).toImage();
    ASSERT_FALSE(picture.isNull());
    int red = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            red += c.alpha() > 200 && c.red() > c.green() + 80;
        }
    EXPECT_GT(red, 100) << "the sheet is crossed out in red";
}

TEST_F(Widgets, RecipientTableClicksAddDeselectAndOfferTheAddressMenu)
{
    QMainWindow *window = document->emailWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QListView *table = document->ui().recipientsTableView;
    const auto rowCentre = [table](int row) { return table->visualRect(table->model()->index(row, 0)).center(); };

    // An empty list: the header and the placeholder open the people picker a moment later.
    document->setTemplateEditing(true);
    for (int row : { 1, 0 }) {
        SCOPED_TRACE(row);
        const int before = delegate.pickers;
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rowCentre(row));
        EXPECT_FALSE(document->isTemplateEditing()) << "a click on the table ends the template's edition";
        EXPECT_EQ(delegate.pickers, before) << "not at once";
        EXPECT_EVENTUALLY_EQ(delegate.pickers, before + 1);
    }

    // A single message is one block: a row selects all, the space below none.
    document->loadRecipients({ contact(bob), contact(carol) });
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rowCentre(2));
    for (const WMEKRecipientPtr &r : document->recipients())
        EXPECT_TRUE(r->isSelected());
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, QPoint(20, table->viewport()->height() - 4));
    for (const WMEKRecipientPtr &r : document->recipients())
        EXPECT_FALSE(r->isSelected());
    EXPECT_TRUE(table->selectionModel()->selectedIndexes().isEmpty());
    // A mass mailing keeps its recipient chosen.
    document->massMailingButtonActivated(1);
    ASSERT_EQ(document->selectedRecipientRow(), 1);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, QPoint(20, table->viewport()->height() - 4));
    EXPECT_EQ(document->selectedRecipientRow(), 1);
    EXPECT_TRUE(document->recipients().at(0)->isSelected());
    EXPECT_EQ(table->selectionModel()->selectedIndexes().size(), 1);
    // ... and that click leaves the template's edition as it was.
    document->setTemplateEditing(true);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, QPoint(20, table->viewport()->height() - 4));
    EXPECT_TRUE(document->isTemplateEditing());
    document->setTemplateEditing(false);
    document->massMailingButtonActivated(0);

    // A recipient row's menu is its token's: Carol's two addresses, the used one checked.
    EXPECT_EQ(document->menuForRecipientRow(0, table), nullptr);
    QStringList shown;
    QTimer::singleShot(0, table, [&shown] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            for (QAction *a : menu->actions())
                shown << a->text() + (a->isChecked() ? QStringLiteral(" *") : QString());
            menu->close();
        }
    });
    QContextMenuEvent right(QContextMenuEvent::Mouse, rowCentre(2), table->viewport()->mapToGlobal(rowCentre(2)));
    QApplication::sendEvent(table->viewport(), &right);
    EXPECT_EQ(shown, (QStringList{ "carol@work.example *", "carol@home.example" }));
    window->close();
}

// What each row of the recipient table says, shows and how tall it is, in
// a single message and in a mass mailing.
TEST_F(Widgets, RecipientTableRowsNameTheirRecipientsAndPictures)
{
    WMEKRecipientTableModel *model = document->ui().recipientsModel;
    WMEKRecipientCell *cell = document->ui().recipientCell;
    struct Row
    {
        QString text;
        QVariant toolTip; // invalid: no tip
        QString image;    // empty: no picture of a recipient
        int height;
    };
    const auto rows = [&] {
        QList<Row> out;
        for (int i = 0; i < model->rowCount(); ++i) {
            const QModelIndex index = model->index(i);
            out << Row{ index.data(Qt::DisplayRole).toString(), index.data(Qt::ToolTipRole),
                        index.data(WMEKRecipientCell::ImageRole).toString(),
                        cell->sizeHint(QStyleOptionViewItem(), index).height() };
        }
        return out;
    };
    const auto check = [](const QList<Row> &actual, const QList<Row> &expected, const char *what) {
        ASSERT_EQ(actual.size(), expected.size()) << what;
        for (qsizetype i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(testing::Message() << what << " row " << i);
            EXPECT_EQ(actual[i].text, expected[i].text);
            EXPECT_EQ(actual[i].toolTip.isValid(), expected[i].toolTip.isValid());
            EXPECT_EQ(actual[i].toolTip.toString(), expected[i].toolTip.toString());
            EXPECT_EQ(actual[i].image, expected[i].image);
            EXPECT_EQ(actual[i].height, expected[i].height);
        }
    };
    const QString header = QStringLiteral(" RECIPIENTS");

    check(rows(),
          { { header, {}, {}, 27 },
            { QStringLiteral("Please add recipients\nby editing the To or Bcc field\nor clicking the “Add” button."), {}, {}, 40 } },
          "empty single message");
    document->massMailingButtonActivated(1);
    check(rows(), { { header, {}, {}, 27 }, { QStringLiteral("Please add recipients\nby clicking the “Add” button."), {}, {}, 40 } },
          "empty mass mailing");
    document->massMailingButtonActivated(0);

    // Loaded Bcc first: the list still reads To, Cc, Bcc.
    document->loadRecipientsAndEmails({}, { QStringLiteral("hidden@example.org") }, WMEKRecipient::Bcc);
    document->loadRecipientsAndEmails({}, { QStringLiteral("copy@example.org") }, WMEKRecipient::Cc);
    document->loadRecipients({ contact(bob) });
    const QString bobName = contact(bob)->displayName();
    const auto ready = [](const char *address) { return QVariant(QStringLiteral("Ready to send email to ") + QLatin1String(address)); };
    check(rows(),
          { { header, {}, {}, 27 },
            { bobName, ready("bob@example.org"), QStringLiteral("ToPerson"), 42 },
            { QStringLiteral("copy@example.org"), ready("copy@example.org"), QStringLiteral("CcPerson"), 42 },
            { QStringLiteral("hidden@example.org"), ready("hidden@example.org"), QStringLiteral("BccPerson"), 42 } },
          "single message");

    // A mass mailing pictures each recipient by its delivery, else by the Bcc box.
    document->massMailingButtonActivated(1);
    const QList<WMEKRecipientPtr> &r = document->recipients();
    r[0]->setDeliveryStatus(WMEKRecipient::Sent);
    r[1]->setDeliveryStatus(WMEKRecipient::Failed);
    r[1]->setDeliveryLog(QStringLiteral("mailbox full"));
    model->reload();
    check(rows(),
          { { header, {}, {}, 27 },
            { bobName, QStringLiteral("Email sent to bob@example.org successfully"), QStringLiteral("PersonSuccess"), 42 },
            { QStringLiteral("copy@example.org"), QStringLiteral("Email sent to copy@example.org failed, mailbox full"),
              QStringLiteral("PersonFailed"), 42 },
            { QStringLiteral("hidden@example.org"), ready("hidden@example.org"), QStringLiteral("ToPerson"), 42 } },
          "mass mailing");
    document->ui().useBccCheckButton->setChecked(true);
    EXPECT_EQ(model->index(3).data(WMEKRecipientCell::ImageRole).toString(), QStringLiteral("BccPerson"));
    EXPECT_EQ(model->index(1).data(WMEKRecipientCell::ImageRole).toString(), QStringLiteral("PersonSuccess"));
}

TEST(RecipientCell, PlaceholderRowShowsItsPicture)
{
    const QImage picture = wmekRecipientImage(QStringLiteral("AddRecipientPlaceholder"));
    int green = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            green += c.alpha() > 200 && c.green() > c.red() + 50;
        }
    EXPECT_GT(green, 20) << "its plus sign";
    // The placeholder row draws it at its left.
    QStandardItemModel model;
    auto *item = new QStandardItem(QStringLiteral("Please add recipients"));
    item->setData(1, WMEKRecipientCell::KindRole);
    model.appendRow(item);
    WMEKRecipientCell cell;
    QImage row(200, 40, QImage::Format_ARGB32_Premultiplied);
    row.fill(Qt::white);
    QPainter p(&row);
    QStyleOptionViewItem option;
    option.rect = row.rect();
    cell.paint(&p, option, model.index(0, 0));
    p.end();
    int rowGreen = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 36; ++x)
            rowGreen += row.pixelColor(x, y).green() > row.pixelColor(x, y).red() + 50;
    EXPECT_GT(rowGreen, 20);
}

TEST_F(Widgets, TemplateChooserDoubleClickEmptySpaceAndItsLitItem)
{
    QTemporaryDir dir;
    QImage thumbnail(40, 40, QImage::Format_RGB32);
    thumbnail.fill(QColor(200, 30, 30));
    const QString picture = dir.filePath(QStringLiteral("offer.png"));
    ASSERT_TRUE(thumbnail.save(picture));
    QVariantMap offer = templateOf(QStringLiteral("Offer"), QStringLiteral("s"), QStringLiteral("<p>h</p>"));
    offer.insert(QStringLiteral("image"), QUrl::fromLocalFile(picture));
    delegate.templates = { offer, templateOf(QStringLiteral("News"), QStringLiteral("n"), QStringLiteral("<p>n</p>")) };
    document->setTemplatesArray(delegate.templates);
    QMainWindow *window = document->emailWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    QAction *item = document->ui().items.value(QStringLiteral("Templates"));
    const QImage plain = item->icon().pixmap(32, 32).toImage();
    item->trigger();
    QListView *browser = document->ui().templateBrowser;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(browser->window()));
    EXPECT_NE(item->icon().pixmap(32, 32).toImage(), plain) << "lit while its list is open";
    // Titles in white on dark grey.
    EXPECT_EQ(browser->palette().color(QPalette::Base), QColor(64, 64, 64));
    EXPECT_EQ(browser->palette().color(QPalette::Text), QColor(Qt::white));

    // A double click on a template tells the application; on No Template nothing.
    const auto centre = [browser](int row) { return browser->visualRect(browser->model()->index(row, 0)).center(); };
    const auto doubleClick = [browser](const QPoint &at) { QTest::mouseDClick(browser->viewport(), Qt::LeftButton, {}, at); };
    doubleClick(centre(0));
    EXPECT_TRUE(delegate.doubleClicked.isEmpty());
    doubleClick(centre(2));
    ASSERT_EQ(delegate.doubleClicked.size(), 1);
    EXPECT_EQ(delegate.doubleClicked.at(0).value(QStringLiteral("name")).toString(), QStringLiteral("News"));

    // Empty space chooses No Template again: something is always chosen.
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, QPoint(browser->viewport()->width() - 3, browser->viewport()->height() - 3));
    EXPECT_EQ(browser->currentIndex().row(), 0);
    EXPECT_TRUE(browser->selectionModel()->isSelected(browser->model()->index(0, 0)));

    document->ui().templatesWindow->hide();
    EXPECT_EQ(item->icon().pixmap(32, 32).toImage(), plain);

    // The strip shows the chosen template's picture, and none without one.
    QLabel *strip = document->ui().hasTemplateImageView;
    document->loadTemplate(offer);
    ASSERT_FALSE(strip->isHidden());
    EXPECT_EQ(strip->pixmap().toImage().pixelColor(strip->pixmap().width() / 2, strip->pixmap().height() / 2), QColor(200, 30, 30));
    document->loadTemplate(delegate.templates.at(1).toMap());
    EXPECT_TRUE(strip->isHidden());
    window->close();
}

// The chooser's cells are titled and subtitled: an invitation template
// names its kind under its name, white on the dark ground; a template
// without a subtitle draws nothing there.
TEST_F(Widgets, TemplateChooserCellsShowTheSubtitleUnderTheName)
{
    QVariantMap invitation = templateOf(QStringLiteral("Invite"), QStringLiteral("s"), QStringLiteral("<p>i</p>"));
    invitation.insert(QStringLiteral("subtitle"), QStringLiteral("Task Invitation"));
    delegate.templates = { invitation, templateOf(QStringLiteral("Plain"), QStringLiteral("p"), QStringLiteral("<p>p</p>")) };
    document->setTemplatesArray(delegate.templates);
    QMainWindow *window = document->emailWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    document->ui().items.value(QStringLiteral("Templates"))->trigger();
    QListView *browser = document->ui().templateBrowser;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(browser->window()));
    // No Template chosen: both rows are drawn unselected.
    ASSERT_EQ(browser->currentIndex().row(), 0);
    const QImage drawn = browser->viewport()->grab().toImage();
    const auto whiteInk = [&](const QRect &area) {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += QColor(drawn.pixel(x, y)).lightness() > 200;
        return count;
    };
    const auto subtitleArea = [&](int row) {
        const QRect cell = browser->visualRect(browser->model()->index(row, 0));
        const QRect area = wtkImageBrowserCellLayout(cell, browser->iconSize().width(), true).subtitle;
        EXPECT_TRUE(browser->viewport()->rect().contains(area)) << row;
        return area;
    };
    EXPECT_EQ(browser->model()->index(1, 0).data(WTKImageBrowserCell::SubtitleRole).toString(), QStringLiteral("Task Invitation"));
    EXPECT_GT(whiteInk(subtitleArea(1)), 10) << "the kind under the invitation's name";
    EXPECT_EQ(whiteInk(subtitleArea(2)), 0) << "nothing under a plain template's name";
    document->ui().templatesWindow->hide();
    window->close();
}

// The template chooser fades in as it opens. Every way of closing it hides
// it at once, so the document hears of it (its Templates item goes dark)
// and the keys go back, and leaves a picture of it fading out where it
// stood, taking no clicks. Apply loads the template as the pop-up goes.
TEST_F(Widgets, TemplateChooserFadesInAndOutOnEveryClose)
{
    QMainWindow *window = showWithAnOffer();
    QAction *item = document->ui().items.value(QStringLiteral("Templates"));
    const QImage dark = item->icon().pixmap(32, 32).toImage();
    WMEKTemplatesWindowView *chooser = document->ui().templatesWindow;
    QListView *browser = document->ui().templateBrowser;
    const auto findButton = [this](const QString &title) { return chooserButton(title); };
    const auto *heading = chooser->findChild<WTKMetalTextField *>();
    ASSERT_TRUE(heading) << "the heading is the toolkit's embossed label";
    EXPECT_EQ(heading->stringValue(), QStringLiteral("Select an Email Model"));
    const struct
    {
        const char *way;
        std::function<void()> close;
    } closes[] = {
        { "Cancel", [&] { findButton(QStringLiteral("Cancel"))->click(); } },
        { "space bar", [&] { QTest::keyClick(browser, Qt::Key_Space); } },
        { "Escape", [&] { QTest::keyClick(chooser, Qt::Key_Escape); } },
        { "Templates item again", [&] { item->trigger(); } },
        { "Apply", [&] {
              browser->setCurrentIndex(browser->model()->index(1, 0));
              findButton(QStringLiteral("Apply"))->click();
              EXPECT_EQ(document->chosenTemplate().value(QStringLiteral("name")).toString(), QStringLiteral("Offer"));
          } },
    };
    for (const auto &c : closes) {
        SCOPED_TRACE(c.way);
        item->trigger();
        ASSERT_TRUE(chooser->isVisible());
        EXPECT_LT(chooser->windowOpacity(), 1.0) << "it fades in";
        EXPECT_EVENTUALLY_EQ(chooser->windowOpacity(), 1.0);
        EXPECT_FALSE(chooser->fadingOutPicture());
        c.close();
        EXPECT_TRUE(chooser->isHidden());
        EXPECT_EQ(item->icon().pixmap(32, 32).toImage(), dark);
        QPointer<QWidget> picture = chooser->fadingOutPicture();
        ASSERT_TRUE(picture);
        EXPECT_TRUE(picture->isVisible());
        EXPECT_EQ(picture->geometry(), chooser->geometry()) << "where the pop-up stood";
        EXPECT_TRUE(picture->testAttribute(Qt::WA_TransparentForMouseEvents));
        const QImage shown = picture->grab().toImage();
        // The list's ground where no item lies (its bottom-right corner).
        const QPoint ground = browser->viewport()->mapTo(chooser, browser->viewport()->rect().bottomRight() - QPoint(4, 4));
        EXPECT_EQ(shown.pixelColor(ground), browser->palette().color(QPalette::Base))
            << "the pop-up's picture, its list where it stood";
        EXPECT_EVENTUALLY(picture.isNull());
    }
    window->close();
}

// The space bar closes the chooser wherever its keys go but the filter
// field, where it types a space: right after it opens, and from either of
// its buttons, which it closes without pressing (nothing is applied). A
// click into the message behind it and the program going to the
// background close it too, and the Templates item goes dark again.
TEST_F(Widgets, TheChooserClosesOnTheSpaceBarAClickBehindAndInTheBackground)
{
    QMainWindow *window = showWithAnOffer();
    QAction *item = document->ui().items.value(QStringLiteral("Templates"));
    WMEKTemplatesWindowView *chooser = document->ui().templatesWindow;
    QListView *browser = document->ui().templateBrowser;
    const QImage dark = item->icon().pixmap(32, 32).toImage();
    const auto button = [this](const char *title) -> QWidget * { return chooserButton(QLatin1String(title)); };
    const struct
    {
        const char *where;
        std::function<QWidget *()> focus;
    } cases[] = {
        { "as it opens", [] { return static_cast<QWidget *>(nullptr); } },
        { "from Apply", [&] { return button("Apply"); } },
        { "from Cancel", [&] { return button("Cancel"); } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.where);
        item->trigger();
        ASSERT_TRUE(chooser->isVisible());
        // Offer chosen, so an Apply would show.
        browser->setCurrentIndex(browser->model()->index(1, 0));
        if (QWidget *w = c.focus())
            w->setFocus(Qt::TabFocusReason);
        QWidget *target = QApplication::focusWidget() && QApplication::focusWidget()->window() == chooser
            ? QApplication::focusWidget()
            : static_cast<QWidget *>(chooser);
        QTest::keyClick(target, Qt::Key_Space);
        EXPECT_TRUE(chooser->isHidden()) << "keys at " << target->metaObject()->className();
        EXPECT_TRUE(document->chosenTemplate().isEmpty()) << "nothing applied";
        chooser->hide();
    }
    const std::function<void()> elsewhere[] = {
        // Through the window system, as the pop-up's grab sees a click.
        [&] { QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, window->rect().bottomRight() - QPoint(5, 5)); },
        [] {
            QEvent deactivated(QEvent::ApplicationDeactivate);
            QCoreApplication::sendEvent(qApp, &deactivated);
        },
    };
    for (const auto &away : elsewhere) {
        item->trigger();
        ASSERT_TRUE(chooser->isVisible());
        away();
        EXPECT_TRUE(chooser->isHidden());
        EXPECT_EQ(item->icon().pixmap(32, 32).toImage(), dark);
    }
    EXPECT_TRUE(document->chosenTemplate().isEmpty()) << "nothing applied";

    // In the filter a space stays a space.
    item->trigger();
    document->ui().templateFilter->setFocus();
    QTest::keyClick(document->ui().templateFilter, Qt::Key_Space);
    EXPECT_TRUE(chooser->isVisible());
    EXPECT_EQ(document->ui().templateFilter->text(), QStringLiteral(" "));
    chooser->hide();
    window->close();
}

} // namespace

#include "WidgetsTest.moc"
