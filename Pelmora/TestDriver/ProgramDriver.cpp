#include "ProgramDriver.h"

#include "IdleWatch.h"
#include "WidgetLocator.h"

#include <QAbstractItemView>
#include <limits>
#include <QTabWidget>
#include <QAccessible>
#include <QMetaEnum>
#include <QAction>
#include <QApplication>
#include <QAbstractButton>
#include <QAbstractSlider>
#include <QCheckBox>
#include <QClipboard>
#include <QMap>
#include <QImage>
#include <QAbstractItemDelegate>
#include <QStyleOptionViewItem>
#include <QPainter>
#include <QPalette>
#include <QColor>
#include <QMimeData>
#include <QComboBox>
#include <QLabel>
#include <QCryptographicHash>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QStyle>
#include <QDesktopServices>
#include <QScreen>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontInfo>
#include <QLineEdit>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTabBar>
#include <QListView>
#include <QTableView>
#include <QTextEdit>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTreeView>

#include <memory>

#include <unistd.h>

using namespace programdriver;

namespace {

const char *const openedSchemes[] = {"http", "https", "mailto", "file", "sip", "skype", "aim", "tel", "callto",
                                     "message", "facetime", "webcal", "x-apple-data-detectors", "ftp",
                                     "icq", "msn", "yahoo", "jabber"};

QString str(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1String(key)).toString();
}

QString menuText(QString text)
{
    const int tab = text.indexOf(QLatin1Char('\t'));
    if (tab >= 0)
        text.truncate(tab);
    text.replace(QChar(0x2026), QLatin1String("..."));
    return plainText(text);
}

QMenuBar *programMenuBar()
{
    // menuBar() makes a bar for a window that has none: menuWidget() asks first.
    if (auto *active = qobject_cast<QMainWindow *>(QApplication::activeWindow());
        active && active->menuWidget() && !active->menuBar()->actions().isEmpty())
        return active->menuBar();
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        auto *main = qobject_cast<QMainWindow *>(window);
        if (main && main->isVisible() && main->menuWidget() && !main->menuBar()->actions().isEmpty())
            return main->menuBar();
    }
    for (QWidget *window : windows) {
        auto *main = qobject_cast<QMainWindow *>(window);
        if (main && main->menuWidget() && !main->menuBar()->actions().isEmpty())
            return main->menuBar();
    }
    return nullptr;
}

// The program's main window: the one whose menu bar the commands are in.
bool isMainWindow(const QWidget *window)
{
    const QMenuBar *bar = programMenuBar();
    return bar && bar->window() == window;
}

// Walks a menu path ("File > Import > Calendar..."), letting each menu on
// the way fill and check its items as it does before it opens.
QAction *findMenuAction(const QString &path, QList<QMenu *> *opened, QString *error)
{
    QMenuBar *bar = programMenuBar();
    if (!bar) {
        *error = QStringLiteral("the program shows no menu bar");
        return nullptr;
    }
    const QStringList parts = path.split(QLatin1String(">"));
    QList<QAction *> actions = bar->actions();
    QAction *found = nullptr;
    for (int i = 0; i < parts.size(); ++i) {
        const QString wanted = menuText(parts.at(i));
        found = nullptr;
        for (QAction *action : std::as_const(actions)) {
            if (!action->isSeparator() && menuText(action->text()).compare(wanted, Qt::CaseInsensitive) == 0) {
                found = action;
                break;
            }
        }
        if (!found) {
            QStringList present;
            for (QAction *action : std::as_const(actions))
                if (!action->isSeparator())
                    present << menuText(action->text());
            *error = QStringLiteral("no menu item \"%1\" (there are: %2)").arg(wanted, present.join(QLatin1String(" | ")));
            return nullptr;
        }
        if (i + 1 < parts.size()) {
            QMenu *menu = found->menu();
            if (!menu) {
                *error = QStringLiteral("\"%1\" has no submenu").arg(wanted);
                return nullptr;
            }
            Q_EMIT menu->aboutToShow();
            opened->append(menu);
            actions = menu->actions();
        }
    }
    return found;
}

void closeMenus(const QList<QMenu *> &opened)
{
    for (auto it = opened.crbegin(); it != opened.crend(); ++it)
        Q_EMIT (*it)->aboutToHide();
}

QJsonArray describeMenu(const QList<QAction *> &actions, int depth)
{
    QJsonArray items;
    for (QAction *action : actions) {
        if (action->isSeparator() || !action->isVisible())
            continue;
        QJsonObject item;
        item[QLatin1String("text")] = menuText(action->text());
        item[QLatin1String("raw")] = action->text();
        item[QLatin1String("enabled")] = action->isEnabled();
        if (action->isCheckable())
            item[QLatin1String("checked")] = action->isChecked();
        if (!action->icon().isNull())
            item[QLatin1String("icon")] = true;
        if (!action->shortcut().isEmpty())
            item[QLatin1String("shortcut")] = action->shortcut().toString(QKeySequence::PortableText);
        if (QMenu *menu = action->menu(); menu && depth < 6) {
            Q_EMIT menu->aboutToShow();
            item[QLatin1String("items")] = describeMenu(menu->actions(), depth + 1);
            Q_EMIT menu->aboutToHide();
        }
        items.append(item);
    }
    return items;
}

QWidget *receiverOf(QWidget *widget)
{
    if (auto *area = qobject_cast<QAbstractScrollArea *>(widget))
        return area->viewport();
    return widget;
}

QPoint pointOf(const QJsonObject &command, const char *key, QWidget *widget)
{
    const QJsonArray at = command.value(QLatin1String(key)).toArray();
    if (at.size() == 2)
        return QPoint(at.at(0).toInt(), at.at(1).toInt());
    return widget->rect().center();
}

Qt::KeyboardModifiers modifiersOf(const QJsonObject &command)
{
    Qt::KeyboardModifiers modifiers;
    const QString names = str(command, "modifiers").toLower();
    if (names.contains(QLatin1String("ctrl")))
        modifiers |= Qt::ControlModifier;
    if (names.contains(QLatin1String("shift")))
        modifiers |= Qt::ShiftModifier;
    if (names.contains(QLatin1String("alt")))
        modifiers |= Qt::AltModifier;
    if (names.contains(QLatin1String("meta")))
        modifiers |= Qt::MetaModifier;
    return modifiers;
}

QString displayText(const QModelIndex &index)
{
    return index.data(Qt::DisplayRole).toString();
}

QString rowText(const QAbstractItemModel *model, const QModelIndex &index)
{
    QStringList cells;
    for (int column = 0; column < model->columnCount(index.parent()); ++column)
        cells << displayText(model->index(index.row(), column, index.parent()));
    return cells.join(QLatin1Char('\t'));
}

// A digest of a picture as drawn at 16 by 16 ("" for none): two items show
// the same picture when their digests agree.
QString pictureDigest(const QIcon &icon)
{
    const QImage image = icon.isNull() ? QImage() : icon.pixmap(16, 16).toImage();
    if (image.isNull())
        return {};
    return QString::fromLatin1(
        QCryptographicHash::hash(QByteArrayView(image.constBits(), image.sizeInBytes()), QCryptographicHash::Md5).toHex());
}

// The colours a row shows (a category's or calendar's dot, its icon): the
// most vivid pixel of each hue, in steps of 10 degrees, of the row as its
// view's delegate draws it, unselected, on white. Greys are left out.
QStringList rowColors(const QAbstractItemView *view, const QModelIndex &index)
{
    const QRect cell = view->visualRect(index);
    QAbstractItemDelegate *delegate = view->itemDelegateForIndex(index);
    if (!cell.isValid() || !delegate)
        return {};
    QImage image(cell.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.initFrom(view->viewport());
        option.rect = QRect(QPoint(), cell.size());
        // The icons' size as the view draws them (a view without its own
        // size draws small icons).
        const int small = view->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, view);
        option.decorationSize = view->iconSize().isValid() ? view->iconSize() : QSize(small, small);
        option.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver);
        delegate->paint(&painter, option, index);
    }
    QMap<int, QColor> byHue;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = QColor::fromRgb(image.pixel(x, y));
            const auto chroma = [](const QColor &c) { return c.hsvSaturation() * c.value() / 255; };
            if (chroma(pixel) < 40) // a grey or a tint of one
                continue;
            QColor &kept = byHue[pixel.hsvHue() / 10];
            if (!kept.isValid() || chroma(pixel) > chroma(kept))
                kept = pixel;
        }
    QStringList names;
    for (const QColor &color : std::as_const(byHue))
        names << color.name(QColor::HexRgb);
    return names;
}

