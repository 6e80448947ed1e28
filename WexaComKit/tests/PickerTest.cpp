#include "ComFixture.h"

#include "WCMKComPicker.h"
#include "WCMKComPickerBackgroundView.h"
#include "WCMKCoreCall.h"
#include "WCMKCoreDocument.h"
#include "WCMKCoreFax.h"
#include "WCMKCoreSms.h"
#include "WTKPickerListModel.h"
#include "WFKImageAdditions.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/testmain/GalleryHelper.h"
#include "platform/ui/PasteboardTypes.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>

namespace {

class RecordingCenter : public QObject
{
    Q_OBJECT
public:
    QList<QObject *> opened;
    Q_INVOKABLE void openInSeparateWindow(const QList<QObject *> &records) { opened += records; }
};

class ComPicker : public ComFixture
{
protected:
    template<class T>
    T *record(const QString &entity, const QString &subject, const QDateTime &date)
    {
        T *made = insert<T>(entity);
        made->setValueForProperty(subject, kWCMKSubjectProperty);
        made->setValueForProperty(date, kWCMKDateProperty);
        return made;
    }
    static QStringList titles(const WTKPickerListModel *model)
    {
        QStringList list;
        for (int row = 0; row < model->rowCount(); ++row)
            list << model->itemAt(row).uniqueId;
        return list;
    }
    static QStringList listUnder(const QMimeData *data, const QString &type)
    {
        QStringList list;
        const QJsonDocument document = QJsonDocument::fromJson(
            data->data(platform::mimeTypeForPasteboardType(type)));
        for (const QJsonValue &value : document.array())
            list << value.toString();
        return list;
    }
    const QDate day{2026, 3, 10};
};

TEST_F(ComPicker, ListsOneKindNewestFirst)
{
    auto *older = record<WCMKCoreDocument>(QStringLiteral("Document"), QStringLiteral("Lease"), QDateTime(day, QTime(9, 0)));
    auto *newer = record<WCMKCoreDocument>(QStringLiteral("Document"), QStringLiteral("Invoice"), QDateTime(day, QTime(17, 0)));
    auto *sms = record<WCMKCoreSms>(QStringLiteral("Sms"), QStringLiteral("Hi"), QDateTime(day, QTime(12, 0)));
    record<WCMKCoreCall>(QStringLiteral("Call"), QStringLiteral("Quote"), QDateTime(day, QTime(8, 0)));
    WCMKComPicker *picker = WCMKComPicker::sharedInstance();
    picker->pickerCoreView();
    EXPECT_EQ(picker->pickerComPopupButton()->count(), 6);
    picker->selectKind(3);
    EXPECT_EQ(picker->pickerComPopupButton()->currentText(), QStringLiteral("Mailings"));
    EXPECT_EQ(titles(picker->model()), (QStringList{newer->uniqueId(), older->uniqueId()}));
    picker->selectKind(5);
    EXPECT_EQ(titles(picker->model()), QStringList{sms->uniqueId()});
    picker->selectKind(42); // outside: fetches again, the kind stays
    EXPECT_EQ(picker->kind(), 5);
}

TEST_F(ComPicker, SearchIgnoresCaseAndAccents)
{
    auto *meeting = record<WCMKCoreCall>(QStringLiteral("Call"), QStringLiteral("Réunion à Genève"), QDateTime(day, QTime(9, 0)));
    auto *other = record<WCMKCoreCall>(QStringLiteral("Call"), QStringLiteral("Quote"), QDateTime(day, QTime(10, 0)));
    WCMKComPicker *picker = WCMKComPicker::sharedInstance();
    picker->pickerCoreView();
    picker->selectKind(1);
    picker->pickerComSearchField()->setText(QStringLiteral("REUNION A GENE"));
    EXPECT_EQ(titles(picker->model()), QStringList{meeting->uniqueId()});
    picker->pickerComSearchField()->setText(QStringLiteral("REUNION A GENEVE"));
    EXPECT_EQ(titles(picker->model()), QStringList{meeting->uniqueId()});
    picker->pickerComSearchField()->setText(QStringLiteral("*"));
    EXPECT_TRUE(titles(picker->model()).isEmpty());
    picker->pickerComSearchField()->clear();
    EXPECT_EQ(titles(picker->model()), (QStringList{other->uniqueId(), meeting->uniqueId()}));
}

// The text a row is searched by: the record's subject first, then each of
// its kind's texts that is set, a line each, the empty ones left out.
TEST_F(ComPicker, SearchTextHoldsEachSetTextOnALineOfItsOwn)
{
    const struct
    {
        const char *entity;
        QList<std::pair<QString, QString>> values; // attribute, text
        QStringList lastLines;
    } cases[] = {
        {"Call", {{"deviceName", "Desk"}, {"phoneNumber", "0506"}}, {"Desk", "0506"}},
        {"Call", {{"deviceName", ""}, {"phoneNumber", "0506"}}, {"0506"}},
        {"Sms", {{"deviceName", "Phone"}, {"phoneNumber", "0102"}, {"content", "Hello"}}, {"Phone", "0102", "Hello"}},
        {"Document", {{"sendingLocation", "Paris"}, {"title", "Lease"}}, {"Paris", "Lease"}},
        {"Fax",
         {{"sendingLocation", "Lyon"}, {"title", "Form"}, {"deviceName", "FaxBox"}, {"receptionPhoneNumber", "0304"}},
         {"Lyon", "Form", "FaxBox", "0304", "Form"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entity);
        auto *made = record<WCMKCoreRecord>(QString::fromLatin1(c.entity), QStringLiteral("Subject line"),
                                            QDateTime(day, QTime(9, 0)));
        for (const auto &[key, text] : c.values)
            made->setValueForKey(text, key);
        const QString flat = made->flatStringRepresentation();
        EXPECT_TRUE(flat.startsWith(QStringLiteral("Subject line\n"))) << flat.toStdString();
        EXPECT_TRUE(flat.endsWith(QLatin1Char('\n'))) << flat.toStdString();
        EXPECT_FALSE(flat.contains(QStringLiteral("\n\n"))) << flat.toStdString();
        const QStringList lines = flat.chopped(1).split(QLatin1Char('\n'));
        EXPECT_EQ(lines.mid(lines.size() - c.lastLines.size()), c.lastLines) << flat.toStdString();
    }
}

// Rows read once are kept while the store does not change: switching kinds
// back and forth lists each kind's own rows, and a record changed since is
// listed and searched by its new texts.
TEST_F(ComPicker, KeptRowsFollowTheKindAndTheRecordsChanges)
{
    auto *first = record<WCMKCoreCall>(QStringLiteral("Call"), QStringLiteral("Quote"), QDateTime(day, QTime(9, 0)));
    auto *second = record<WCMKCoreCall>(QStringLiteral("Call"), QStringLiteral("Visit"), QDateTime(day, QTime(10, 0)));
    auto *sms = record<WCMKCoreSms>(QStringLiteral("Sms"), QStringLiteral("Hi"), QDateTime(day, QTime(11, 0)));
    WCMKComPicker *picker = WCMKComPicker::sharedInstance();
    picker->pickerCoreView();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        picker->selectKind(1);
        EXPECT_EQ(titles(picker->model()), (QStringList{second->uniqueId(), first->uniqueId()}));
        picker->selectKind(5);
        EXPECT_EQ(titles(picker->model()), QStringList{sms->uniqueId()});
    }
    first->setValueForProperty(QStringLiteral("Budget"), kWCMKSubjectProperty);
    context()->processPendingChanges();
    picker->selectKind(1);
    picker->pickerComSearchField()->setText(QStringLiteral("budget"));
    EXPECT_EQ(titles(picker->model()), QStringList{first->uniqueId()});
    picker->pickerComSearchField()->clear();
}

// The search text narrows whichever kind is shown: it stays when the kind
// changes, and the pop-up keeps the kind chosen.
TEST_F(ComPicker, TheFilterStaysWhenTheKindChanges)
{
    auto *call = record<WCMKCoreCall>(QStringLiteral("Call"), QStringLiteral("Budget review"), QDateTime(day, QTime(9, 0)));
    record<WCMKCoreCall>(QStringLiteral("Call"), QStringLiteral("Quote"), QDateTime(day, QTime(10, 0)));
    auto *fax = record<WCMKCoreFax>(QStringLiteral("Fax"), QStringLiteral("budget form"), QDateTime(day, QTime(11, 0)));
    record<WCMKCoreFax>(QStringLiteral("Fax"), QStringLiteral("Lease"), QDateTime(day, QTime(12, 0)));
    WCMKComPicker *picker = WCMKComPicker::sharedInstance();
    picker->pickerCoreView();
    picker->selectKind(1);
    picker->pickerComSearchField()->setText(QStringLiteral("BUDGET"));
    EXPECT_EQ(titles(picker->model()), QStringList{call->uniqueId()});
    picker->selectKind(4);
    EXPECT_EQ(picker->pickerComPopupButton()->currentText(), QStringLiteral("Faxes"));
    EXPECT_EQ(titles(picker->model()), QStringList{fax->uniqueId()});
    picker->pickerComSearchField()->clear();
    EXPECT_EQ(titles(picker->model()).size(), 2);
}

TEST_F(ComPicker, DragsRowsInRowOrderUnderTheFourTypesAndRefusesDrops)
{
    QList<WCMKCoreCall *> calls;
    for (int i = 0; i < 4; ++i)
        calls << record<WCMKCoreCall>(QStringLiteral("Call"), QStringLiteral("Call %1").arg(i), QDateTime(day, QTime(8 + i, 0)));
    ASSERT_TRUE(context()->save());
    WCMKComPicker *picker = WCMKComPicker::sharedInstance();
    picker->pickerCoreView();
    picker->pickerComSearchField()->clear();
    picker->selectKind(1);
    WTKPickerListModel *model = picker->model();
    const QModelIndexList rows = {model->index(2), model->index(0), model->index(3)};
    std::unique_ptr<QMimeData> data(model->mimeData(rows));
    ASSERT_TRUE(data);
    const QStringList ids = {calls[1]->uniqueId(), calls[3]->uniqueId(), calls[0]->uniqueId()};
    for (const QString &type : {QStringLiteral("ComUIDsPickerPboardType"), QStringLiteral("WABUIDCom")})
        EXPECT_EQ(listUnder(data.get(), type), ids) << type.toStdString();
    const QStringList uris = {calls[1]->objectID().URIRepresentation().toString(),
                              calls[3]->objectID().URIRepresentation().toString(),
                              calls[0]->objectID().URIRepresentation().toString()};
    for (const QString &type : {QStringLiteral("ComURIsPickerPboardType"), QStringLiteral("WABURICom")})
        EXPECT_EQ(listUnder(data.get(), type), uris) << type.toStdString();
    EXPECT_EQ(model->mimeData({}), nullptr);

    // The picture that follows the pointer: the communication card with the
    // count for several rows, the row itself for one.
    QImage card(32, 32, QImage::Format_ARGB32_Premultiplied);
    card.fill(Qt::red);
    WFKImageAdditions::setNamedImage(QStringLiteral("ComCard.tiff"), card);
    const QImage several = picker->dragPicture(rows);
    ASSERT_FALSE(several.isNull());
    EXPECT_EQ(several.pixelColor(4, several.height() - 4).name(), QColor(Qt::red).name());
    const QImage one = picker->dragPicture({model->index(0)});
    ASSERT_FALSE(one.isNull());
    EXPECT_NE(one.pixelColor(4, one.height() - 4).name(), QColor(Qt::red).name());

    EXPECT_FALSE(model->canDropMimeData(data.get(), Qt::CopyAction, 0, 0, {}));
    EXPECT_FALSE(model->dropMimeData(data.get(), Qt::CopyAction, 0, 0, {}));
    EXPECT_FALSE(picker->pickerComTableView()->acceptDrops());
    EXPECT_FALSE(model->flags(model->index(0)) & Qt::ItemIsEditable);
}

TEST_F(ComPicker, OpensADoubleClickedRowInTheCommunicationCentre)
{
    auto *call = record<WCMKCoreCall>(QStringLiteral("Call"), QStringLiteral("Quote"), QDateTime(day, QTime(8, 0)));
    WCMKComPicker *picker = WCMKComPicker::sharedInstance();
    picker->pickerCoreView();
    picker->pickerComSearchField()->clear();
    picker->selectKind(1);
    picker->openRow(0); // no communication centre: nothing happens
    RecordingCenter center;
    platform::ClassRegistry::registerClass(QStringLiteral("WABComCenterWindowController"), [&center] { return &center; });
    picker->openRow(-1);
    EXPECT_TRUE(center.opened.isEmpty());
    picker->openRow(0);
    EXPECT_EQ(center.opened, QList<QObject *>{call});
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABComCenterWindowController"));
}

// Each row ends in an arrow that opens its record; a press elsewhere in the
// row only selects it. The rows are 19 points high in either face.
TEST_F(ComPicker, TheArrowAtTheEndOfARowOpensItsRecord)
{
    record<WCMKCoreCall>(QStringLiteral("Call"), QStringLiteral("Earlier"), QDateTime(day, QTime(8, 0)));
    auto *newest = record<WCMKCoreCall>(QStringLiteral("Call"), QStringLiteral("Later"), QDateTime(day, QTime(9, 0)));
    WCMKComPicker *picker = WCMKComPicker::sharedInstance();
    picker->showPickerWindow();
    picker->pickerComSearchField()->clear();
    picker->selectKind(1);
    RecordingCenter center;
    platform::ClassRegistry::registerClass(QStringLiteral("WABComCenterWindowController"), [&center] { return &center; });
    QWidget *window = picker->pickerWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QListView *list = picker->pickerComTableView();
    const QRect row = list->visualRect(picker->model()->index(0));
    ASSERT_FALSE(row.isEmpty());
    EXPECT_EQ(row.height(), WCMKComPicker::kRowHeight);

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(row.left() + 30, row.center().y()));
    EXPECT_TRUE(center.opened.isEmpty()) << "the row's text only selects";
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(row.right() - 7, row.center().y()));
    EXPECT_EQ(center.opened, QList<QObject *>{newest});
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABComCenterWindowController"));
    window->close();
}

