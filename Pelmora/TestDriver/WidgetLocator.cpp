#include "WidgetLocator.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTextEdit>
#include <QWidget>

#include <limits>

namespace programdriver {

QString plainText(QString text)
{
    text.remove(QLatin1Char('&'));
    text = text.trimmed();
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text.trimmed();
}

QStringList shownTexts(const QWidget *widget)
{
    QStringList texts;
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        texts << button->text();
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        texts << label->text();
    if (const auto *line = qobject_cast<const QLineEdit *>(widget))
        texts << line->text() << line->placeholderText();
    if (const auto *box = qobject_cast<const QGroupBox *>(widget))
        texts << box->title();
    if (const auto *combo = qobject_cast<const QComboBox *>(widget))
        texts << combo->currentText();
    if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(widget))
        texts << spin->text();
    if (const auto *text = qobject_cast<const QTextEdit *>(widget))
        texts << text->toPlainText() << text->placeholderText();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(widget))
        texts << plain->toPlainText() << plain->placeholderText();
    if (widget->isWindow())
        texts << widget->windowTitle();
    texts << widget->accessibleName() << widget->toolTip();
    QStringList result;
    for (const QString &text : std::as_const(texts)) {
        const QString plain = plainText(text);
        if (!plain.isEmpty())
            result << plain;
    }
    return result;
}

namespace {

bool isShown(const QWidget *widget)
{
    return widget->isVisible() && !widget->visibleRegion().isEmpty();
}

bool windowMatches(const QWidget *window, const QString &wanted)
{
    if (wanted.isEmpty())
        return true;
    return window->windowTitle().contains(wanted, Qt::CaseInsensitive) || window->inherits(wanted.toLatin1().constData())
        || window->objectName() == wanted;
}

// Windows to search, frontmost first.
QList<QWidget *> searchedWindows(const QString &wanted)
{
    QList<QWidget *> windows;
    if (wanted.isEmpty()) {
        if (QWidget *modal = QApplication::activeModalWidget())
            return {modal};
        if (QWidget *active = QApplication::activeWindow())
            windows << active;
    }
    const QList<QWidget *> all = QApplication::topLevelWidgets();
    for (QWidget *window : all) {
        if (window->isVisible() && windowMatches(window, wanted) && !windows.contains(window))
            windows << window;
    }
    return windows;
}

void collect(QWidget *root, QList<QWidget *> *into)
{
    into->append(root);
    const QObjectList children = root->children();
    for (QObject *child : children) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (widget && !widget->isWindow() && widget->isVisible())
            collect(widget, into);
    }
}

bool isField(const QWidget *widget)
{
    return widget->focusPolicy() != Qt::NoFocus && !qobject_cast<const QLabel *>(widget)
        && !qobject_cast<const QGroupBox *>(widget);
}

// The field a label names: its buddy, else the nearest field right of it on
// its line, else the nearest below it.
QWidget *fieldOfLabel(QWidget *label, const QList<QWidget *> &candidates)
{
    if (auto *asLabel = qobject_cast<QLabel *>(label); asLabel && asLabel->buddy())
        return asLabel->buddy();
    QWidget *window = label->window();
    const QRect at(label->mapTo(window, QPoint()), label->size());
    QWidget *best = nullptr;
    qint64 bestDistance = std::numeric_limits<qint64>::max();
    for (QWidget *candidate : candidates) {
        if (candidate == label || candidate->window() != window || !isField(candidate))
            continue;
        const QRect r(candidate->mapTo(window, QPoint()), candidate->size());
        qint64 distance;
        const bool sameLine = r.top() < at.bottom() && r.bottom() > at.top();
        if (sameLine && r.left() >= at.left() + at.width() / 2)
            distance = r.left() - at.right();
        else if (r.top() >= at.bottom() - 2 && r.left() < at.right() && r.right() > at.left())
            distance = 100000 + (r.top() - at.bottom());
        else
            continue;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = candidate;
        }
    }
    return best;
}

} // namespace

QWidget *locateWindow(const QString &window)
{
    const QList<QWidget *> windows = searchedWindows(window);
    return windows.isEmpty() ? nullptr : windows.first();
}

QWidget *locateWidget(const QJsonObject &locator, QString *error)
{
    const QString window = locator.value(QLatin1String("window")).toString();
    const QString className = locator.value(QLatin1String("class")).toString();
    const QString name = locator.value(QLatin1String("name")).toString();
    const QString text = plainText(locator.value(QLatin1String("text")).toString());
    const QString label = plainText(locator.value(QLatin1String("label")).toString());
    const int index = locator.value(QLatin1String("index")).toInt(0);

    QList<QWidget *> candidates;
    for (QWidget *top : searchedWindows(window))
        collect(top, &candidates);

    QList<QWidget *> matches;
    if (!label.isEmpty()) {
        for (QWidget *candidate : std::as_const(candidates)) {
            if (!qobject_cast<QLabel *>(candidate) || !isShown(candidate))
                continue;
            if (plainText(qobject_cast<QLabel *>(candidate)->text()).compare(label, Qt::CaseInsensitive) != 0)
                continue;
            QWidget *field = fieldOfLabel(candidate, candidates);
            if (field && (className.isEmpty() || field->inherits(className.toLatin1().constData())))
                matches << field;
        }
    } else {
        for (QWidget *candidate : std::as_const(candidates)) {
            if (!className.isEmpty() && !candidate->inherits(className.toLatin1().constData()))
                continue;
            if (!name.isEmpty() && candidate->objectName() != name)
                continue;
            if (!text.isEmpty() && !shownTexts(candidate).contains(text, Qt::CaseInsensitive))
                continue;
            matches << candidate;
        }
    }
    if (index < 0 || index >= matches.size()) {
        if (error)
            *error = QStringLiteral("no widget matches %1 (%2 found)")
                         .arg(QString::fromUtf8(QJsonDocument(locator).toJson(QJsonDocument::Compact)))
                         .arg(matches.size());
        return nullptr;
    }
    return matches.at(index);
}

QJsonObject describeWidget(const QWidget *widget)
{
    QJsonObject result;
    result[QLatin1String("class")] = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty())
        result[QLatin1String("name")] = widget->objectName();
    const QStringList texts = shownTexts(widget);
    if (!texts.isEmpty())
        result[QLatin1String("texts")] = QJsonArray::fromStringList(texts);
    // A tab bar's tabs, in order (kept apart from the texts a locator matches).
    if (const auto *bar = qobject_cast<const QTabBar *>(widget)) {
        QJsonArray tabs;
        for (int i = 0; i < bar->count(); ++i)
            tabs.append(plainText(bar->tabText(i)));
        result[QLatin1String("tabs")] = tabs;
    }
    const QWidget *window = widget->window();
    const QPoint at = widget->mapTo(window, QPoint());
    result[QLatin1String("rect")] = QJsonArray{at.x(), at.y(), widget->width(), widget->height()};
    if (!widget->isEnabled())
        result[QLatin1String("disabled")] = true;
    if (widget->hasFocus())
        result[QLatin1String("focus")] = true;
    return result;
}

} // namespace programdriver
