#include "WABContactTableModel.h"

#include "platform/ui/PaletteColors.h"

#include <QGuiApplication>

#include "WTKListSupport.h"

#include "WCKLocalizedPropertyOrLabel.h"

#include "WABCategory.h"
#include "WABCategoryController.h"
#include "WCKAddressBook.h"
#include "WCKGlobals.h"
#include "WFKColorAdditions.h"
#include "WFKRelativeDateFormatter.h"

#include "platform/foundation/ClassRegistry.h"

#include <QDateTime>
#include <QLocale>

namespace {

constexpr qint16 contactType = 1;

QString formatPhone(const QString &number)
{
    QObject *formats = platform::ClassRegistry::sharedInstance(QStringLiteral("WABPhoneFormatModel"));
    QString answer = number;
    if (formats)
        QMetaObject::invokeMethod(formats, "autoFormatPhoneNumber", Qt::DirectConnection, Q_RETURN_ARG(QString, answer),
                                  Q_ARG(QString, number));
    return answer.isEmpty() ? number : answer;
}

QString displayText(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDateTime)
        return QLocale().toString(value.toDateTime(), QLocale::ShortFormat);
    if (value.typeId() == QMetaType::QDate)
        return QLocale().toString(value.toDate(), QLocale::LongFormat);
    return value.toString();
}

// The text of a cell of that column: the modification date as its day,
// relative when it is near (today, yesterday); the other date as a long date
// without time; any other value as displayText gives it.
QString columnText(const QString &identifier, const QVariant &value)
{
    if (identifier == platform::kABModificationDateProperty && value.typeId() == QMetaType::QDateTime)
        return WFKRelativeDateFormatter::noTimeAndRelativeShortDateFormatter()->stringFromDate(value.toDateTime());
    if (identifier == platform::kABOtherDatesProperty && value.typeId() == QMetaType::QDateTime)
        return WFKDateFormatter::noTimeAndLongDateFormatter()->stringFromDate(value.toDateTime());
    return displayText(value);
}

// The right-aligned second part of a cell: the modification date's time.
QString secondPartText(const QString &identifier, const QVariant &value)
{
    if (identifier == platform::kABModificationDateProperty && value.typeId() == QMetaType::QDateTime)
        return WFKDateFormatter::shortTimeAndNoDateFormatter()->stringFromDate(value.toDateTime());
    return {};
}

} // namespace

WABContactTableModel::WABContactTableModel(const QList<WCKPersonPtr> *people, QObject *parent)
    : QAbstractTableModel(parent)
    , m_people(people)
{
}

void WABContactTableModel::setColumns(const QList<WABContactColumns::Column> &columns)
{
    beginResetModel();
    m_columns = columns;
    endResetModel();
}

int WABContactTableModel::columnForIdentifier(const QString &identifier) const
{
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].identifier == identifier)
            return int(i);
    return -1;
}

QString WABContactTableModel::identifierOfColumn(int column) const
{
    return column >= 0 && column < m_columns.size() ? m_columns[column].identifier : QString();
}

void WABContactTableModel::addColumn(const WABContactColumns::Column &column)
{
    if (columnForIdentifier(column.identifier) >= 0)
        return;
    beginInsertColumns({}, int(m_columns.size()), int(m_columns.size()));
    m_columns << column;
    endInsertColumns();
}

void WABContactTableModel::removeColumn(const QString &identifier)
{
    const int column = columnForIdentifier(identifier);
    if (column < 0)
        return;
    beginRemoveColumns({}, column, column);
    m_columns.removeAt(column);
    endRemoveColumns();
}

void WABContactTableModel::setCategoryColoring(bool text, bool background, double brightness, bool icon)
{
    m_colorIcon = icon;
    m_colorText = text;
    m_colorBackground = background;
    m_brightness = brightness;
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

WCKPersonPtr WABContactTableModel::personAtRow(int row) const
{
    return row >= 0 && row < m_people->size() ? m_people->at(row) : WCKPersonPtr();
}

void WABContactTableModel::reload()
{
    beginResetModel();
    endResetModel();
}

int WABContactTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_people->size());
}

int WABContactTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QColor WABContactTableModel::categoryColor(const WCKPerson &person)
{
    const QString id = person.primaryCategoryId();
    if (id.isEmpty() || id == QLatin1String("0"))
        return {};
    WABCategoryController *store = WABCategoryController::sharedInstance();
    WABCategory *category = store ? store->categoryForUniqueId(id, contactType) : nullptr;
    if (!category || category->uniqueId() == QLatin1String("0"))
        return {};
    return category->color();
}

QString WABContactTableModel::categoryName(const QString &categoryId)
{
    WABCategoryController *store = WABCategoryController::sharedInstance();
    WABCategory *category = store ? store->categoryForUniqueId(categoryId, contactType) : nullptr;
    return category ? category->name() : QString();
}

