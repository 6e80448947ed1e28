// The merge-keys panel: sections and literal search, warnings, copy, drag
// and the double-click that types a key into the main window.

#include "WABMergeKeyTextCell.h"
#include "WABMergeKeysPanel.h"
#include "WABMergeWarningView.h"
#include "WTKBorderView.h"

#include "platform/foundation/ClassRegistry.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QMimeData>
#include <QPainter>
#include <QTableView>
#include <QVBoxLayout>

#include <gtest/gtest.h>
#include "platform/testmain/GalleryHelper.h"
#include "platform/ui/Painting.h"

namespace {

QStringList keysOf(const QVariantList &entries)
{
    QStringList keys;
    for (const QVariant &e : entries)
        keys << e.toMap().value(QStringLiteral("value")).toString();
    return keys;
}

QVariantMap entry(const QString &value, const QString &description)
{
    return {{QStringLiteral("value"), value}, {QStringLiteral("description"), description}};
}

int rowOf(const WABMergeKeysPanel &panel, const QString &key)
{
    return static_cast<int>(keysOf(panel.shownEntries()).indexOf(key));
}

void saveToGallery(QWidget *widget, const QString &name)
{
    QDir().mkpath(galleryDirectory());
    widget->grab().save(galleryDirectory() + QStringLiteral("/") + name);
}

} // namespace

TEST(MergeKeysPanel, SectionsAndSearchNarrowTheList)
{
    WABMergeKeysPanel panel;
    const int all = static_cast<int>(panel.valueArray().size());
    ASSERT_GT(all, 200);
    EXPECT_EQ(panel.sectionCount(), 4);
    EXPECT_EQ(panel.headerText(), QStringLiteral("List of merge keys (%1)").arg(all));
    struct Case {
        int section;
        const char *search;
        int expected; // -1: not checked by number
        const char *everyKeyStartsWith;
    } cases[] = {
        {3, "", 9, nullptr},
        {3, "month", 3, "${date."},
        {3, "Month", 0, nullptr},       // case-sensitive
        {3, "Name of the day", 1, nullptr}, // the description counts
        {1, "", -1, "${me."},
        {2, "label[", 19, "${contact."},
        {0, "\"", 0, nullptr},           // a quote is only a character
        {0, "${date.", 7, "${date."},
    };
    for (const Case &c : cases) {
        panel.selectSection(c.section);
        panel.setSearchText(QString::fromUtf8(c.search));
        const QStringList shown = keysOf(panel.shownEntries());
        if (c.expected >= 0) {
            EXPECT_EQ(shown.size(), c.expected) << c.section << " " << c.search;
        }
        if (c.everyKeyStartsWith) {
            for (const QString &key : shown)
                EXPECT_TRUE(key.startsWith(QLatin1String(c.everyKeyStartsWith))) << key.toStdString();
        }
        EXPECT_EQ(panel.headerText(), QStringLiteral("List of merge keys (%1)").arg(shown.size()));
    }
    panel.selectSection(0);
    panel.setSearchText({});
    EXPECT_EQ(panel.shownEntries().size(), all);
    EXPECT_EQ(panel.headerText(), QStringLiteral("List of merge keys (%1)").arg(all));
}

TEST(MergeKeysPanel, LabelIndexedKeysFollowTheListedKeysAndGoWithThem)
{
    const QVariantList listed{entry(QStringLiteral("${contact.firstname}"), QStringLiteral("First name"))};
    const QVariantList indexed{entry(QStringLiteral("${contact.phone.label[LABEL]}"), QStringLiteral("Phone"))};
    EXPECT_EQ(keysOf(WABMergeKeysPanel::listedEntries(listed, indexed)),
              (QStringList{"${contact.firstname}", "${contact.phone.label[LABEL]}"}));
    EXPECT_TRUE(WABMergeKeysPanel::listedEntries({}, indexed).isEmpty());
    EXPECT_EQ(keysOf(WABMergeKeysPanel::listedEntries(listed, {})), QStringList{"${contact.firstname}"});
}

