#include "AccessibleParts.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QVariantList>
#include <QWidget>

namespace platform {

namespace {

constexpr const char *kRole = "pelmoraAccessibleRole";
constexpr const char *kParts = "pelmoraAccessibleParts";

QVariantList partsOf(const QWidget *view)
{
    QVariantList parts;
    if (view)
        QMetaObject::invokeMethod(const_cast<QWidget *>(view), "accessibleParts", Qt::DirectConnection,
                                  Q_RETURN_ARG(QVariantList, parts));
    return parts;
}

class AccessiblePart : public QAccessibleInterface
{
public:
    AccessiblePart(QWidget *view, int index)
        : m_view(view)
        , m_index(index)
    {
    }

    bool isValid() const override { return m_view && m_index < partsOf(m_view).size(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_view.data()); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name)
            return {};
        const QVariantMap part = this->part();
        const QString time = part.value(QStringLiteral("time")).toString();
        const QString title = part.value(QStringLiteral("title")).toString();
        return time.isEmpty() ? title : title + QLatin1String(", ") + time;
    }
    void setText(QAccessible::Text, const QString &) override { }
    QRect rect() const override
    {
        const QVariantList r = part().value(QStringLiteral("rect")).toList();
        if (!m_view || r.size() != 4)
            return {};
        const QRect local(int(r[0].toDouble()), int(r[1].toDouble()), int(r[2].toDouble()), int(r[3].toDouble()));
        return QRect(m_view->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override
    {
        const QVariant role = part().value(QStringLiteral("role"));
        return role.isValid() ? QAccessible::Role(role.toInt()) : QAccessible::ListItem;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.selectable = true;
        state.selected = part().value(QStringLiteral("selected")).toBool();
        if (!m_view || !m_view->isVisible())
            state.invisible = true;
        return state;
    }

private:
    QVariantMap part() const { return partsOf(m_view).value(m_index).toMap(); }

    QPointer<QWidget> m_view;
    int m_index;
};

class AccessibleView : public QAccessibleWidget
{
public:
    AccessibleView(QWidget *view, QAccessible::Role role)
        : QAccessibleWidget(view, role)
    {
    }
    ~AccessibleView() override
    {
        for (const QAccessible::Id id : std::as_const(m_parts))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return QAccessibleWidget::childCount() + int(partsOf(widget()).size()); }
    QAccessibleInterface *child(int index) const override
    {
        const int widgets = QAccessibleWidget::childCount();
        if (index < widgets)
            return QAccessibleWidget::child(index);
        const int part = index - widgets;
        if (part < 0 || part >= partsOf(widget()).size())
            return nullptr;
        while (m_parts.size() <= part)
            m_parts << QAccessible::registerAccessibleInterface(new AccessiblePart(widget(), int(m_parts.size())));
        return QAccessible::accessibleInterface(m_parts.at(part));
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (qsizetype i = 0; i < m_parts.size(); ++i)
            if (QAccessible::accessibleInterface(m_parts.at(i)) == child)
                return QAccessibleWidget::childCount() + int(i);
        return QAccessibleWidget::indexOfChild(child);
    }

private:
    mutable QList<QAccessible::Id> m_parts;
};

QAccessibleInterface *accessibleFactory(const QString &, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    const QVariant role = widget->property(kRole);
    if (!role.isValid())
        return nullptr;
    const auto asRole = QAccessible::Role(role.toInt());
    if (widget->property(kParts).toBool())
        return new AccessibleView(widget, asRole);
    return new QAccessibleWidget(widget, asRole);
}

void installFactory()
{
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(accessibleFactory);
        installed = true;
    }
}

// A node made for the widget before (a name set earlier sends an event that
// makes one) is dropped, so the next question makes it anew.
void forgetNode(QWidget *widget)
{
    if (QAccessibleInterface *made = QAccessible::queryAccessibleInterface(widget);
        made && !dynamic_cast<AccessibleView *>(made) && made->role() != QAccessible::Role(widget->property(kRole).toInt()))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

} // namespace

void exposeAccessibleParts(QWidget *view, QAccessible::Role role)
{
    installFactory();
    view->setProperty(kParts, true);
    view->setProperty(kRole, int(role));
    forgetNode(view);
}

void setAccessibleRole(QWidget *widget, QAccessible::Role role)
{
    installFactory();
    widget->setProperty(kRole, int(role));
    forgetNode(widget);
}

} // namespace platform