void visibleRows(const QAbstractItemView *view, const QModelIndex &parent, int depth, QJsonArray *rows,
                 QList<QModelIndex> *indexes, bool colors = false)
{
    const QAbstractItemModel *model = view->model();
    const auto *tree = qobject_cast<const QTreeView *>(view);
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        if (tree && tree->isRowHidden(row, parent))
            continue;
        QJsonObject entry;
        entry[QLatin1String("text")] = rowText(model, index);
        entry[QLatin1String("depth")] = depth;
        if (view->selectionModel() && view->selectionModel()->isSelected(index))
            entry[QLatin1String("selected")] = true;
        // A row whose first cell is a ticked check box.
        if (index.data(Qt::CheckStateRole).toInt() == Qt::Checked)
            entry[QLatin1String("checked")] = true;
        // The columns whose cells are ticked check boxes (any column).
        QJsonArray ticked;
        for (int column = 0; column < model->columnCount(parent); ++column)
            if (model->index(row, column, parent).data(Qt::CheckStateRole).toInt() == Qt::Checked)
                ticked.append(column);
        if (!ticked.isEmpty())
            entry[QLatin1String("tickedColumns")] = ticked;
        if (colors)
            entry[QLatin1String("colors")] = QJsonArray::fromStringList(rowColors(view, index));
        // Where the row's first cell is, in the viewport's coordinates (those
        // of a click on the view).
        if (const QRect cell = view->visualRect(index); cell.isValid())
            entry[QLatin1String("rect")] = QJsonArray{cell.x(), cell.y(), cell.width(), cell.height()};
        rows->append(entry);
        if (indexes)
            indexes->append(index);
        if (tree && tree->isExpanded(index))
            visibleRows(view, index, depth + 1, rows, indexes, colors);
    }
}

// The item views a row may be looked for in: the one the locator names, else
// every view shown in the searched windows, larger ones first.
QList<QAbstractItemView *> itemViews(const QJsonObject &command, QString *error)
{
    const QJsonObject locator = command.value(QLatin1String("view")).toObject();
    if (!locator.isEmpty()) {
        QWidget *widget = locateWidget(locator, error);
        auto *view = qobject_cast<QAbstractItemView *>(widget);
        if (widget && !view)
            *error = QStringLiteral("the widget found is not an item view");
        return view ? QList<QAbstractItemView *>{view} : QList<QAbstractItemView *>{};
    }
    QList<QAbstractItemView *> views;
    QWidget *window = locateWindow(str(command, "window"));
    if (!window)
        return views;
    QList<QAbstractItemView *> all = window->findChildren<QAbstractItemView *>();
    // A popup list (a completion list) is a window of its own.
    if (auto *itself = qobject_cast<QAbstractItemView *>(window))
        all.prepend(itself);
    for (QAbstractItemView *view : all)
        if (view->isVisible() && view->model() && !view->visibleRegion().isEmpty())
            views << view;
    std::stable_sort(views.begin(), views.end(), [](QAbstractItemView *a, QAbstractItemView *b) {
        return a->width() * a->height() > b->width() * b->height();
    });
    return views;
}

// The first cell titled so, in a column the view shows: a click on a
// hidden column's cell would land on whatever is drawn at the view's corner.
QModelIndex findRow(const QAbstractItemView *view, const QModelIndex &parent, const QString &title)
{
    const QAbstractItemModel *model = view->model();
    const auto *table = qobject_cast<const QTableView *>(view);
    for (int row = 0; row < model->rowCount(parent); ++row) {
        for (int column = 0; column < model->columnCount(parent); ++column) {
            if (table && table->isColumnHidden(column))
                continue;
            const QModelIndex index = model->index(row, column, parent);
            if (plainText(displayText(index)).compare(plainText(title), Qt::CaseInsensitive) == 0)
                return index;
        }
        const QModelIndex first = model->index(row, 0, parent);
        if (model->hasChildren(first)) {
            const QModelIndex inner = findRow(view, first, title);
            if (inner.isValid())
                return inner;
        }
    }
    return {};
}

QJsonObject describeWindow(QWidget *window)
{
    QJsonObject entry = describeWidget(window);
    entry[QLatin1String("title")] = window->windowTitle();
    entry[QLatin1String("iconDigest")] = pictureDigest(window->windowIcon());
    // Where the window stands on the screen, its frame included.
    const QRect frame = window->frameGeometry();
    entry[QLatin1String("frame")] = QJsonArray{frame.x(), frame.y(), frame.width(), frame.height()};
    if (const QScreen *screen = window->screen()) {
        const QRect free = screen->availableGeometry();
        entry[QLatin1String("screen")] = QJsonArray{free.x(), free.y(), free.width(), free.height()};
    }
    if (window->isModal() || window->windowModality() != Qt::NonModal)
        entry[QLatin1String("modal")] = true;
    if (window->isActiveWindow())
        entry[QLatin1String("active")] = true;
    if (window->isMinimized())
        entry[QLatin1String("minimized")] = true;
    if (window->isWindowModified())
        entry[QLatin1String("modified")] = true;
    if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        entry[QLatin1String("onTop")] = true;
    // The window it stands over (a sheet or a transient one's parent).
    if (const QWidget *parent = window->parentWidget())
        entry[QLatin1String("over")] = parent->window()->windowTitle();
    if (auto *box = qobject_cast<QMessageBox *>(window)) {
        entry[QLatin1String("text")] = box->text();
        entry[QLatin1String("informative")] = box->informativeText();
    }
    QJsonArray buttons;
    const QList<QAbstractButton *> all = window->findChildren<QAbstractButton *>();
    for (QAbstractButton *button : all) {
        if (button->isVisible() && qobject_cast<QPushButton *>(button) && !button->text().isEmpty())
            buttons.append(plainText(button->text()));
    }
    entry[QLatin1String("buttons")] = buttons;
    return entry;
}

// The cell a person clicks to choose a row: the given cell, or the first one
// shown from it on that is wide enough for text, no check box, and shows
// text (a task's completion box, a project's status button or a narrow
// icon acts on a click of its own); of a row without text, the first wide
// enough.
QModelIndex cellChoosingRow(const QAbstractItemView *view, const QModelIndex &cell)
{
    if (!cell.isValid())
        return cell;
    const auto choosesRow = [view](const QModelIndex &index) {
        const bool checkBox = (index.flags() & Qt::ItemIsUserCheckable) || index.data(Qt::CheckStateRole).isValid();
        return !checkBox && view->visualRect(index).width() >= 24;
    };
    QModelIndex wide;
    for (int column = cell.column(); column < cell.model()->columnCount(cell.parent()); ++column) {
        const QModelIndex other = cell.siblingAtColumn(column);
        if (!choosesRow(other))
            continue;
        if (!displayText(other).trimmed().isEmpty())
            return other;
        if (!wide.isValid())
            wide = other;
    }
    return wide.isValid() ? wide : cell;
}

// The palette of a dark desktop (the dark scheme of the Fusion style).
QPalette darkDesktopPalette()
{
    QPalette dark;
    const QColor window(53, 53, 53), base(35, 35, 35), text(230, 230, 230), disabled(127, 127, 127);
    dark.setColor(QPalette::Window, window);
    dark.setColor(QPalette::WindowText, text);
    dark.setColor(QPalette::Base, base);
    dark.setColor(QPalette::AlternateBase, QColor(45, 45, 45));
    dark.setColor(QPalette::ToolTipBase, window);
    dark.setColor(QPalette::ToolTipText, text);
    dark.setColor(QPalette::PlaceholderText, disabled);
    dark.setColor(QPalette::Text, text);
    dark.setColor(QPalette::Button, window);
    dark.setColor(QPalette::ButtonText, text);
    dark.setColor(QPalette::BrightText, Qt::red);
    dark.setColor(QPalette::Light, window.lighter(150));
    dark.setColor(QPalette::Midlight, window.lighter(125));
    dark.setColor(QPalette::Mid, window.darker(120));
    dark.setColor(QPalette::Dark, window.darker(150));
    dark.setColor(QPalette::Shadow, Qt::black);
    dark.setColor(QPalette::Link, QColor(90, 160, 240));
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(QPalette::Disabled, role, disabled);
    return dark;
}