TEST(ComPickerWindow, MovesAndResizesByItsStripsWithAMinimum)
{
    using View = WCMKComPickerBackgroundView;
    const QSize size(260, 360);
    EXPECT_EQ(View::dragForPress({250, 350}, size), View::Drag::Resize);
    EXPECT_EQ(View::dragForPress({10, 5}, size), View::Drag::Move);
    EXPECT_EQ(View::dragForPress({10, 350}, size), View::Drag::Move);
    EXPECT_EQ(View::dragForPress({130, 180}, size), View::Drag::None);
    EXPECT_EQ(View::movedOrigin({50, 10}, {20, 30}, QRect(0, 0, 1920, 1080)), QPoint(30, 0));
    EXPECT_EQ(View::movedOrigin({50, 500}, {20, 30}, QRect(0, 0, 1920, 1080)), QPoint(30, 470));
}

// A resize follows the mouse from the last position applied; a side held at
// the minimum keeps that position, so the mouse has to come back past it
// before the side grows again. The top-left corner never moves.
TEST(ComPickerWindow, AResizeHeldAtTheMinimumFollowsAgainFromWhereItLastApplied)
{
    using View = WCMKComPickerBackgroundView;
    const QSize minimum = View::kMinimumSize;
    struct Step
    {
        QPoint mouse;
        QSize size;
        QPoint anchor;
    };
    // From 260 x 360 at (100, 100), the mouse pressed at (500, 600).
    const Step steps[] = {
        {{520, 630}, {280, 390}, {520, 630}},  // grows with the mouse
        {{350, 630}, {200, 390}, {520, 630}},  // width held at the minimum, its anchor kept
        {{450, 700}, {200, 460}, {520, 700}},  // still short of the anchor: held; the height follows
        {{530, 400}, {210, 250}, {530, 700}},  // past the anchor: the width follows; the height held
        {{540, 720}, {220, 270}, {540, 720}},  // both follow again
    };
    QRect frame(100, 100, 260, 360);
    QPoint anchor(500, 600);
    for (const Step &s : steps) {
        SCOPED_TRACE(testing::Message() << s.mouse.x() << "," << s.mouse.y());
        const View::ResizeStep step = View::resizeStep(frame, anchor, s.mouse, minimum);
        EXPECT_EQ(step.frame.topLeft(), QPoint(100, 100));
        EXPECT_EQ(step.frame.size(), s.size);
        EXPECT_EQ(step.anchor, s.anchor);
        frame = step.frame;
        anchor = step.anchor;
    }
}

