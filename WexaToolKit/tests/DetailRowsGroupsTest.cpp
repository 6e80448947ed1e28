#include "WTKARTextField.h"
#include "WTKDetailsView.h"
#include "WTKDetailRowSupport.h"
#include "WTKMarkerRows.h"
#include "WTKRollOverButton.h"
#include "WTKRolloverLabelButton.h"
#include "WTKSectionEnhancedRowView.h"
#include "WTKSetRowView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTest>

namespace {

// A record holding a list of labelled values, announcing its changes.
class Record : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList phones READ phones WRITE setPhones)
public:
    QVariantList phones() const { return m_phones; }
    void setPhones(const QVariantList &phones)
    {
        m_phones = phones;
        Q_EMIT valueChanged(QStringLiteral("phones"));
    }

Q_SIGNALS:
    void valueChanged(const QString &key);

private:
    QVariantList m_phones;
};

QVariantMap phone(const QString &label, const QString &value)
{
    return {{QStringLiteral("label"), label}, {QStringLiteral("value"), value}};
}

struct GroupFixture
{
    QScrollArea area;
    WTKDetailsView *view = new WTKDetailsView;
    WTKSectionEnhancedRowView *header = nullptr;
    WTKSetRowView *set = nullptr;
    WTKLabelAndMarkerRowView *after = nullptr;
    Record record;

    GroupFixture()
    {
        area.resize(320, 300);
        view->resize(320, 10);
        area.setWidget(view);
        header = view->addSectionWithButtonRowView(QStringLiteral("phones"));
        set = view->addSetRowView();
        set->setTitleView(header);
        header->setDelegate(set);
        after = view->addLabelAndMarkerRowView(QStringLiteral("after"), QString());
        after->valueField()->setStringValue(QStringLiteral("last row"));
        area.show();
        QCoreApplication::processEvents();
    }

    // The rows of the inspector after the set row, up to the fixed last row.
    QList<WTKLabelAndMarkerRowView *> groupRows() const
    {
        QList<WTKLabelAndMarkerRowView *> result;
        const QList<WTKRowView *> rows = view->rows();
        for (qsizetype i = rows.indexOf(set) + 1; i < rows.size() && rows[i] != after; ++i)
            result.append(qobject_cast<WTKLabelAndMarkerRowView *>(rows[i]));
        return result;
    }
};

} // namespace

TEST(InspectorSetRow, ShowsElementsInListOrderUnderTheHeader)
{
    GroupFixture f;
    f.record.setPhones({phone("home", "A"), phone("work", "B"), phone("mobile", "C")});
    f.set->bind(QStringLiteral("multivalues"), QVariant::fromValue<QObject *>(&f.record), QStringLiteral("phones"));
    const QList<WTKLabelAndMarkerRowView *> rows = f.groupRows();
    ASSERT_EQ(rows.size(), 3);
    const QStringList values = {"A", "B", "C"}, labels = {"home", "work", "mobile"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(rows[i]);
        EXPECT_EQ(rows[i]->valueField()->text(), values[i]);
        EXPECT_EQ(rows[i]->label()->text(), labels[i]);
        EXPECT_FALSE(rows[i]->isHidden());
    }
    // Stacked from the top under the header in that order.
    EXPECT_LT(f.header->y(), rows[0]->y());
    EXPECT_LT(rows[0]->y(), rows[1]->y());
    EXPECT_LT(rows[2]->y(), f.after->y());
    EXPECT_FALSE(f.header->isHidden());
}