// The accessibility tree of a window as assistive technology reads it
// through Qt's QAccessible: one entry a node, in order, with its depth.
// Item views give their first rows only (their cells repeat one kind).
void describeAccessible(QAccessibleInterface *node, int depth, QJsonArray *into)
{
    if (!node || !node->isValid() || depth > 30 || into->size() > 4000)
        return;
    QJsonObject entry;
    entry[QLatin1String("depth")] = depth;
    entry[QLatin1String("role")] = QString::fromLatin1(QMetaEnum::fromType<QAccessible::Role>().valueToKey(node->role()));
    entry[QLatin1String("name")] = node->text(QAccessible::Name);
    // What a view says of itself beyond its name (a list's drawn message).
    if (const QString description = node->text(QAccessible::Description); !description.isEmpty())
        entry[QLatin1String("description")] = description;
    if (QObject *object = node->object()) {
        entry[QLatin1String("class")] = QString::fromLatin1(object->metaObject()->className());
        if (!object->objectName().isEmpty())
            entry[QLatin1String("objectName")] = object->objectName();
    }
    const QAccessible::State state = node->state();
    if (state.invisible)
        entry[QLatin1String("invisible")] = true;
    const QRect r = node->rect();
    entry[QLatin1String("rect")] = QJsonArray{r.x(), r.y(), r.width(), r.height()};
    const int children = node->childCount();
    entry[QLatin1String("children")] = children;
    into->append(entry);
    if (state.invisible)
        return;
    const bool itemView = node->role() == QAccessible::Table || node->role() == QAccessible::Tree
        || node->role() == QAccessible::List;
    for (int i = 0; i < children && (!itemView || i < 12); ++i)
        describeAccessible(node->child(i), depth + 1, into);
}

QJsonObject valueOf(QWidget *widget)
{
    QJsonObject value = describeWidget(widget);
    // Its text's size as drawn, and how much of it shows (what its window
    // and the widgets over it leave).
    value[QLatin1String("fontPixels")] = QFontInfo(widget->font()).pixelSize();
    const QRect shown = widget->visibleRegion().boundingRect();
    value[QLatin1String("shown")] = QJsonArray{shown.width(), shown.height()};
    value[QLatin1String("enabled")] = widget->isEnabled();
    // The pointer's shape over it (a Qt::CursorShape): the arrow unless the
    // widget sets its own.
    value[QLatin1String("cursor")] =
        widget->testAttribute(Qt::WA_SetCursor) ? int(widget->cursor().shape()) : int(Qt::ArrowCursor);
    if (auto *edit = qobject_cast<QDateTimeEdit *>(widget))
        value[QLatin1String("dateTime")] = edit->dateTime().toString(Qt::ISODate);
    if (auto *button = qobject_cast<QAbstractButton *>(widget); button && button->isCheckable())
        value[QLatin1String("checked")] = button->isChecked();
    if (auto *slider = qobject_cast<QAbstractSlider *>(widget))
        value[QLatin1String("value")] = slider->value();
    // Whether a bar of buttons draws its background.
    if (const QVariant draws = widget->property("drawBackground"); draws.typeId() == QMetaType::Bool)
        value[QLatin1String("drawBackground")] = draws.toBool();
    // The size of the picture a picture view shows.
    if (const QVariant picture = widget->property("image"); picture.typeId() == QMetaType::QImage) {
        const QSize size = picture.value<QImage>().size();
        value[QLatin1String("imageSize")] = QJsonArray{size.width(), size.height()};
    }
    // The size of the picture a label shows.
    if (auto *label = qobject_cast<QLabel *>(widget); label && !label->pixmap().isNull()) {
        const QSize size = label->pixmap().size();
        value[QLatin1String("imageSize")] = QJsonArray{size.width(), size.height()};
    }
    // The colour a line edit writes its text in.
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        value[QLatin1String("textColor")] = edit->palette().color(QPalette::Text).name();
    // A rich text's colours and links, as its document writes them.
    if (auto *text = qobject_cast<QTextEdit *>(widget))
        value[QLatin1String("html")] = text->toHtml();
    if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        QJsonArray items;
        for (int i = 0; i < combo->count(); ++i)
            items.append(combo->itemText(i));
        value[QLatin1String("items")] = items;
        value[QLatin1String("current")] = combo->currentText();
        // The room the shown text takes in the combo's font, to tell a cut one.
        value[QLatin1String("currentTextWidth")] = combo->fontMetrics().horizontalAdvance(combo->currentText());
        // A digest of each item's picture as drawn at 16 by 16 ("" for
        // none): two items show the same picture when their digests agree.
        QJsonArray pictures;
        for (int i = 0; i < combo->count(); ++i)
            pictures.append(pictureDigest(combo->itemIcon(i)));
        value[QLatin1String("itemPictures")] = pictures;
        // Which items the menu ticks (a pop-up that ticks several).
        QJsonArray ticks;
        for (int i = 0; i < combo->count(); ++i)
            ticks.append(combo->itemData(i, Qt::CheckStateRole).toInt() == Qt::Checked);
        value[QLatin1String("itemTicks")] = ticks;
    }
    if (auto *list = qobject_cast<QListView *>(widget); list && list->model()) {
        // How many dark and how many red pixels each row's picture has at
        // 48 by 48 (0 and 0 for none), so a test sees a picture is drawn.
        QJsonArray pictures, digests;
        for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row) {
            const QIcon icon = list->model()->index(row, list->modelColumn(), list->rootIndex()).data(Qt::DecorationRole).value<QIcon>();
            const QImage image = icon.isNull() ? QImage() : icon.pixmap(48, 48).toImage();
            int dark = 0, red = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    dark += c.alpha() > 128 && c.lightness() < 160;
                    red += c.alpha() > 128 && c.red() > c.green() + 80;
                }
            pictures.append(QJsonArray{dark, red});
            digests.append(pictureDigest(icon));
        }
        value[QLatin1String("itemPictures")] = pictures;
        // Each row's picture digest, as the combos' "itemPictures".
        value[QLatin1String("itemPictureDigests")] = digests;
        // The line a picture grid's cell draws under each title (the
        // toolkit's image browser cell keeps it at Qt::UserRole + 70); given
        // when some row has one.
        QJsonArray subtitles;
        bool anySubtitle = false;
        for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row) {
            const QString subtitle
                = list->model()->index(row, list->modelColumn(), list->rootIndex()).data(Qt::UserRole + 70).toString();
            anySubtitle = anySubtitle || !subtitle.isEmpty();
            subtitles.append(subtitle);
        }
        if (anySubtitle)
            value[QLatin1String("itemSubtitles")] = subtitles;
    }
    if (auto *table = qobject_cast<QTableView *>(widget)) {
        // The titles of the columns shown, in their order on screen, each
        // with where it starts in the list's viewport, its width, the width
        // its title needs (the text, the header's margins and, on the sorted
        // column, the sort arrow) and the width its rows shown need.
        QJsonArray columns, lefts, widths, titleWidths, contentWidths, headerInks, inkMargins;
        QHeaderView *header = table->horizontalHeader();
        // What each header draws besides its frame: the dark pixels inside
        // its section less two points on each side (a title or a picture).
        const QImage headerPicture = header->isVisible() ? header->grab().toImage() : QImage();
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        const int arrow = header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header);
        for (int visual = 0; visual < header->count(); ++visual) {
            const int logical = header->logicalIndex(visual);
            if (header->isSectionHidden(logical))
                continue;
            const QString title = table->model()->headerData(logical, Qt::Horizontal).toString();
            const bool sorted = header->isSortIndicatorShown() && header->sortIndicatorSection() == logical;
            columns.append(title);
            lefts.append(header->sectionViewportPosition(logical));
            widths.append(header->sectionSize(logical));
            titleWidths.append(title.isEmpty() ? 0
                                               : header->fontMetrics().horizontalAdvance(title) + 2 * margin
                                                     + (sorted ? arrow + margin : 0));
            contentWidths.append(static_cast<const QAbstractItemView *>(table)->sizeHintForColumn(logical));
            int ink = 0;
            int inkFrom = -1, inkTo = -1;
            const qreal ratio = headerPicture.devicePixelRatio();
            const QRect inside = QRect(header->sectionViewportPosition(logical) + 2, 2, header->sectionSize(logical) - 4,
                                       header->height() - 4);
            const QRect pixels(QPoint(qRound(inside.left() * ratio), qRound(inside.top() * ratio)),
                               QPoint(qRound(inside.right() * ratio), qRound(inside.bottom() * ratio)));
            for (int y = pixels.top(); y <= pixels.bottom() && y < headerPicture.height(); ++y)
                for (int x = qMax(0, pixels.left()); x <= pixels.right() && x < headerPicture.width(); ++x) {
                    const QColor c = headerPicture.pixelColor(x, y);
                    if (c.alpha() > 128 && c.lightness() < 120) {
                        ++ink;
                        inkFrom = inkFrom < 0 ? x : qMin(inkFrom, x);
                        inkTo = qMax(inkTo, x);
                    }
                }
            headerInks.append(ink);
            // The room left of the ink and right of it in the section, in
            // points (-1 each for a blank header).
            const int sectionLeft = header->sectionViewportPosition(logical);
            inkMargins.append(QJsonArray{
                inkFrom < 0 ? -1 : qRound(inkFrom / ratio) - sectionLeft,
                inkTo < 0 ? -1 : sectionLeft + header->sectionSize(logical) - 1 - qRound(inkTo / ratio)});
        }
        value[QLatin1String("headerInks")] = headerInks;
        value[QLatin1String("headerInkMargins")] = inkMargins;
        value[QLatin1String("columns")] = columns;
        value[QLatin1String("columnLefts")] = lefts;
        value[QLatin1String("columnWidths")] = widths;
        value[QLatin1String("titleWidths")] = titleWidths;
        value[QLatin1String("contentWidths")] = contentWidths;
        value[QLatin1String("viewportWidth")] = table->viewport()->width();
    }
    // What a view that draws its own records says it drew.
    if (widget->metaObject()->indexOfMethod("drawnShapes()") >= 0) {
        QVariantList shapes;
        if (QMetaObject::invokeMethod(widget, "drawnShapes", Q_RETURN_ARG(QVariantList, shapes)))
            value[QLatin1String("shapes")] = QJsonArray::fromVariantList(shapes);
    }
    const QStringList texts = shownTexts(widget);
    value[QLatin1String("text")] = texts.value(0);
    return value;
}