// The window itself, dragged by the mouse: its bottom-right corner resizes
// it (held at 200 x 250), its top strip moves it but never above the top of
// its screen, and a drag from the middle does nothing.
TEST_F(ComPicker, TheWindowIsMovedAndResizedByTheMouse)
{
    WCMKComPicker *picker = WCMKComPicker::sharedInstance();
    picker->showPickerWindow();
    QWidget *window = picker->pickerWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->setGeometry(300, 200, 260, 360);
    const auto mouse = [window](QEvent::Type type, const QPoint &local, const QPoint &global) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(local), QPointF(global), Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &event);
    };
    // Resize from the corner: in, below the minimum, and out again.
    const QPoint corner(252, 352);
    QPoint global = window->mapToGlobal(corner);
    mouse(QEvent::MouseButtonPress, corner, global);
    mouse(QEvent::MouseMove, corner, global + QPoint(-300, -300));
    EXPECT_EQ(window->geometry(), QRect(300, 200, 200, 250));
    mouse(QEvent::MouseMove, corner, global + QPoint(-30, -80));
    EXPECT_EQ(window->geometry(), QRect(300, 200, 200, 250)) << "short of where the minimum was reached";
    // Past the press point, which stayed the last position applied: the
    // sizes grow from the minimum by what the mouse went beyond it.
    mouse(QEvent::MouseMove, corner, global + QPoint(20, 10));
    EXPECT_EQ(window->geometry(), QRect(300, 200, 220, 260));
    mouse(QEvent::MouseButtonRelease, corner, global + QPoint(20, 10));

    // A press in the middle of the window moves nothing.
    const QPoint middle(140, 180);
    global = window->mapToGlobal(middle);
    mouse(QEvent::MouseButtonPress, middle, global);
    mouse(QEvent::MouseMove, middle, global + QPoint(40, 40));
    mouse(QEvent::MouseButtonRelease, middle, global + QPoint(40, 40));
    EXPECT_EQ(window->pos(), QPoint(300, 200));

    // The top strip moves it; dragged far up, its top stops at the screen's.
    const QPoint strip(140, 5);
    global = window->mapToGlobal(strip);
    mouse(QEvent::MouseButtonPress, strip, global);
    mouse(QEvent::MouseMove, strip, global + QPoint(-50, 30));
    EXPECT_EQ(window->pos(), QPoint(250, 230));
    mouse(QEvent::MouseMove, strip, global + QPoint(-50, -5000));
    EXPECT_EQ(window->pos(), QPoint(250, window->screen()->geometry().top()));
    mouse(QEvent::MouseButtonRelease, strip, global);
    window->close();
}