TEST(InspectorSetRow, EditingAValueKeepsItsFocusAndAddingRebuilds)
{
    GroupFixture f;
    f.area.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.area));
    f.record.setPhones({phone("home", "A"), phone("work", "B"), phone("mobile", "C")});
    f.set->bind(QStringLiteral("multivalues"), QVariant::fromValue<QObject *>(&f.record), QStringLiteral("phones"));
    QList<WTKLabelAndMarkerRowView *> rows = f.groupRows();
    ASSERT_EQ(rows.size(), 3);
    WTKARTextField *b = rows[1]->valueField();
    b->setEditable(true);
    b->setFocus();
    QTest::keyClicks(b, QStringLiteral("2"));
    // The owner writes the edit into the record, which announces it.
    QVariantList phones = f.record.phones();
    phones[1] = phone("work", b->text());
    f.record.setPhones(phones);
    EXPECT_EQ(QApplication::focusWidget(), b);
    EXPECT_EQ(b->text(), QStringLiteral("B2"));
    EXPECT_EQ(f.groupRows()[1], rows[1]);

    QPointer<WTKLabelAndMarkerRowView> old = rows[0];
    phones.append(phone("other", "D"));
    f.record.setPhones(phones);
    QCoreApplication::processEvents();
    rows = f.groupRows();
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[3]->valueField()->text(), QStringLiteral("D"));
    EXPECT_TRUE(old.isNull() || old->parentWidget() != f.view);
}

TEST(InspectorSetRow, EmptyListHidesTheHeaderAndMissingTextsShowPlaceholders)
{
    GroupFixture f;
    f.record.setPhones({QVariantMap{{"value", "A"}}});
    f.set->bind(QStringLiteral("multivalues"), QVariant::fromValue<QObject *>(&f.record), QStringLiteral("phones"));
    ASSERT_EQ(f.groupRows().size(), 1);
    EXPECT_EQ(f.groupRows()[0]->label()->text(), WTKDetailRows::localized(QStringLiteral("no label")));
    f.record.setPhones({});
    EXPECT_TRUE(f.groupRows().isEmpty());
    EXPECT_TRUE(f.header->isHidden());
    f.view->setEdited(true); // the group can be added to in edit mode
    EXPECT_FALSE(f.header->isHidden());
}

TEST(InspectorSetRow, MustBeHiddenReachesTheHeaderAndTheRows)
{
    GroupFixture f;
    f.record.setPhones({phone("home", "A")});
    f.set->bind(QStringLiteral("multivalues"), QVariant::fromValue<QObject *>(&f.record), QStringLiteral("phones"));
    f.set->setMustBeHidden(true);
    EXPECT_TRUE(f.header->mustBeHidden());
    EXPECT_TRUE(f.groupRows()[0]->mustBeHidden());
    EXPECT_FALSE(f.set->mustBeEditedWhenEdited());
    EXPECT_EQ(f.set->leftControl(), nullptr);
}

// Unbinding stops following the list and hides the header; the rows made
// before stay until the owner removes them.
TEST(InspectorSetRow, UnbindingStopsFollowingTheListAndHidesTheHeader)
{
    GroupFixture f;
    f.record.setPhones({phone("home", "A"), phone("work", "B")});
    f.set->bind(QStringLiteral("multivalues"), QVariant::fromValue<QObject *>(&f.record), QStringLiteral("phones"));
    ASSERT_EQ(f.groupRows().size(), 2);
    // Another name changes nothing of the binding, the header hides all the same.
    f.set->unbind(QStringLiteral("value"));
    EXPECT_EQ(f.set->multivaluesKeyPath(), QStringLiteral("phones"));
    EXPECT_TRUE(f.header->isHidden());

    f.set->unbind(QStringLiteral("multivalues"));
    EXPECT_TRUE(f.set->multivaluesKeyPath().isEmpty());
    EXPECT_FALSE(f.set->multivaluesContainer().isValid());
    EXPECT_TRUE(f.header->isHidden());
    f.record.setPhones({phone("home", "A"), phone("work", "B"), phone("mobile", "C")});
    EXPECT_EQ(f.set->internalSubviews().size(), 2);
    EXPECT_EQ(f.groupRows().size(), 2);
}

// ----- section header

class SectionSpy : public QObject, public WTKSectionEnhancedRowDelegate
{
    Q_OBJECT
public:
    QStringList calls;
    void createRowViewFromRowView(WTKSectionEnhancedRowView *) override { calls << QStringLiteral("create"); }
    void collapseRowView() override { calls << QStringLiteral("collapse"); }
    void expandRowView() override { calls << QStringLiteral("expand"); }
};