// A digest of what a window shows: its widgets, their places and texts, and
// the rows of its item views with their selection.
size_t lookOf(QWidget *window)
{
    size_t seed = 0;
    const auto mix = [&seed](size_t value) { seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); };
    QList<QWidget *> all{window};
    all += window->findChildren<QWidget *>();
    for (QWidget *widget : std::as_const(all)) {
        if (!widget->isVisible() || (widget != window && widget->isWindow()))
            continue;
        mix(qHash(QByteArray(widget->metaObject()->className())));
        const QRect at(widget->mapTo(window, QPoint()), widget->size());
        mix(qHash(at.x()) ^ qHash(at.y() << 1) ^ qHash(at.width() << 2) ^ qHash(at.height() << 3));
        mix(qHash(shownTexts(widget).join(QLatin1Char('\n'))));
        mix(widget->isEnabled());
        if (auto *button = qobject_cast<QAbstractButton *>(widget))
            mix(button->isChecked());
        if (auto *view = qobject_cast<QAbstractItemView *>(widget); view && view->model()) {
            QJsonArray rows;
            visibleRows(view, view->rootIndex(), 0, &rows, nullptr);
            mix(qHash(QJsonDocument(rows).toJson()));
        }
    }
    return seed;
}

// The clipboard's formats with their bytes, in its order.
QList<QPair<QString, QByteArray>> clipboardContents()
{
    QList<QPair<QString, QByteArray>> contents;
    if (const QMimeData *data = QGuiApplication::clipboard()->mimeData()) {
        const QStringList formats = data->formats();
        for (const QString &format : formats)
            contents.append({format, data->data(format)});
    }
    return contents;
}

QString clipboardDigest()
{
    if (!QGuiApplication::clipboard()->mimeData())
        return {};
    QByteArray all;
    for (const auto &[format, bytes] : clipboardContents())
        all += format.toUtf8() + '\0' + bytes + '\0';
    return QString::number(qHash(all), 16);
}

// What the clipboard holds, as text: each format's bytes read as UTF-8
// (their first 16 KB), one format a line; a record kept in a format of the
// program's own shows its texts too.
QString clipboardText()
{
    QStringList texts;
    for (const auto &[format, bytes] : clipboardContents())
        texts << QString::fromUtf8(bytes.left(16 * 1024));
    return texts.join(QLatin1Char('\n'));
}

} // namespace

ProgramDriver::ProgramDriver(const QString &socketPath, QObject *parent)
    : QObject(parent)
    , m_server(new QLocalServer(this))
    , m_idle(new IdleWatch(this, this))
{
    // A blinking text cursor is a timer that never stops: without it a
    // program waiting for input is at rest.
    QApplication::setCursorFlashTime(0);
    // A desktop with a dark colour scheme, as its platform theme gives one
    // before the first window: PELMORA_TEST_PALETTE=dark.
    if (qgetenv("PELMORA_TEST_PALETTE") == "dark")
        QApplication::setPalette(darkDesktopPalette());
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(socketPath);
    if (!m_server->listen(socketPath))
        qWarning("test driver: cannot listen on %s: %s", qPrintable(socketPath), qPrintable(m_server->errorString()));
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        QLocalSocket *socket = m_server->nextPendingConnection();
        // A test connects again after it closed its link, and the new
        // connection can arrive before the old one's end is read: the
        // newest connection is the test's, the older one is let go.
        if (m_client) {
            m_client->disconnect(this);
            m_client->abort();
            m_client->deleteLater();
            m_buffer.clear();
        }
        m_client = socket;
        connect(socket, &QLocalSocket::readyRead, this, &ProgramDriver::readCommands);
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            socket->deleteLater();
            if (m_client == socket)
                m_client = nullptr;
        });
    });
    for (const char *scheme : openedSchemes)
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "openUrl");
}