TEST(MergeKeysPanel, AddedSectionFiltersWithItsFormat)
{
    WABMergeKeysPanel panel;
    panel.appendNewSectionWithTitle(QStringLiteral("Tasks"), 50, QStringLiteral("value BEGINSWITH \"${task.\""),
                                    {entry(QStringLiteral("${task.title}"), QStringLiteral("Say \"when\"")),
                                     entry(QStringLiteral("${task.due}"), QStringLiteral("Due date"))});
    ASSERT_EQ(panel.sectionCount(), 5);
    EXPECT_EQ(panel.sectionLabel(4), QStringLiteral("Tasks"));
    EXPECT_EQ(panel.sectionWidth(4), 50);
    panel.selectSection(4);
    EXPECT_EQ(keysOf(panel.shownEntries()), (QStringList{"${task.title}", "${task.due}"}));
    panel.setSearchText(QStringLiteral("\"when\""));
    EXPECT_EQ(keysOf(panel.shownEntries()), (QStringList{"${task.title}"}));

    // A later section of the same title adds its segment and entries, and
    // its format is the one both segments of that title filter with.
    panel.setSearchText({});
    panel.appendNewSectionWithTitle(QStringLiteral("Tasks"), 60, QStringLiteral("value ENDSWITH \"due}\""),
                                    {entry(QStringLiteral("${event.due}"), QStringLiteral("Event due"))});
    ASSERT_EQ(panel.sectionCount(), 6);
    EXPECT_EQ(panel.sectionWidth(5), 60);
    for (int section : {4, 5}) {
        panel.selectSection(section);
        EXPECT_EQ(keysOf(panel.shownEntries()), (QStringList{"${task.due}", "${event.due}"})) << section;
    }
}

TEST(MergeKeysPanel, WarningFollowsTheLastSelectedKey)
{
    struct Case {
        const char *key;
        qint64 code;
    } cases[] = {{"${contact.phone.label[Car]}", 1}, {"${task.title}", 2}, {"${event.location}", 2},
                 {"${contact.firstname}", 0}, {"${date.long}", 0}};
    for (const Case &c : cases)
        EXPECT_EQ(WABMergeKeysPanel::warningCodeForKey(QString::fromUtf8(c.key)), c.code) << c.key;

    WABMergeKeysPanel panel;
    EXPECT_EQ(panel.warningCode(), -1);
    panel.selectRows({rowOf(panel, QStringLiteral("${contact.firstname}")),
                      rowOf(panel, QStringLiteral("${contact.phone.label[LABEL]}"))});
    EXPECT_EQ(panel.warningCode(), 1);
    EXPECT_EQ(panel.warningArea()->toolTip(), QStringLiteral("Not working with Emailing (One email for all recipients)."));
    panel.selectRows({rowOf(panel, QStringLiteral("${me.lastname}"))});
    EXPECT_EQ(panel.warningCode(), 0);
    EXPECT_EQ(WABMergeWarningView::iconForCode(0), WABMergeWarningView::Icon::Validate);
    panel.selectRows({});
    EXPECT_EQ(panel.warningCode(), -1);
    EXPECT_EQ(panel.warningArea()->toolTip(), QStringLiteral("No Selected Key"));
    EXPECT_EQ(WABMergeWarningView::iconForCode(-1), WABMergeWarningView::Icon::None);
}

TEST(MergeKeysPanel, CopyDragAndDoubleClickHandOverKeys)
{
    WABMergeKeysPanel panel;
    const int first = rowOf(panel, QStringLiteral("${contact.firstname}"));
    const int last = rowOf(panel, QStringLiteral("${contact.lastname}"));
    const int date = rowOf(panel, QStringLiteral("${date.long}"));
    panel.selectRows({first});
    panel.copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("${contact.firstname}\n"));
    panel.selectRows({date, first, last});
    panel.copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("${contact.firstname}\n${contact.lastname}\n${date.long}\n"));

    QAbstractItemModel *model = panel.tableView()->model();
    std::unique_ptr<QMimeData> drag(model->mimeData({model->index(last, 0), model->index(first, 0)}));
    EXPECT_EQ(drag->text(), QStringLiteral("${contact.firstname}\n${contact.lastname}\n"));
    EXPECT_TRUE(model->flags(model->index(first, 0)) & Qt::ItemIsDragEnabled);

    QMainWindow window;
    auto *central = new QWidget;
    auto *layout = new QVBoxLayout(central);
    auto *field = new QLineEdit(QStringLiteral("Dear "));
    layout->addWidget(new QLineEdit);
    layout->addWidget(field);
    window.setCentralWidget(central);
    window.show();
    field->setFocus();
    field->setCursorPosition(5);
    panel.setMainWindowLocator([&window] { return &window; });
    panel.selectRows({first});
    panel.copyAndPasteActivated();
    EXPECT_EQ(field->text(), QStringLiteral("Dear ${contact.firstname}"));
    // No main window: nothing happens.
    panel.setMainWindowLocator([] { return nullptr; });
    panel.copyAndPasteActivated();
    EXPECT_EQ(field->text(), QStringLiteral("Dear ${contact.firstname}"));
}