TEST(InspectorSectionHeader, DisclosureAddButtonAndHiding)
{
    WTKSectionEnhancedRowView header(QRect(0, 0, 300, 20));
    SectionSpy spy;
    header.setDelegate(&spy);
    // A delegate that keeps the default canBeHidden means no.
    EXPECT_FALSE(header.canBeHidden());
    header.titleButton()->click();
    EXPECT_FALSE(header.titleButton()->isChecked());
    header.titleButton()->click();
    EXPECT_TRUE(header.titleButton()->isChecked());
    EXPECT_EQ(spy.calls, QStringList({"collapse", "expand"}));

    header.setCanBeEdited(true);
    header.showAddButton();
    EXPECT_TRUE(header.addButton()->isHidden());
    header.setEdited(true);
    EXPECT_FALSE(header.addButton()->isHidden());
    EXPECT_FALSE(header.titleButton()->isEnabled());
    header.addButton()->click();
    EXPECT_EQ(spy.calls.last(), QStringLiteral("create"));
    header.hideAddButton();
    EXPECT_TRUE(header.addButton()->isHidden());
    header.setEdited(false);
    EXPECT_TRUE(header.addButton()->isHidden());
}

// The header asks its set row whether it may hide, and forgets a delegate
// that is destroyed before it.
TEST(InspectorSectionHeader, HidesWithAnEmptySetRowAndOutlivesItsDelegate)
{
    WTKDetailsView view;
    WTKSectionEnhancedRowView *header = view.addSectionWithButtonRowView(QStringLiteral("Phones"));
    auto *set = view.addSetRowView();
    set->setTitleView(header);
    header->setDelegate(set);
    EXPECT_EQ(header->delegate(), set);
    EXPECT_TRUE(header->canBeHidden()) << "no rows: the header may hide";

    delete set;
    EXPECT_EQ(header->delegate(), nullptr);
    EXPECT_FALSE(header->canBeHidden());
    header->titleButton()->click();
    EXPECT_FALSE(header->titleButton()->isChecked()) << "the title still folds without a delegate";
}

// A section's title shows whole in its pill, in read mode (after the
// disclosure triangle) and in edit mode (no triangle) at the same place:
// its first column of ink is clear of the pill's square left end.
TEST(InspectorSectionHeader, TheTitleStaysClearOfThePillsLeftEndInBothModes)
{
    WTKDetailsView view;
    view.resize(300, 100);
    WTKSectionEnhancedRowView *header = view.addSectionWithButtonRowView(QStringLiteral("Attendees"));
    WTKRolloverLabelButton *title = header->titleButton();
    // The first column holding the title's dark shadow (the pill is light
    // grey, the triangle and the title white).
    const auto firstInk = [title] {
        const QImage image = title->grab().toImage();
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                if (qGray(image.pixel(x, y)) < 120 && qAlpha(image.pixel(x, y)) > 200)
                    return x;
        return -1;
    };
    const int readMode = firstInk();
    header->setEdited(true);
    ASSERT_FALSE(title->isEnabled());
    const int editMode = firstInk();
    const QImage triangle = WTKDetailRows::image(QStringLiteral("ExpandedTriangleWhite.tiff"));
    EXPECT_GE(readMode, int(wtkSectionTitleLeft(triangle.width())) - 1);
    EXPECT_GE(editMode, 8) << "the title touches the pill's left end";
    EXPECT_NEAR(editMode, readMode, 1) << "the title moves between the modes";
    // And its end is inside the pill.
    const int textEnd = int(wtkSectionTitleLeft(triangle.width()))
        + QFontMetrics(title->font()).horizontalAdvance(title->title());
    EXPECT_LE(textEnd, title->width() - 4);
}

