#include "WPKIconbarPrefItem.h"

#include "WTKFontAdditions.h"

#include <QAction>
#include <QIcon>
#include <QPixmap>

WPKIconbarPrefItem::WPKIconbarPrefItem(const QString &identifier, QWidget *parent)
    : QToolButton(parent), m_identifier(identifier), m_toolbarItem(new QAction(this))
{
    m_toolbarItem->setObjectName(identifier);
    setFixedSize(itemWidth, itemHeight);
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(32, 32));
    QFont font = WTKFontAdditions::fontWithName(QStringLiteral("Helvetica"), 11).value_or(this->font());
    setFont(font);
}

WPKIconbarPrefItem::~WPKIconbarPrefItem() = default;

void WPKIconbarPrefItem::setImage(const QImage &image)
{
    const QIcon icon(QPixmap::fromImage(image));
    m_toolbarItem->setIcon(icon);
    setIcon(icon);
}

void WPKIconbarPrefItem::setTitle(const QString &title)
{
    m_toolbarItem->setText(title);
    m_toolbarItem->setToolTip(title);
    setText(title);
}

void WPKIconbarPrefItem::setCategoryName(const QString &name)
{
    if (!name.isNull())
        m_categoryString = name;
}

void WPKIconbarPrefItem::setIdentifier(const QString &identifier)
{
    if (!identifier.isNull()) {
        m_identifier = identifier;
        m_toolbarItem->setObjectName(identifier);
    }
}

void WPKIconbarPrefItem::setHelpURL(const QUrl &url)
{
    if (!url.isEmpty())
        m_helpURL = url;
}
