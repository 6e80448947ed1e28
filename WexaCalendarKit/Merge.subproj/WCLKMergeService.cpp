#include "WCLKMergeService.h"

#include "WCLKMerge.h"

using WCLKMerge::Form;
using WCLKMerge::Kind;

WCLKMergeService::WCLKMergeService(QObject *parent)
    : QObject(parent)
{
}

QString WCLKMergeService::eventMergeFromTemplate(const QVariantMap &record, const QString &text,
                                                 const QString &prefix) const
{
    return WCLKMerge::mergeFromTemplate(Kind::Event, record, text, prefix, Form::Plain);
}

QString WCLKMergeService::todoMergeFromTemplate(const QVariantMap &record, const QString &text,
                                                const QString &prefix) const
{
    return WCLKMerge::mergeFromTemplate(Kind::Task, record, text, prefix, Form::Plain);
}

QString WCLKMergeService::eventMergeHtmlFromTemplate(const QVariantMap &record, const QString &text,
                                                     const QString &prefix) const
{
    return WCLKMerge::mergeFromTemplate(Kind::Event, record, text, prefix, Form::Html);
}

QString WCLKMergeService::todoMergeHtmlFromTemplate(const QVariantMap &record, const QString &text,
                                                    const QString &prefix) const
{
    return WCLKMerge::mergeFromTemplate(Kind::Task, record, text, prefix, Form::Html);
}