TEST_F(ComPicker, WindowRendersWithItsMinimumSize)
{
    record<WCMKCoreCall>(QStringLiteral("Call"), QStringLiteral("Quote for the roof"), QDateTime(day, QTime(8, 0)));
    record<WCMKCoreCall>(QStringLiteral("Call"), QStringLiteral("Réunion à Genève"), QDateTime(day, QTime(9, 0)));
    WCMKComPicker *picker = WCMKComPicker::sharedInstance();
    picker->pickerComSearchField();
    picker->showPickerWindow();
    picker->pickerComSearchField()->clear();
    picker->selectKind(1);
    QWidget *window = picker->pickerWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->minimumSize(), QSize(200, 250));
    window->resize(100, 100);
    EXPECT_EQ(window->size(), QSize(200, 250));
    window->resize(260, 360);
    const QImage image = galleryGrab(*window);
    saveGalleryImage(QStringLiteral("com-picker"), image);
    // The dark HUD background, and light text in the list.
    EXPECT_LT(qGray(image.pixel(130, 340)), 90);
    int light = 0;
    for (int y = 60; y < 120; ++y) {
        for (int x = 10; x < 250; ++x)
            light += qGray(image.pixel(x, y)) > 180;
    }
    EXPECT_GT(light, 30);
    // The resize mark's light strokes in the bottom-right corner, and the
    // toolkit's close picture on the close button.
    const QRect mark = WCMKComPickerBackgroundView::resizeMarkRect(window->size());
    EXPECT_EQ(mark, QRect(243, 343, 15, 15));
    int strokes = 0;
    for (int y = mark.top(); y <= mark.bottom(); ++y) {
        for (int x = mark.left(); x <= mark.right(); ++x)
            strokes += qGray(image.pixel(x, y)) > 80;
    }
    EXPECT_GT(strokes, 8);
    EXPECT_FALSE(picker->pickerCloseButton()->icon().isNull());
    EXPECT_TRUE(picker->pickerCloseButton()->text().isEmpty());
    window->close();
}