QVariant WABContactTableModel::data(const QModelIndex &index, int role) const
{
    const WCKPersonPtr person = personAtRow(index.row());
    if (!person || index.column() >= m_columns.size())
        return {};
    const QString &identifier = m_columns[index.column()].identifier;
    switch (role) {
    case Qt::DisplayRole:
        if (identifier == kWCKRatingProperty)
            return {};
        if (identifier == QLatin1String("EnterpriseGroupRole")) {
            const QString label = m_roleReader ? m_roleReader(*person) : QString();
            return label.isEmpty() ? QString() : WCKLocalizedPropertyOrLabel(label);
        }
        return columnText(identifier, WABContactColumns::cellValue(*person, identifier, &categoryName, &formatPhone));
    case SecondPartRole:
        if (identifier != platform::kABModificationDateProperty)
            return {};
        return secondPartText(identifier, WABContactColumns::cellValue(*person, identifier));
    case Qt::ToolTipRole:
        return identifier == QLatin1String("displayName") ? QVariant(person->displayName()) : QVariant();
    case Qt::DecorationRole:
        // The Category column shows the primary category's picture before
        // its name ("No Category" has one of its own).
        if (identifier == QLatin1String("Category")) {
            WABCategoryController *store = WABCategoryController::sharedInstance();
            WABCategory *category = store ? store->categoryForUniqueId(person->primaryCategoryId(), contactType) : nullptr;
            return category ? QVariant(category->image()) : QVariant();
        }
        return {};
    case PersonKindRole: {
        WCKAddressBook *store = WCKAddressBook::sharedAddressBook();
        const WCKPersonPtr me = store ? store->me() : nullptr;
        if (me && me->uniqueId() == person->uniqueId())
            return 2;
        return person->isCompany() ? 1 : 0;
    }
    case RatingRole:
        return person->rating().toInt();
    case HasNoteRole:
        return person->hasNote();
    case CategoryColorRole:
        // The colour mark on the Type icon.
        return m_colorIcon ? categoryColor(*person) : QColor();
    case Qt::ForegroundRole:
        if (m_colorText && WABContactColumns::columnTakesCategoryTextColor(identifier)) {
            QColor color = categoryColor(*person);
            if (!color.isValid())
                return {};
            // Light colours (yellow among them) are darkened to stay readable on white.
            if (WFKColorAdditions::whiteComponent(color) > 0.6)
                color = WFKColorAdditions::shadowWithLevel(color, 0.4);
            return color;
        }
        return platform::textFor(QColor(Qt::black), QGuiApplication::palette());
    case Qt::BackgroundRole:
        if (m_colorBackground) {
            const QColor color = categoryColor(*person);
            if (!color.isValid())
                return {};
            const double level = std::clamp(m_brightness, 0.0, 1.0);
            return QColor::fromRgbF(color.redF() + (1 - color.redF()) * level,
                                    color.greenF() + (1 - color.greenF()) * level,
                                    color.blueF() + (1 - color.blueF()) * level);
        }
        return {};
    default:
        return {};
    }
}

bool WABContactTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || identifierOfColumn(index.column()) != kWCKRatingProperty || !m_ratingEditor)
        return false;
    bool ok = false;
    const int rating = value.toInt(&ok);
    if (!ok)
        return false;
    m_ratingEditor(index.row(), std::clamp(rating, 0, 5));
    return true;
}

QVariant WABContactTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return {};
    if (role == IdentifierRole)
        return m_columns[section].identifier;
    if (role == Qt::DisplayRole) {
        // The icon columns show no title text.
        if (m_columns[section].width > 0 && m_columns[section].width < 30)
            return {};
        return m_columns[section].title;
    }
    if (role == Qt::ToolTipRole)
        return m_columns[section].title;
    return {};
}

Qt::ItemFlags WABContactTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // A drag that starts on the stars rates the contact: it drags nothing.
    if (identifierOfColumn(index.column()) == kWCKRatingProperty)
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

QStringList WABContactTableModel::mimeTypes() const
{
    return {QStringLiteral("text/vcard"), QStringLiteral("text/x-vcard"), QStringLiteral("text/uri-list")};
}

QMimeData *WABContactTableModel::mimeData(const QModelIndexList &indexes) const
{
    if (!m_dragWriter)
        return nullptr;
    const QList<int> rows = WTKSortedDistinctRows(indexes);
    return rows.isEmpty() ? nullptr : m_dragWriter(rows);
}

bool WABContactTableModel::canDropMimeData(const QMimeData *data, Qt::DropAction, int, int, const QModelIndex &) const
{
    return m_dropHandler && m_dropHandler(data, false);
}

bool WABContactTableModel::dropMimeData(const QMimeData *data, Qt::DropAction, int, int, const QModelIndex &)
{
    return m_dropHandler && m_dropHandler(data, true);
}