TEST(MergeKeysPanel, IsFoundByNameAndDrawsTwoLineRows)
{
    EXPECT_EQ(platform::ClassRegistry::sharedInstance(QStringLiteral("WABMergeKeysPanel")),
              WABMergeKeysPanel::sharedInstance());
    WABMergeKeysPanel panel;
    panel.selectRows({1});
    panel.panel()->resize(340, 420);
    panel.panel()->show();
    QApplication::processEvents();
    const QImage image = panel.panel()->grab().toImage();
    saveToGallery(panel.panel(), QStringLiteral("merge-keys-panel.png"));
    // The warning strip's lilac fills the bottom bar.
    EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() - 4).rgb(), QColor(250, 225, 255).rgb());
    // Beside the top bar's controls the panel's light gradient shows.
    QImage gradient(image.size(), QImage::Format_ARGB32);
    gradient.fill(Qt::transparent);
    {
        QPainter painter(&gradient);
        const QRectF bounds(QPointF(0, 0), QSizeF(panel.panel()->size()));
        wtkDrawBorder(painter, WTKBorderStyle{.mode = WTKBorderLightGradientMode}, bounds, bounds);
    }
    const QPoint beside(panel.panel()->width() - 2, 2);
    EXPECT_EQ(image.pixelColor(beside).rgb(), gradient.pixelColor(beside).rgb());
    EXPECT_EQ(panel.tableView()->rowHeight(0), WABMergeKeyTextCell::kRowHeight);
}

// Title and subtitle turn white only on the highlight of the list that has
// the focus of the active window; on any other highlight both are black.
TEST(MergeKeysPanel, HighlightedRowsAreWhiteOnlyInTheFocusedList)
{
    const QColor white(Qt::white), black(Qt::black), grey = platform::namedGray(), blue(Qt::blue);
    const struct
    {
        bool highlighted, keyFocus;
        QColor subTitleColour, title, subtitle;
    } cases[] = {
        {true, true, blue, white, white},
        {true, false, blue, black, black},
        {false, true, blue, black, blue},
        {false, false, QColor(), black, grey},
    };
    for (const auto &c : cases) {
        const auto colours = WABMergeKeyTextCell::textColours(c.highlighted, c.keyFocus, c.subTitleColour);
        EXPECT_EQ(colours.title, c.title) << c.highlighted << c.keyFocus;
        EXPECT_EQ(colours.subtitle, c.subtitle) << c.highlighted << c.keyFocus;
    }

    // A selected row of a list without the focus, drawn as the list draws it:
    // its text has no white in it.
    WABMergeKeysPanel panel;
    panel.selectRows({0});
    QTableView *table = panel.tableView();
    table->resize(300, 200);
    ASSERT_FALSE(table->hasFocus());
    QStyleOptionViewItem option;
    option.initFrom(table);
    option.widget = table;
    option.rect = QRect(0, 0, 300, WABMergeKeyTextCell::kRowHeight);
    option.state |= QStyle::State_Selected | QStyle::State_Active | QStyle::State_HasFocus;
    QImage image(option.rect.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        table->itemDelegate()->paint(&painter, option, table->model()->index(0, 0));
    }
    int whiteish = 0, darkish = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            whiteish += c.red() > 230 && c.green() > 230 && c.blue() > 230;
            darkish += c.red() < 60 && c.green() < 60 && c.blue() < 60 && c.alpha() > 200;
        }
    EXPECT_EQ(whiteish, 0);
    EXPECT_GT(darkish, 0);
}
