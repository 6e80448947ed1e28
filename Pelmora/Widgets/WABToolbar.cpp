#include "WABToolbar.h"

#include "WABToolbarCustomizeDialog.h"
#include "WABToolbarSets.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/PaletteColors.h"
#include "Pelmora/Controllers/WABStringTables.h"

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QResizeEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

WABToolbar::WABToolbar(const QString &identifier, QWidget *parent)
    : QWidget(parent)
    , m_identifier(identifier)
{
    setObjectName(identifier);
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(8, 4, 8, 4);
    m_layout->setSpacing(4);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    m_overflow = new QToolButton(this);
    m_overflow->setObjectName(QStringLiteral("toolbarOverflowButton"));
    m_overflow->setText(QStringLiteral("\u00BB"));
    m_overflow->setAutoRaise(true);
    m_overflow->setPopupMode(QToolButton::InstantPopup);
    m_overflow->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    m_overflow->setAccessibleName(QCoreApplication::translate("WABAccessibleNames", "More Toolbar Items"));
    m_overflow->setMenu(new QMenu(m_overflow));
    connect(m_overflow->menu(), &QMenu::aboutToShow, this, &WABToolbar::fillOverflowMenu);
    m_overflow->hide();
}

WABToolbar::~WABToolbar() = default;

QString WABToolbar::configurationKey() const
{
    return QStringLiteral("WABToolbar Configuration ") + m_identifier;
}

// Every control of the bar is on the Tab path (a click leaves the focus where
// it was, as a toolbar's buttons do) and is named by its label for assistive
// technology; a control made of buttons has each of them on the path.
static void toolbarReachByKeyboard(QWidget *control, const QString &label)
{
    if (control->accessibleName().isEmpty())
        control->setAccessibleName(label);
    if (control->focusPolicy() != Qt::NoFocus)
        return;
    const QList<QAbstractButton *> parts = control->findChildren<QAbstractButton *>();
    for (QAbstractButton *part : parts)
        if (part->focusPolicy() == Qt::NoFocus)
            part->setFocusPolicy(Qt::TabFocus);
    if (parts.isEmpty())
        control->setFocusPolicy(Qt::TabFocus);
}

void WABToolbar::setItem(const QString &identifier, QWidget *control, const QString &label)
{
    Item item;
    item.view = new QWidget(this);
    item.view->setObjectName(identifier);
    auto *column = new QVBoxLayout(item.view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    // Every control sits in a row of the same height, so the labels line up.
    auto *holder = new QWidget(item.view);
    holder->setFixedHeight(28);
    auto *centred = new QHBoxLayout(holder);
    centred->setContentsMargins(0, 0, 0, 0);
    control->setParent(holder);
    centred->addWidget(control, 0, Qt::AlignCenter);
    column->addWidget(holder, 0, Qt::AlignHCenter);
    item.label = new QLabel(label.isEmpty() ? WABToolbarSets::label(identifier) : label, item.view);
    item.label->setAlignment(Qt::AlignHCenter);
    QFont font = item.label->font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    item.label->setFont(font);
    item.label->setVisible(m_showsLabels);
    column->addWidget(item.label, 0, Qt::AlignHCenter);
    item.control = control;
    toolbarReachByKeyboard(control, item.label->text());
    item.view->hide();
    delete m_items.value(identifier).view.data();
    m_items.insert(identifier, item);
}

QWidget *WABToolbar::itemControl(const QString &identifier) const
{
    return m_items.value(identifier).control;
}

QWidget *WABToolbar::itemView(const QString &identifier) const
{
    return m_items.value(identifier).view;
}

void WABToolbar::setCurrentIdentifiers(const QStringList &identifiers)
{
    m_current = identifiers;
    platform::UserDefaults::standardUserDefaults().setObject(identifiers, configurationKey());
    layoutItems();
}

void WABToolbar::restoreConfiguration()
{
    const QStringList stored
        = platform::UserDefaults::standardUserDefaults().objectForKey(configurationKey()).toStringList();
    const QStringList cleaned = WABToolbarSets::sanitizedConfiguration(stored, m_allowed);
    m_current = cleaned.isEmpty() ? m_default : cleaned;
    layoutItems();
}

void WABToolbar::setShowsLabels(bool show)
{
    if (!m_allowsDisplayMode || show == m_showsLabels)
        return;
    m_showsLabels = show;
    for (const Item &item : std::as_const(m_items))
        if (item.label)
            item.label->setVisible(show);
    update();
}

void WABToolbar::setItemSuppressed(const QString &identifier, bool suppressed)
{
    if (suppressed == m_suppressed.contains(identifier))
        return;
    if (suppressed)
        m_suppressed.append(identifier);
    else
        m_suppressed.removeAll(identifier);
    layoutItems();
}

void WABToolbar::layoutItems()
{
    while (QLayoutItem *entry = m_layout->takeAt(0))
        delete entry;
    qDeleteAll(m_spacers);
    m_spacers.clear();
    for (const Item &item : std::as_const(m_items))
        if (item.view)
            item.view->hide();

    for (const QString &identifier : std::as_const(m_current)) {
        if (identifier == QLatin1String(WABToolbarSets::flexibleSpace)) {
            m_layout->addStretch(1);
        } else if (identifier == QLatin1String(WABToolbarSets::space)) {
            m_layout->addSpacing(12);
        } else if (identifier == QLatin1String(WABToolbarSets::separator)) {
            auto *line = new QWidget(this);
            line->setFixedWidth(1);
            line->setAutoFillBackground(true);
            QPalette palette = line->palette();
            palette.setColor(QPalette::Window, QColor(120, 120, 120));
            line->setPalette(palette);
            m_spacers.append(line);
            m_layout->addWidget(line);
        } else if (QWidget *view = itemView(identifier); view && !m_suppressed.contains(identifier)) {
            m_layout->addWidget(view, 0, Qt::AlignVCenter);
            view->show();
        }
    }
    // Without a flexible space the items stay on the left.
    if (!m_current.contains(QLatin1String(WABToolbarSets::flexibleSpace)))
        m_layout->addStretch(1);
    m_layout->addWidget(m_overflow, 0, Qt::AlignVCenter);
    fitItems();
}

void WABToolbar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (event->size().width() != event->oldSize().width())
        fitItems();
}