// Escape pressed anywhere in the window, the search field included, closes
// it; showing it again brings back the same window where it stood.
TEST_F(ComPicker, EscapeClosesTheWindowAndShowingBringsItBack)
{
    WCMKComPicker *picker = WCMKComPicker::sharedInstance();
    picker->showPickerWindow();
    QWidget *window = picker->pickerWindow();
    ASSERT_NE(window, nullptr);
    window->setGeometry(90, 110, 270, 380);
    for (QWidget *focus : {static_cast<QWidget *>(picker->pickerComSearchField()),
                           static_cast<QWidget *>(picker->pickerComTableView())}) {
        picker->showPickerWindow();
        ASSERT_TRUE(window->isVisible());
        QTest::keyClick(focus, Qt::Key_Escape);
        EXPECT_FALSE(window->isVisible()) << focus->metaObject()->className();
    }
    picker->showPickerWindow();
    EXPECT_EQ(picker->pickerWindow(), window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->geometry(), QRect(90, 110, 270, 380));
    window->close();
}

} // namespace

#include "PickerTest.moc"

// The HUD window's frame is kept in the user defaults and given back to a
// window made later; a kept size below the minimum grows to it.
// The close button closes the HUD window; in the list, Space and Return are
// taken and open nothing, and the rows cannot be edited.
TEST_F(ComPicker, TheCloseButtonClosesAndTheListIgnoresSpaceAndReturn)
{
    record<WCMKCoreCall>(QStringLiteral("Call"), QStringLiteral("Quote"), QDateTime(day, QTime(8, 0)));
    RecordingCenter center;
    platform::ClassRegistry::registerClass(QStringLiteral("WABComCenterWindowController"), [&center] { return &center; });
    WCMKComPicker *picker = WCMKComPicker::sharedInstance();
    picker->showPickerWindow();
    picker->pickerComSearchField()->clear();
    picker->selectKind(1);
    QListView *list = picker->pickerComTableView();
    list->setCurrentIndex(list->model()->index(0, 0));
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter, Qt::Key_F2})
        QTest::keyClick(list, key);
    EXPECT_TRUE(center.opened.isEmpty());
    EXPECT_EQ(list->editTriggers(), QAbstractItemView::NoEditTriggers);
    QWidget *window = picker->pickerWindow();
    ASSERT_TRUE(window->isVisible());
    picker->pickerCloseButton()->click();
    EXPECT_FALSE(window->isVisible());
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABComCenterWindowController"));
}