ProgramDriver::~ProgramDriver()
{
    for (const char *scheme : openedSchemes)
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

bool ProgramDriver::isListening() const
{
    return m_server->isListening();
}

void ProgramDriver::openUrl(const QUrl &url)
{
    m_openedUrls.append(url.toString());
}

void ProgramDriver::readCommands()
{
    if (!m_client)
        return;
    m_buffer += m_client->readAll();
    for (int end = m_buffer.indexOf('\n'); end >= 0; end = m_buffer.indexOf('\n')) {
        const QByteArray line = m_buffer.left(end);
        m_buffer.remove(0, end + 1);
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(line, &parseError);
        if (!document.isObject()) {
            answer({{QLatin1String("ok"), false}, {QLatin1String("error"), parseError.errorString()}});
            continue;
        }
        const QJsonObject command = document.object();
        QJsonObject reply = handle(command);
        if (reply.isEmpty())
            continue; // answered later
        reply[QLatin1String("id")] = command.value(QLatin1String("id"));
        if (!reply.contains(QLatin1String("ok")))
            reply[QLatin1String("ok")] = true;
        answer(reply);
    }
}

void ProgramDriver::answer(const QJsonObject &reply)
{
    if (!m_client)
        return;
    m_client->write(QJsonDocument(reply).toJson(QJsonDocument::Compact) + '\n');
    m_client->flush();
}

void ProgramDriver::queueGesture(int, std::function<QString()> gesture)
{
    QMetaObject::invokeMethod(
        this,
        [this, gesture = std::move(gesture)] {
            // A person works in a window that is active; the offscreen
            // platform activates none again once the active one closed.
            if (!QApplication::activeWindow() && !QApplication::activeModalWidget()) {
                if (QMenuBar *bar = programMenuBar(); bar && bar->window()->isVisible()) {
                    bar->window()->activateWindow();
                    QApplication::setActiveWindow(bar->window());
                }
            }
            const QString error = gesture();
            if (!error.isEmpty())
                m_gestureErrors << error;
        },
        Qt::QueuedConnection);
}

QJsonObject ProgramDriver::handle(const QJsonObject &command)
{
    const QString name = str(command, "cmd");
    const int id = command.value(QLatin1String("id")).toInt();
    const auto failure = [](const QString &error) {
        return QJsonObject{{QLatin1String("ok"), false}, {QLatin1String("error"), error}};
    };
    const QJsonObject queued{{QLatin1String("queued"), true}};
    QString error;

    if (name == QLatin1String("ping"))
        return {{QLatin1String("pid"), qint64(::getpid())}};

    if (name == QLatin1String("sync")) {
        // "ms": a wait of that long; with "idle", the bound of the wait
        // until the program is at rest, with no timer due within "horizon".
        const int ms = command.value(QLatin1String("ms")).toInt(0);
        const int horizon = command.value(QLatin1String("horizon")).toInt(IdleWatch::defaultHorizonMs);
        const bool untilIdle = command.value(QLatin1String("idle")).toBool();
        // Two turns of the loop: the gestures queued before, then what they posted.
        QMetaObject::invokeMethod(
            this,
            [this, id, ms, untilIdle, horizon] {
                QMetaObject::invokeMethod(
                    this,
                    [this, id, ms, untilIdle, horizon] {
                        const auto reply = [this, id](const QJsonObject &extra) {
                            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                            QJsonObject reply = extra;
                            reply[QLatin1String("id")] = id;
                            reply[QLatin1String("ok")] = true;
                            if (!m_gestureErrors.isEmpty()) {
                                reply[QLatin1String("gestureErrors")] = QJsonArray::fromStringList(m_gestureErrors);
                                m_gestureErrors.clear();
                            }
                            answer(reply);
                        };
                        if (untilIdle) {
                            m_idle->whenIdle(ms, horizon, [reply](bool idle, const QString &busyWith) {
                                reply({{QLatin1String("idle"), idle}, {QLatin1String("busyWith"), busyWith}});
                            });
                            return;
                        }
                        QTimer::singleShot(ms, this, [reply] { reply({}); });
                    },
                    Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
        return {};
    }

    if (name == QLatin1String("windows")) {
        QJsonArray windows;
        const QList<QWidget *> all = QApplication::topLevelWidgets();
        for (QWidget *window : all) {
            if (!window->isVisible() || qobject_cast<QMenu *>(window))
                continue;
            windows.append(describeWindow(window));
        }
        return {{QLatin1String("windows"), windows}};
    }

    if (name == QLatin1String("popup")) {
        // The context or pop-up menu shown, with its items.
        const QList<QWidget *> all = QApplication::topLevelWidgets();
        for (QWidget *window : all) {
            if (auto *menu = qobject_cast<QMenu *>(window); menu && menu->isVisible())
                return {{QLatin1String("items"), describeMenu(menu->actions(), 0)}};
        }
        // "optional": asking whether one is shown at all.
        if (command.value(QLatin1String("optional")).toBool())
            return {{QLatin1String("items"), QJsonArray()}};
        return failure(QStringLiteral("no pop-up menu is shown"));
    }

    if (name == QLatin1String("widgets")) {
        QWidget *window = locateWindow(str(command, "window"));
        if (!window)
            return failure(QStringLiteral("no such window"));
        const QString className = str(command, "class");
        QJsonArray widgets;
        QList<QWidget *> all{window};
        all += window->findChildren<QWidget *>();
        for (QWidget *widget : std::as_const(all)) {
            if (!widget->isVisible() || (widget != window && widget->isWindow()))
                continue;
            if (!className.isEmpty() && !widget->inherits(className.toLatin1().constData()))
                continue;
            widgets.append(describeWidget(widget));
        }
        return {{QLatin1String("widgets"), widgets}};
    }

    if (name == QLatin1String("value")) {
        QWidget *widget = locateWidget(command.value(QLatin1String("locator")).toObject(), &error);
        return widget ? valueOf(widget) : failure(error);
    }

    if (name == QLatin1String("accessible")) {
        QWidget *window = locateWindow(str(command, "window"));
        if (!window)
            return failure(QStringLiteral("no window \"%1\" is shown").arg(str(command, "window")));
        QJsonArray nodes;
        describeAccessible(QAccessible::queryAccessibleInterface(window), 0, &nodes);
        return {{QLatin1String("nodes"), nodes}};
    }

    if (name == QLatin1String("urls"))
        return {{QLatin1String("urls"), m_openedUrls}};

    if (name == QLatin1String("desktopOpens")) {
        // Without the driver's handlers the offscreen desktop opens nothing:
        // a test sees what the program does when no application answers.
        const bool opens = command.value(QLatin1String("opens")).toBool();
        for (const char *scheme : openedSchemes) {
            if (opens)
                QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "openUrl");
            else
                QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        }
        return {{QLatin1String("opens"), opens}};
    }

    if (name == QLatin1String("trust")) {
        // The program's connections trust the certificates of a PEM file
        // beside the system's (a test's own servers).
        const QList<QSslCertificate> certificates = QSslCertificate::fromPath(str(command, "path"));
        if (certificates.isEmpty())
            return failure(QStringLiteral("no certificate in %1").arg(str(command, "path")));
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.addCaCertificates(certificates);
        QSslConfiguration::setDefaultConfiguration(configuration);
        return {{QLatin1String("trusted"), int(certificates.size())}};
    }

    if (name == QLatin1String("menus")) {
        QMenuBar *bar = programMenuBar();
        if (!bar)
            return failure(QStringLiteral("the program shows no menu bar"));
        return {{QLatin1String("items"), describeMenu(bar->actions(), 0)}};
    }

    if (name == QLatin1String("menu")) {
        QList<QMenu *> opened;
        QAction *action = findMenuAction(str(command, "path"), &opened, &error);
        if (!action) {
            closeMenus(opened);
            return failure(error);
        }
        QJsonObject reply{{QLatin1String("enabled"), action->isEnabled()}};
        if (action->isCheckable())
            reply[QLatin1String("checked")] = action->isChecked();
        if (command.value(QLatin1String("dry")).toBool() || !action->isEnabled() || action->menu()) {
            closeMenus(opened);
            return reply;
        }
        QPointer<QAction> target(action);
        queueGesture(id, [target, opened] {
            closeMenus(opened);
            if (!target)
                return QStringLiteral("the menu item went away");
            target->trigger();
            return QString();
        });
        reply[QLatin1String("queued")] = true;
        return reply;
    }

    if (name == QLatin1String("rows") || name == QLatin1String("select")) {
        const QList<QAbstractItemView *> views = itemViews(command, &error);
        if (views.isEmpty())
            return failure(error.isEmpty() ? QStringLiteral("no item view is shown") : error);
        if (name == QLatin1String("rows") && command.value(QLatin1String("countOnly")).toBool()) {
            // Only how many top rows the view's model holds: cheap enough to
            // ask again and again while a list fills.
            QAbstractItemView *view = views.first();
            return {{QLatin1String("count"), view->model()->rowCount(view->rootIndex())},
                    {QLatin1String("view"), describeWidget(view)}};
        }
        if (name == QLatin1String("rows")) {
            QJsonArray rows;
            visibleRows(views.first(), views.first()->rootIndex(), 0, &rows, nullptr,
                        command.value(QLatin1String("colors")).toBool());
            return {{QLatin1String("rows"), rows}, {QLatin1String("view"), describeWidget(views.first())}};
        }
        const QString title = str(command, "title");
        const int rowNumber = command.value(QLatin1String("row")).toInt(-1);
        for (QAbstractItemView *view : views) {
            QModelIndex index;
            if (rowNumber >= 0) {
                // The n-th row shown, for commands on "some" rows.
                QJsonArray shown;
                QList<QModelIndex> indexes;
                visibleRows(view, view->rootIndex(), 0, &shown, &indexes);
                index = indexes.value(rowNumber);
            } else {
                index = findRow(view, view->rootIndex(), title);
            }
            if (!index.isValid())
                continue;
            if (command.contains(QLatin1String("column")))
                index = index.siblingAtColumn(command.value(QLatin1String("column")).toInt());
            else
                index = cellChoosingRow(view, index);
            QPointer<QAbstractItemView> target(view);
            const QPersistentModelIndex persistent(index);
            const Qt::KeyboardModifiers modifiers = modifiersOf(command);
            const bool twice = command.value(QLatin1String("double")).toBool();
            const bool right = str(command, "button") == QLatin1String("right");
            queueGesture(id, [target, persistent, modifiers, twice, right] {
                if (!target || !persistent.isValid())
                    return QStringLiteral("the row went away");
                target->scrollTo(persistent);
                const QPoint at = target->visualRect(persistent).center();
                if (right) {
                    // A right click on the row, then the context menu it asks for.
                    QTest::mouseClick(target->viewport(), Qt::RightButton, modifiers, at);
                    QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->viewport()->mapToGlobal(at),
                                            modifiers);
                    QApplication::sendEvent(target->viewport(), &event);
                } else if (twice) {
                    QTest::mouseDClick(target->viewport(), Qt::LeftButton, modifiers, at);
                } else {
                    QTest::mouseClick(target->viewport(), Qt::LeftButton, modifiers, at);
                }
                return QString();
            });
            QJsonObject reply = queued;
            reply[QLatin1String("view")] = describeWidget(view);
            return reply;
        }
        if (rowNumber >= 0)
            return failure(QStringLiteral("no row %1 is shown").arg(rowNumber));
        return failure(QStringLiteral("no row titled \"%1\" is shown").arg(title));
    }

    if (name == QLatin1String("screenshot")) {
        QWidget *window = locateWindow(str(command, "window"));
        if (!window)
            return failure(QStringLiteral("no such window"));
        if (!window->grab().save(str(command, "path")))
            return failure(QStringLiteral("cannot write %1").arg(str(command, "path")));
        return {{QLatin1String("path"), str(command, "path")}};
    }

    // Gestures on a widget: the widget is found now, the gesture runs from the loop.
    QWidget *widget = nullptr;
    const QJsonObject locator = command.value(QLatin1String("locator")).toObject();
    if (!locator.isEmpty()) {
        widget = locateWidget(locator, &error);
        if (!widget)
            return failure(error);
    }
    QPointer<QWidget> target(widget);
    const Qt::KeyboardModifiers modifiers = modifiersOf(command);
    const auto focusTarget = [](QWidget *given) -> QWidget * {
        if (given)
            return given;
        // A popup shown (a menu, a completion list) takes the keys, as the
        // window system hands them to it.
        if (QWidget *popup = QApplication::activePopupWidget(); popup && popup->isVisible())
            return popup->focusWidget() ? popup->focusWidget() : popup;
        if (QWidget *focus = QApplication::focusWidget())
            return focus;
        if (QWidget *modal = QApplication::activeModalWidget())
            return modal;
        return QApplication::activeWindow();
    };

    if (name == QLatin1String("focus")) {
        if (!widget)
            return failure(QStringLiteral("focus needs a locator"));
        queueGesture(id, [target] {
            if (!target)
                return QStringLiteral("the widget went away");
            target->window()->activateWindow();
            QApplication::setActiveWindow(target->window());
            target->setFocus(Qt::OtherFocusReason);
            return QString();
        });
        return queued;
    }

    // One key pressed (or released) alone, a modifier held down across the
    // next gestures. The event reports the modifiers given, the ones held
    // before it, as X11 reports them.
    if (name == QLatin1String("keyDown") || name == QLatin1String("keyUp")) {
        const QKeySequence sequence = QKeySequence::fromString(str(command, "keys"), QKeySequence::PortableText);
        if (sequence.count() != 1)
            return failure(QStringLiteral("not one key: %1").arg(str(command, "keys")));
        const bool press = name == QLatin1String("keyDown");
        const int key = sequence[0].key();
        const bool hadTarget = widget != nullptr;
        queueGesture(id, [target, hadTarget, focusTarget, press, key, modifiers] {
            if (hadTarget && !target)
                return QStringLiteral("the widget went away");
            QWidget *receiver = focusTarget(target.data());
            if (!receiver)
                return QStringLiteral("no widget has the keyboard focus");
            QTest::simulateEvent(receiver, press, key, modifiers, QString(), false);
            return QString();
        });
        return queued;
    }

    if (name == QLatin1String("type") || name == QLatin1String("key")) {
        const QString text = str(command, name == QLatin1String("type") ? "text" : "keys");
        const bool isKey = name == QLatin1String("key");
        QKeySequence sequence;
        if (isKey) {
            sequence = QKeySequence::fromString(text, QKeySequence::PortableText);
            if (sequence.isEmpty())
                return failure(QStringLiteral("not a key sequence: %1").arg(text));
        }
        const bool hadTarget = widget != nullptr;
        queueGesture(id, [target, hadTarget, focusTarget, text, isKey, sequence] {
            if (hadTarget && !target)
                return QStringLiteral("the widget went away");
            QWidget *receiver = focusTarget(target.data());
            if (!receiver)
                return QStringLiteral("no widget has the keyboard focus");
            if (!isKey) {
                // Each typing is one of its own, as after a person's pause: a
                // pop-up's type-to-find takes its first key as a new search
                // (from the row after the current one) rather than joining it
                // to keys typed within the keyboard interval before.
                auto *popUp = qobject_cast<QComboBox *>(receiver);
                const bool findsAnew = popUp && !popUp->isEditable() && !text.isEmpty();
                const int interval = QApplication::keyboardInputInterval();
                if (findsAnew) {
                    QApplication::setKeyboardInputInterval(0);
                    QThread::msleep(1); // past the interval of 0 ms, however quick the last key was
                }
                // Letters beyond ASCII have no key of their own: they come as
                // the text of a key press, as an input method sends them.
                for (qsizetype i = 0; i < text.size(); ++i) {
                    const QChar c = text.at(i);
                    // Line ends and tabs are the keys that type them.
                    if (c == u'\n' || c == u'\r')
                        QTest::keyClick(receiver, Qt::Key_Return);
                    else if (c == u'\t')
                        QTest::keyClick(receiver, Qt::Key_Tab);
                    else if (c.unicode() >= 32 && c.unicode() < 127)
                        QTest::keyClick(receiver, char(c.unicode()));
                    else
                        QTest::sendKeyEvent(QTest::Click, receiver, Qt::Key_unknown, QString(c), Qt::NoModifier);
                    if (findsAnew && i == 0)
                        QApplication::setKeyboardInputInterval(interval);
                }
                return QString();
            }
            for (int i = 0; i < sequence.count(); ++i) {
                const QKeyCombination combination = sequence[i];
                QTest::keyClick(receiver, combination.key(), combination.keyboardModifiers());
                receiver = focusTarget(nullptr);
                if (!receiver)
                    break;
            }
            return QString();
        });
        return queued;
    }

    if (name == QLatin1String("hover")) {
        if (!widget)
            return failure(QStringLiteral("hover needs a locator"));
        const QPoint at = pointOf(command, "at", receiverOf(widget));
        queueGesture(id, [target, at] {
            if (!target)
                return QStringLiteral("the widget went away");
            QWidget *receiver = receiverOf(target);
            QTest::mouseMove(receiver, at);
            // The pointer comes over the widget and the widgets holding it:
            // where the platform sends no crossing of its own, it is sent
            // here, outermost first.
            QList<QWidget *> entered;
            for (QWidget *w = receiver; w; w = w->isWindow() ? nullptr : w->parentWidget())
                if (!w->underMouse())
                    entered.prepend(w);
            const QPointF global = receiver ? receiver->mapToGlobal(QPointF(at)) : QPointF();
            for (QWidget *w : entered) {
                const QPointF local = w->mapFromGlobal(global);
                QEnterEvent event(local, local, global);
                QApplication::sendEvent(w, &event);
            }
            // The platform moves the pointer without a move event of its
            // own (no button is held): the move the window system sends,
            // after the crossings.
            if (receiver) {
                QMouseEvent move(QEvent::MouseMove, QPointF(at), global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(receiver, &move);
            }
            return QString();
        });
        return queued;
    }

    if (name == QLatin1String("click")) {
        if (!widget)
            return failure(QStringLiteral("click needs a locator"));
        const QPoint at = pointOf(command, "at", receiverOf(widget));
        const bool twice = command.value(QLatin1String("double")).toBool();
        const Qt::MouseButton button =
            str(command, "button") == QLatin1String("right") ? Qt::RightButton : Qt::LeftButton;
        queueGesture(id, [target, at, twice, button, modifiers] {
            if (!target)
                return QStringLiteral("the widget went away");
            // A press may run a loop of its own (a button's menu) in which
            // later gestures close the window: each step checks the widget
            // is still there.
            QPointer<QWidget> alive(receiverOf(target));
            const auto click = [&alive, button, modifiers, at] {
                QTest::mousePress(alive, button, modifiers, at);
                if (alive)
                    QTest::mouseRelease(alive, button, modifiers, at);
            };
            click();
            if (alive && button == Qt::RightButton) {
                QContextMenuEvent event(QContextMenuEvent::Mouse, at, alive->mapToGlobal(at), modifiers);
                QApplication::sendEvent(alive, &event);
            }
            if (alive && twice) {
                // As a window system delivers it: a click, then the second
                // press as a double click, then its release.
                QTest::mouseDClick(alive, button, modifiers, at);
                if (alive)
                    QTest::mouseRelease(alive, button, modifiers, at);
            }
            return QString();
        });
        return queued;
    }

    if (name == QLatin1String("drag")) {
        if (!widget)
            return failure(QStringLiteral("drag needs a locator"));
        QWidget *receiver = receiverOf(widget);
        const QPoint from = pointOf(command, "from", receiver);
        const QPoint to = pointOf(command, "to", receiver);
        const int steps = qMax(1, command.value(QLatin1String("steps")).toInt(4));
        // The moves: through the points given ("via", the release then
        // coming at the end without a move there first); or evenly spaced
        // steps to the end.
        QList<QPoint> moves;
        for (const QJsonValue &point : command.value(QLatin1String("via")).toArray())
            moves << QPoint(point.toArray().at(0).toInt(), point.toArray().at(1).toInt());
        if (moves.isEmpty())
            for (int i = 1; i <= steps; ++i)
                moves << from + (to - from) * i / steps;
        queueGesture(id, [target, from, to, moves, modifiers] {
            if (!target)
                return QStringLiteral("the widget went away");
            QPointer<QWidget> receiver = receiverOf(target);
            // The points are where the pointer goes on the screen, taken from
            // the widget where it was pressed: a widget the drag moves (a
            // grip) does not carry the pointer along.
            const QPoint origin = receiver->mapToGlobal(QPoint(0, 0));
            QTest::mousePress(receiver, Qt::LeftButton, modifiers, from);
            for (const QPoint &at : moves) {
                if (!receiver)
                    break;
                const QPoint global = origin + at;
                QMouseEvent move(QEvent::MouseMove, QPointF(receiver->mapFromGlobal(global)), QPointF(global),
                                 Qt::NoButton, Qt::LeftButton, modifiers);
                QApplication::sendEvent(receiver, &move);
            }
            if (receiver)
                QTest::mouseRelease(receiver, Qt::LeftButton, modifiers, receiver->mapFromGlobal(origin + to));
            return QString();
        });
        return queued;
    }

    if (name == QLatin1String("drop")) {
        // What the rows titled so of a view ("view", or the largest of
        // "window") carry when dragged, dropped at a point of the widget:
        // the drag of a person from one window to another.
        if (!widget)
            return failure(QStringLiteral("drop needs a locator"));
        QJsonObject source{{QLatin1String("view"), command.value(QLatin1String("from")).toObject().value(QLatin1String("view"))},
                           {QLatin1String("window"), command.value(QLatin1String("from")).toObject().value(QLatin1String("window"))}};
        if (source.value(QLatin1String("view")).toObject().isEmpty())
            source.remove(QLatin1String("view"));
        const QList<QAbstractItemView *> views = itemViews(source, &error);
        QModelIndexList dragged;
        QAbstractItemView *from = nullptr;
        for (QAbstractItemView *view : views) {
            dragged.clear();
            for (const QJsonValue &title : command.value(QLatin1String("titles")).toArray())
                if (const QModelIndex index = findRow(view, view->rootIndex(), title.toString()); index.isValid())
                    dragged << index.siblingAtColumn(0);
            if (dragged.size() == command.value(QLatin1String("titles")).toArray().size()) {
                from = view;
                break;
            }
        }
        if (!from || dragged.isEmpty())
            return failure(error.isEmpty() ? QStringLiteral("no view shows those rows") : error);
        std::shared_ptr<QMimeData> data(from->model()->mimeData(dragged));
        if (!data)
            return failure(QStringLiteral("the rows carry nothing to drag"));
        QWidget *receiver = receiverOf(widget);
        const QPoint at = pointOf(command, "at", receiver);
        // "over": points the drag moves through first, entering at the
        // first; "hold": it stays at `at`, neither dropped nor left.
        QList<QPoint> path;
        for (const QJsonValue &point : command.value(QLatin1String("over")).toArray()) {
            const QJsonArray xy = point.toArray();
            if (xy.size() == 2)
                path << QPoint(xy.at(0).toInt(), xy.at(1).toInt());
        }
        path << at;
        const bool hold = command.value(QLatin1String("hold")).toBool();
        // The actions a drag the view starts itself offers, and the one it
        // proposes (its default drop action, a list that moves its own rows).
        const Qt::DropAction proposed = from->defaultDropAction();
        queueGesture(id, [target, data, at, path, hold, proposed] {
            if (!target)
                return QStringLiteral("the widget went away");
            QPointer<QWidget> receiver = receiverOf(target);
            QDragEnterEvent enter(path.constFirst(), Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, data.get(),
                                  Qt::LeftButton, {});
            if (proposed != Qt::IgnoreAction)
                enter.setDropAction(proposed);
            QApplication::sendEvent(receiver, &enter);
            if (!enter.isAccepted())
                return QStringLiteral("the widget refused the drag");
            for (const QPoint &point : path) {
                QDragMoveEvent move(point, enter.possibleActions(), data.get(), Qt::LeftButton, {});
                if (proposed != Qt::IgnoreAction)
                    move.setDropAction(proposed);
                if (receiver)
                    QApplication::sendEvent(receiver, &move);
            }
            if (hold)
                return QString();
            QDropEvent drop(QPointF(at), enter.possibleActions(), data.get(), Qt::LeftButton, {});
            if (proposed != Qt::IgnoreAction)
                drop.setDropAction(proposed);
            if (receiver)
                QApplication::sendEvent(receiver, &drop);
            return QString();
        });
        return queued;
    }

    if (name == QLatin1String("choose")) {
        // An item of the pop-up menu shown, or of one of its submenus: "Categories > Work".
        const QString text = menuText(str(command, "text"));
        const QStringList steps = text.split(QStringLiteral(" > "));
        const QList<QWidget *> all = QApplication::topLevelWidgets();
        for (QWidget *window : all) {
            auto *menu = qobject_cast<QMenu *>(window);
            if (!menu || !menu->isVisible())
                continue;
            QList<QAction *> actions = menu->actions();
            for (qsizetype step = 0; step + 1 < steps.size(); ++step) {
                QMenu *submenu = nullptr;
                for (QAction *action : std::as_const(actions))
                    if (action->menu() && menuText(action->text()).compare(steps[step], Qt::CaseInsensitive) == 0)
                        submenu = action->menu();
                if (!submenu)
                    return failure(QStringLiteral("no pop-up submenu \"%1\"").arg(steps[step]));
                Q_EMIT submenu->aboutToShow();
                actions = submenu->actions();
            }
            for (QAction *action : std::as_const(actions)) {
                if (menuText(action->text()).compare(steps.last(), Qt::CaseInsensitive) != 0)
                    continue;
                if (!action->isEnabled())
                    return failure(QStringLiteral("\"%1\" is disabled").arg(text));
                QPointer<QAction> chosen(action);
                QPointer<QMenu> shown(menu);
                queueGesture(id, [chosen, shown] {
                    if (shown)
                        shown->close();
                    if (chosen)
                        chosen->trigger();
                    return QString();
                });
                return queued;
            }
        }
        return failure(QStringLiteral("no pop-up item \"%1\"").arg(text));
    }

    if (name == QLatin1String("tab")) {
        const QString text = plainText(str(command, "text"));
        QWidget *window = locateWindow(str(command, "window"));
        const QList<QTabBar *> bars = window ? window->findChildren<QTabBar *>() : QList<QTabBar *>{};
        for (QTabBar *bar : bars) {
            if (!bar->isVisible())
                continue;
            for (int i = 0; i < bar->count(); ++i) {
                if (plainText(bar->tabText(i)).compare(text, Qt::CaseInsensitive) != 0)
                    continue;
                QPointer<QTabBar> shown(bar);
                queueGesture(id, [shown, i] {
                    if (!shown)
                        return QStringLiteral("the tabs went away");
                    QTest::mouseClick(shown, Qt::LeftButton, {}, shown->tabRect(i).center());
                    return QString();
                });
                return queued;
            }
        }
        // Pages switched by the toolkit's button strip: a tab widget whose
        // own bar is hidden, under the nearest strip above it. The strip
        // shares its width equally among its buttons, one per page, while
        // their titles fit; the click lands in the middle of the page's share.
        const QList<QTabWidget *> tabWidgets = window ? window->findChildren<QTabWidget *>() : QList<QTabWidget *>{};
        const QList<QWidget *> children = window ? window->findChildren<QWidget *>() : QList<QWidget *>{};
        for (QTabWidget *tabs : tabWidgets) {
            if (!tabs->isVisible() || !tabs->tabBar() || tabs->tabBar()->isVisible())
                continue;
            int page = -1;
            for (int i = 0; i < tabs->count() && page < 0; ++i) {
                if (plainText(tabs->tabText(i)).compare(text, Qt::CaseInsensitive) == 0)
                    page = i;
            }
            if (page < 0)
                continue;
            const int top = tabs->mapTo(window, QPoint()).y();
            QWidget *strip = nullptr;
            int nearest = std::numeric_limits<int>::max();
            for (QWidget *candidate : children) {
                if (!candidate->isVisible() || !candidate->inherits("WTKNavigationBarBase"))
                    continue;
                const int above = top - candidate->mapTo(window, QPoint(0, candidate->height())).y();
                if (above >= -2 && above < nearest) {
                    nearest = above;
                    strip = candidate;
                }
            }
            if (!strip)
                continue;
            QPointer<QWidget> shown(strip);
            const int count = tabs->count();
            queueGesture(id, [shown, page, count] {
                if (!shown)
                    return QStringLiteral("the tabs went away");
                QTest::mouseClick(shown, Qt::LeftButton, {},
                                  QPoint(shown->width() * (2 * page + 1) / (2 * count), shown->height() / 2));
                return QString();
            });
            return queued;
        }
        return failure(QStringLiteral("no tab \"%1\" is shown").arg(text));
    }

    if (name == QLatin1String("answer")) {
        // A button of the frontmost modal window (alert, question, sheet).
        const QString text = plainText(str(command, "button"));
        // The frontmost window that asks first, then any other shown that
        // has the button (two questions may be up at once).
        QList<QWidget *> askers;
        if (QWidget *modal = QApplication::activeModalWidget(); modal && str(command, "window").isEmpty())
            askers << modal;
        if (QWidget *named = locateWindow(str(command, "window")))
            askers << named;
        const QList<QWidget *> shownWindows = QApplication::topLevelWidgets();
        for (QWidget *candidate : shownWindows)
            if (candidate->isVisible() && candidate->windowModality() != Qt::NonModal && !askers.contains(candidate))
                askers << candidate;
        if (askers.isEmpty() && command.value(QLatin1String("probe")).toBool())
            return QJsonObject{{QLatin1String("ok"), true}, {QLatin1String("shown"), false}};
        if (askers.isEmpty())
            return failure(QStringLiteral("no window asks anything"));
        QList<QAbstractButton *> buttons;
        for (QWidget *asker : std::as_const(askers))
            buttons += asker->findChildren<QAbstractButton *>();
        QWidget *window = askers.first();
        // "probe": only whether such a button is shown now (a question that
        // comes after a long piece of work is waited for this way).
        const bool probe = command.value(QLatin1String("probe")).toBool();
        for (QAbstractButton *button : std::as_const(buttons)) {
            if (!button->isVisible() || plainText(button->text()).compare(text, Qt::CaseInsensitive) != 0)
                continue;
            if (probe)
                return QJsonObject{{QLatin1String("ok"), true}, {QLatin1String("shown"), true}};
            QPointer<QAbstractButton> chosen(button);
            // The window the question is over is active again once it is
            // answered, as a window manager makes it (offscreen, none is).
            QWidget *over = button->window()->parentWidget();
            QPointer<QWidget> under(over ? over->window() : nullptr);
            queueGesture(id, [chosen, under] {
                if (!chosen)
                    return QStringLiteral("the button went away");
                chosen->click();
                if (under)
                    QTimer::singleShot(0, under.data(), [under] {
                        if (under->isVisible() && !QApplication::activeWindow()) {
                            under->activateWindow();
                            QApplication::setActiveWindow(under);
                        }
                    });
                return QString();
            });
            return queued;
        }
        if (probe)
            return QJsonObject{{QLatin1String("ok"), true}, {QLatin1String("shown"), false}};
        return failure(QStringLiteral("\"%1\" has no button \"%2\"").arg(window->windowTitle(), text));
    }

    if (name == QLatin1String("state")) {
        // What a person sees, in a form two moments can be compared by.
        QJsonObject state;
        QJsonArray windows;
        const QList<QWidget *> all = QApplication::topLevelWidgets();
        for (QWidget *window : all) {
            if (!window->isVisible() || qobject_cast<QMenu *>(window))
                continue;
            QJsonObject entry{{QLatin1String("class"), QString::fromLatin1(window->metaObject()->className())},
                              {QLatin1String("title"), window->windowTitle()},
                              {QLatin1String("look"), QString::number(lookOf(window), 16)}};
            if (window->isActiveWindow())
                entry[QLatin1String("active")] = true;
            windows.append(entry);
        }
        state[QLatin1String("windows")] = windows;
        if (QWidget *focus = QApplication::focusWidget())
            state[QLatin1String("focus")] = describeWidget(focus);
        state[QLatin1String("clipboard")] = clipboardDigest();
        state[QLatin1String("clipboardText")] = clipboardText();
        state[QLatin1String("urls")] = m_openedUrls.size();
        return state;
    }

    if (name == QLatin1String("dismiss")) {
        // Closes every window but the program's main window, as a person
        // backs out: a question's Escape answer, a dialog's Cancel, a
        // window's close button.
        QStringList closed;
        const QList<QWidget *> all = QApplication::topLevelWidgets();
        for (QWidget *window : all) {
            if (!window->isVisible() || isMainWindow(window))
                continue;
            closed << window->windowTitle();
        }
        queueGesture(id, [] {
            // An open pop-up or context menu first, as Escape closes it.
            for (int round = 0; round < 8 && QApplication::activePopupWidget(); ++round) {
                QApplication::activePopupWidget()->close();
                QCoreApplication::processEvents();
            }
            for (int round = 0; round < 40; ++round) {
                QWidget *window = QApplication::activeModalWidget();
                if (!window) {
                    const QList<QWidget *> shown = QApplication::topLevelWidgets();
                    for (QWidget *candidate : shown) {
                        if (candidate->isVisible() && !isMainWindow(candidate)
                            && !qobject_cast<QMenu *>(candidate)) {
                            window = candidate;
                            break;
                        }
                    }
                }
                if (!window)
                    break;
                if (auto *box = qobject_cast<QMessageBox *>(window)) {
                    // "Don't Save" where a window asks about its changes.
                    QAbstractButton *choice = nullptr;
                    const QList<QAbstractButton *> buttons = box->buttons();
                    for (QAbstractButton *button : buttons) {
                        const QString text = plainText(button->text()).replace(QChar(0x2019), QLatin1Char('\''));
                        if (box->buttonRole(button) == QMessageBox::DestructiveRole
                            || text.compare(QLatin1String("Don't Save"), Qt::CaseInsensitive) == 0
                            || text.compare(QLatin1String("Discard"), Qt::CaseInsensitive) == 0)
                            choice = button;
                    }
                    if (!choice)
                        choice = box->escapeButton();
                    if (choice)
                        choice->click();
                    else
                        box->reject();
                } else if (auto *dialog = qobject_cast<QDialog *>(window)) {
                    dialog->reject();
                } else {
                    window->close();
                }
                QCoreApplication::processEvents();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
            return QString();
        });
        return {{QLatin1String("closing"), QJsonArray::fromStringList(closed)}};
    }

    if (name == QLatin1String("resize")) {
        QWidget *window = locateWindow(str(command, "window"));
        if (!window)
            return failure(QStringLiteral("no such window"));
        window->showNormal();
        window->resize(command.value(QLatin1String("width")).toInt(), command.value(QLatin1String("height")).toInt());
        if (command.contains(QLatin1String("x")))
            window->move(command.value(QLatin1String("x")).toInt(), command.value(QLatin1String("y")).toInt());
        return {{QLatin1String("size"), QJsonArray{window->width(), window->height()}}};
    }

    if (name == QLatin1String("close")) {
        // Closes a window as its title bar's close button does.
        QWidget *window = locateWindow(str(command, "window"));
        if (!window)
            return failure(QStringLiteral("no such window"));
        QPointer<QWidget> shown(window);
        queueGesture(id, [shown] {
            if (shown)
                shown->close();
            return QString();
        });
        return queued;
    }

    if (name == QLatin1String("file")) {
        // Answers the file dialog shown with a path.
        const QList<QWidget *> all = QApplication::topLevelWidgets();
        for (QWidget *window : all) {
            auto *dialog = qobject_cast<QFileDialog *>(window);
            if (!dialog || !dialog->isVisible())
                continue;
            QPointer<QFileDialog> shown(dialog);
            const QString path = str(command, "path");
            queueGesture(id, [shown, path] {
                if (!shown)
                    return QStringLiteral("the file dialog went away");
                // As a person would: the path typed into the name field, then Open.
                shown->setDirectory(QFileInfo(path).absolutePath());
                if (auto *name = shown->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                    name->setText(QFileInfo(path).fileName());
                else
                    shown->selectFile(path);
                static_cast<QDialog *>(shown.data())->accept();
                return QString();
            });
            return queued;
        }
        return failure(QStringLiteral("no file dialog is shown"));
    }

    if (name == QLatin1String("print")) {
        // Answers the print dialog shown: the pages go to a PDF file.
        const QList<QWidget *> all = QApplication::topLevelWidgets();
        for (QWidget *window : all) {
            auto *dialog = qobject_cast<QPrintDialog *>(window);
            if (!dialog || !dialog->isVisible())
                continue;
            QPointer<QPrintDialog> shown(dialog);
            const QString path = str(command, "path");
            queueGesture(id, [shown, path] {
                if (!shown || !shown->printer())
                    return QStringLiteral("the print dialog went away");
                shown->printer()->setOutputFormat(QPrinter::PdfFormat);
                shown->printer()->setOutputFileName(path);
                // Not accept(): it would set the printer from the dialog's
                // own fields again.
                shown->done(QDialog::Accepted);
                return QString();
            });
            return queued;
        }
        return failure(QStringLiteral("no print dialog is shown"));
    }

    if (name == QLatin1String("invoke")) {
        if (!widget)
            return failure(QStringLiteral("invoke needs a locator"));
        const QByteArray method = str(command, "method").toLatin1();
        queueGesture(id, [target, method] {
            if (!target)
                return QStringLiteral("the widget went away");
            if (!QMetaObject::invokeMethod(target, method.constData()))
                return QStringLiteral("%1 does not answer %2")
                    .arg(QString::fromLatin1(target->metaObject()->className()), QString::fromLatin1(method));
            return QString();
        });
        return queued;
    }

    return failure(QStringLiteral("unknown command \"%1\"").arg(name));
}

// A program loads this library only when its tests name a socket for it
// (platform::startTestDriver).
extern "C" Q_DECL_EXPORT bool pelmoraStartTestDriver(const char *socketPath)
{
    auto *driver = new ProgramDriver(QString::fromLocal8Bit(socketPath), qApp);
    return driver->isListening();
}
