#include "WCLKDetailsAccessors.h"

#include "WCLKPriorityRowView.h"
#include "WTKDetailsView.h"
#include "WTKDetailRowSupport.h"
#include "WTKRolloverLabelButton.h"
#include "WTKRolloverRows.h"

#include <QDesktopServices>
#include <QLabel>

namespace WCLKDetailsAccessors {

WCLKPriorityRowView *addPriorityRowView(WTKDetailsView *inspector, const QString &label, qreal leftWidth)
{
    auto *row = new WCLKPriorityRowView(QRect(0, 0, inspector->width(), 20), leftWidth);
    row->label()->setText(label);
    inspector->addRow(row);
    return row;
}

WTKRolloverLabelRowView *addRolloverURLRowView(WTKDetailsView *inspector, const QString &label, qreal leftWidth)
{
    auto *row = new WTKRolloverLabelRowView(QRect(0, 0, inspector->width(), 20), leftWidth);
    row->labelButton()->setTitle(label);
    inspector->addRow(row);
    WTKRolloverValueButton *value = row->valueButton();
    QObject::connect(value, &QAbstractButton::clicked, value, [value] {
        const QUrl url = openableLink(value->title());
        if (url.isValid())
            QDesktopServices::openUrl(url);
    });
    return row;
}

QUrl openableLink(const QString &text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid())
        return {};
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("mailto"))
        return url.path().isEmpty() ? QUrl() : url;
    if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty())
        return url;
    return {};
}

} // namespace WCLKDetailsAccessors