TEST(ComPickerWindowFrame, IsKeptAndGivenBack)
{
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    defaults.removeObjectForKey(WCMKComPicker::kFrameKey);
    QWidget first;
    first.setMinimumSize(200, 250);
    EXPECT_FALSE(WCMKComPicker::restoreFrame(&first)) << "nothing kept yet";
    first.setGeometry(40, 60, 300, 400);
    WCMKComPicker::saveFrame(&first);
    QWidget later;
    later.setMinimumSize(200, 250);
    ASSERT_TRUE(WCMKComPicker::restoreFrame(&later));
    EXPECT_EQ(later.geometry(), QRect(40, 60, 300, 400));
    defaults.setObject(QStringLiteral("1 2 30 40"), WCMKComPicker::kFrameKey);
    ASSERT_TRUE(WCMKComPicker::restoreFrame(&later));
    EXPECT_EQ(later.size(), QSize(200, 250));
    defaults.setObject(QStringLiteral("garbage"), WCMKComPicker::kFrameKey);
    EXPECT_FALSE(WCMKComPicker::restoreFrame(&later));
    defaults.removeObjectForKey(WCMKComPicker::kFrameKey);
}

// Closing the shown window keeps where it stood.
TEST_F(ComPicker, ClosingTheWindowKeepsItsFrame)
{
    WCMKComPicker *picker = WCMKComPicker::sharedInstance();
    picker->showPickerWindow();
    QWidget *window = picker->pickerWindow();
    ASSERT_NE(window, nullptr);
    window->setGeometry(70, 80, 280, 390);
    window->close();
    EXPECT_EQ(platform::UserDefaults::standardUserDefaults().stringForKey(WCMKComPicker::kFrameKey),
              QStringLiteral("70 80 280 390"));
}

// The floating window hides while the program is not active and comes back
// when it is; a window closed by the user stays closed.
TEST_F(ComPicker, TheWindowHidesWhileTheProgramIsInactive)
{
    WCMKComPicker *picker = WCMKComPicker::sharedInstance();
    picker->showPickerWindow();
    QWidget *window = picker->pickerWindow();
    ASSERT_NE(window, nullptr);
    emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_FALSE(window->isVisible());
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(window->isVisible());
    window->close();
    emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_FALSE(window->isVisible());
}
