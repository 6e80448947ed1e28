#include "AccessibleNames.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QToolButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocumentFragment>
#include <QTextEdit>

namespace platform {

namespace {

// A tool tip as plain words: rich text read as text, its first line.
QString plainToolTip(const QWidget *widget)
{
    const QString tip = widget->toolTip();
    if (tip.isEmpty())
        return {};
    const QString plain = Qt::mightBeRichText(tip) ? QTextDocumentFragment::fromHtml(tip).toPlainText() : tip;
    return plain.section(QLatin1Char('\n'), 0, 0).trimmed();
}

class AccessibleNamer : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::Polish || type == QEvent::ToolTipChange || type == QEvent::Show) && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            // A name given by this rule follows the tool tip; one the code gave stays.
            const bool ours = widget->property(kNamed).toBool();
            if (widget->accessibleName().isEmpty() || ours) {
                const QString name = fallbackAccessibleName(widget, ours);
                if (!name.isEmpty() && name != widget->accessibleName()) {
                    widget->setAccessibleName(name);
                    widget->setProperty(kNamed, true);
                }
            }
        }
        return false;
    }

public:
    static QString fallbackAccessibleName(const QWidget *widget, bool ignoreOwn)
    {
        if (!ignoreOwn && !widget->accessibleName().isEmpty())
            return {};
        if (const auto *button = qobject_cast<const QAbstractButton *>(widget)) {
            if (!button->text().remove(QLatin1Char('&')).trimmed().isEmpty())
                return {};
            if (const QString tip = plainToolTip(widget); !tip.isEmpty())
                return tip;
            // The icons of a field (its clear button, its menu) are their actions.
            if (const auto *tool = qobject_cast<const QToolButton *>(widget); tool && tool->defaultAction()) {
                const QAction *action = tool->defaultAction();
                if (action->objectName() == QLatin1String("_q_qlineeditclearaction"))
                    return QCoreApplication::translate("AccessibleNames", "Clear");
                const QString text = action->text().remove(QLatin1Char('&')).trimmed();
                return text.isEmpty() ? action->toolTip() : text;
            }
            if (const QMenu *menu = button->findChild<QMenu *>(QString(), Qt::FindDirectChildrenOnly))
                return menu->title().remove(QLatin1Char('&'));
            return {};
        }
        QString placeholder;
        if (const auto *line = qobject_cast<const QLineEdit *>(widget))
            placeholder = line->placeholderText();
        else if (const auto *text = qobject_cast<const QTextEdit *>(widget))
            placeholder = text->placeholderText();
        else if (const auto *plain = qobject_cast<const QPlainTextEdit *>(widget))
            placeholder = plain->placeholderText();
        else if (const auto *combo = qobject_cast<const QComboBox *>(widget); combo && combo->lineEdit())
            placeholder = combo->lineEdit()->placeholderText();
        else if (!qobject_cast<const QAbstractSpinBox *>(widget) && !qobject_cast<const QComboBox *>(widget))
            return {};
        return placeholder.isEmpty() ? plainToolTip(widget) : placeholder;
    }

    static constexpr const char *kNamed = "pelmoraFallbackAccessibleName";
};

} // namespace

void nameControlsForAssistiveTechnology()
{
    static AccessibleNamer *namer = nullptr;
    if (namer || !qApp)
        return;
    namer = new AccessibleNamer;
    namer->setParent(qApp);
    qApp->installEventFilter(namer);
}

QString fallbackAccessibleName(const QWidget *widget)
{
    return widget ? AccessibleNamer::fallbackAccessibleName(widget, false) : QString();
}

} // namespace platform