// A window made wider widens its inspector's rows: a section's add button
// stays at the same distance from the right edge, its title where it was.
TEST(InspectorSectionHeader, TheAddButtonFollowsTheRightEdgeAsTheInspectorWidens)
{
    GroupFixture f;
    f.header->setCanBeEdited(true);
    f.view->setEdited(true);
    ASSERT_FALSE(f.header->addButton()->isHidden());
    const QRect title = f.header->titleButton()->geometry();
    const int gap = f.header->width() - f.header->addButton()->x();
    EXPECT_EQ(gap, 30);
    for (const int width : {480, 360}) {
        SCOPED_TRACE(width);
        f.area.resize(width, 300);
        ASSERT_TRUE(QTest::qWaitFor([&f] {
            return f.view->width() == f.area.viewport()->width() && f.header->width() == f.view->width();
        }));
        EXPECT_EQ(f.header->width() - f.header->addButton()->x(), gap);
        EXPECT_EQ(f.header->titleButton()->geometry(), title);
    }
}

// ----- marker rows

TEST(InspectorMarkerRows, FieldMaximumAndHeightFollowUp)
{
    WTKDetailsView view;
    view.resize(300, 100);
    WTKLabelAndMarkerRowView *row = view.addLabelAndMarkerRowView(QStringLiteral("phone"), QStringLiteral("x"));
    row->setMaxWidth(300);
    EXPECT_EQ(row->valueField()->maxWidth(), 187);
    row->markerButton()->hide();
    row->setMaxWidth(300);
    EXPECT_EQ(row->valueField()->maxWidth(), 200);

    const struct
    {
        qreal height;
        bool roundDown;
        qreal y;
    } cases[] = {{38, false, 9}, {38, true, 9}, {39, false, 9.5}, {39, true, 9}};
    for (const auto &c : cases)
        EXPECT_EQ(wtkMarkerOrigin(QRectF(95, 0, 50, c.height - 4), c.height, c.roundDown),
                  QPointF(148, c.y));

    const int top = row->y();
    row->valueField()->resize(row->valueField()->width(), 34);
    row->adjustFrameUsingRightControl();
    EXPECT_EQ(row->height(), 38);
    EXPECT_EQ(row->y(), top);
    EXPECT_EQ(WTKDetailRows::unflipped(row->markerButton()->geometry(), 38).y(), 9);
}

// A marker row follows the inspector's mode only when it can be edited: its
// value becomes editable and its label black while editing. The subtitle
// row's field stays selectable after editing only when it holds a text.
TEST(InspectorMarkerRows, EditModeFollowsCanBeEdited)
{
    WTKDetailsView view;
    view.resize(300, 100);
    WTKLabelAndMarkerRowView *fixed = view.addLabelAndMarkerRowView(QStringLiteral("kind"), QString());
    WTKLabelAndMarkerRowView *editable = view.addLabelAndMarkerRowView(QStringLiteral("kind"), QString());
    editable->setCanBeEdited(true);
    EXPECT_TRUE(editable->valueField()->isEditable());
    editable->setCanBeEdited(false);
    EXPECT_FALSE(editable->valueField()->isEditable());
    editable->setCanBeEdited(true);
    const QColor readLabel = WTKDetailRows::labelColor(editable->label());
    ASSERT_NE(readLabel, QColor(Qt::black));

    view.setEdited(true);
    EXPECT_TRUE(editable->valueField()->isEditable());
    EXPECT_EQ(WTKDetailRows::labelColor(editable->label()), QColor(Qt::black));
    EXPECT_FALSE(fixed->valueField()->isEditable());
    EXPECT_EQ(WTKDetailRows::labelColor(fixed->label()), readLabel);
    view.setEdited(false);
    EXPECT_FALSE(editable->valueField()->isEditable());
    EXPECT_EQ(WTKDetailRows::labelColor(editable->label()), readLabel);

    for (const QString &text : {QString(), QStringLiteral("12 Quay Street")}) {
        SCOPED_TRACE(text.toStdString());
        WTKSubTitleAndMarkerRowView *where = view.addSubTitleAndMarkerRowView(QStringLiteral("no location"));
        where->subTitleField()->setStringValue(text);
        where->setEdited(true);
        EXPECT_TRUE(where->subTitleField()->isEditable());
        where->setEdited(false);
        EXPECT_FALSE(where->subTitleField()->isEditable());
        EXPECT_EQ(where->subTitleField()->isSelectable(), !text.isEmpty());
        EXPECT_EQ(where->canBeHidden(), text.isEmpty());
    }
}

#include "DetailRowsGroupsTest.moc"