void WABToolbar::fitItems()
{
    // The spacers stay; the items shown are those the width leaves room for.
    QStringList identifiers;
    QList<int> widths;
    QList<bool> kept;
    int spacers = 0;
    for (const QString &identifier : std::as_const(m_current)) {
        if (identifier == QLatin1String(WABToolbarSets::space))
            spacers += 12 + m_layout->spacing();
        else if (identifier == QLatin1String(WABToolbarSets::separator))
            spacers += 1 + m_layout->spacing();
        else if (QWidget *view = itemView(identifier); view && !m_suppressed.contains(identifier)) {
            identifiers << identifier;
            widths << view->sizeHint().width();
            kept << (identifier == QLatin1String(WABToolbarSets::search));
        }
    }
    const QMargins margins = m_layout->contentsMargins();
    const int available = width() - margins.left() - margins.right() - spacers;
    const QList<bool> shown = WABToolbarSets::fittingItems(widths, kept, available, m_layout->spacing(),
                                                           m_overflow->sizeHint().width() + m_layout->spacing());
    QStringList hidden;
    for (qsizetype i = 0; i < identifiers.size(); ++i) {
        itemView(identifiers.at(i))->setVisible(shown.at(i));
        if (!shown.at(i))
            hidden << identifiers.at(i);
    }
    m_hidden = hidden;
    m_overflow->setVisible(!m_hidden.isEmpty());
}

void WABToolbar::fillOverflowMenu()
{
    QMenu *menu = m_overflow->menu();
    menu->clear();
    for (const QString &identifier : std::as_const(m_hidden)) {
        const Item item = m_items.value(identifier);
        QAction *action = menu->addAction(item.label ? item.label->text() : WABToolbarSets::label(identifier));
        auto *button = qobject_cast<QAbstractButton *>(item.control.data());
        auto *withMenu = qobject_cast<QToolButton *>(item.control.data());
        if (withMenu && withMenu->menu()) {
            // An item that pops a menu opens it under the overflow button.
            QMenu *itemMenu = withMenu->menu();
            connect(action, &QAction::triggered, itemMenu, [this, itemMenu] {
                itemMenu->popup(m_overflow->mapToGlobal(QPoint(0, m_overflow->height())));
            });
            action->setEnabled(withMenu->isEnabled());
        } else if (button) {
            connect(action, &QAction::triggered, button, &QAbstractButton::click);
            action->setEnabled(button->isEnabled());
        } else {
            // A field or a segmented control has no menu form.
            action->setEnabled(false);
        }
    }
}

void WABToolbar::runCustomizationPalette()
{
    Q_EMIT customizationWillStart();
    WABToolbarCustomizeDialog dialog(m_current, m_allowed, m_default, window());
    if (dialog.exec() == QDialog::Accepted) {
        const QStringList chosen = WABToolbarSets::sanitizedConfiguration(dialog.chosenIdentifiers(), m_allowed);
        setCurrentIdentifiers(chosen.isEmpty() ? m_default : chosen);
    }
    Q_EMIT customizationTerminated();
}

void WABToolbar::contextMenuEvent(QContextMenuEvent *event)
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("toolbarContextMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The dialog runs once the menu has closed, not inside its loop.
    menu->addAction(nv4("Customize Toolbar…"), this,
                    [this] { QTimer::singleShot(0, this, &WABToolbar::runCustomizationPalette); });
    menu->popup(event->globalPos());
    event->accept();
}

void WABToolbar::paintEvent(QPaintEvent *)
{
    // The metal top bar: light at the top, darker at the bottom, with a
    // dark line under it; in a dark palette the same bar in its window's
    // dark grey, so the labels (in the palette's text colour) read on it.
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    if (platform::isDarkPalette(palette())) {
        const QColor window = palette().color(QPalette::Window);
        gradient.setColorAt(0, window.lighter(125));
        gradient.setColorAt(1, window);
        painter.fillRect(rect(), gradient);
        painter.setPen(window.darker(160));
    } else {
        gradient.setColorAt(0, QColor(232, 232, 232));
        gradient.setColorAt(1, QColor(196, 196, 196));
        painter.fillRect(rect(), gradient);
        painter.setPen(QColor(128, 128, 128));
    }
    painter.drawLine(0, height() - 1, width(), height() - 1);
}
