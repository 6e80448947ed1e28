#include "WABProjectForms.h"

#include "WABProjectPicture.h"
#include "WABProjectResourceTypes.h"
#include "WABProjectUniqueId.h"

#include <QDateTime>

namespace WABProjectForms {

namespace {

bool isText(const QVariant &value)
{
    return value.metaType() == QMetaType::fromType<QString>();
}

bool isNumber(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

bool isList(const QVariant &value)
{
    return value.metaType() == QMetaType::fromType<QVariantList>()
        || value.metaType() == QMetaType::fromType<QStringList>();
}

bool isMap(const QVariant &value)
{
    return value.metaType() == QMetaType::fromType<QVariantMap>();
}

// Checks the keys the form carries against their expected kinds.
QString checkKeys(const QVariantMap &form, const QStringList &texts, const QStringList &dates,
    const QStringList &numbers, const QString &what)
{
    for (const QString &key : texts) {
        if (form.contains(key) && !isText(form.value(key)))
            return QStringLiteral("%1: \"%2\" is not a text").arg(what, key);
    }
    for (const QString &key : dates) {
        if (form.contains(key) && form.value(key).metaType() != QMetaType::fromType<QDateTime>())
            return QStringLiteral("%1: \"%2\" is not a date").arg(what, key);
    }
    for (const QString &key : numbers) {
        if (form.contains(key) && !isNumber(form.value(key)))
            return QStringLiteral("%1: \"%2\" is not a number").arg(what, key);
    }
    return {};
}

QString checkUniqueId(const QVariantMap &form, const QString &what)
{
    const QVariant id = form.value(QStringLiteral("uniqueId"));
    if (!isText(id) || !WABProjectUniqueId::isCanonical(id.toString()))
        return QStringLiteral("%1: \"uniqueId\" is not a unique id").arg(what);
    return {};
}

QString checkPicture(const QVariantMap &form, const QString &what)
{
    if (!form.contains(QStringLiteral("image")))
        return {};
    const QVariant image = form.value(QStringLiteral("image"));
    if (image.metaType() != QMetaType::fromType<QByteArray>()
        || WABProjectPicture::decode(image.toByteArray()).isNull())
        return QStringLiteral("%1: \"image\" is not a picture within the limits").arg(what);
    return {};
}

QString checkIdList(const QVariantMap &form, const QString &key)
{
    if (!form.contains(key))
        return {};
    if (!isList(form.value(key)))
        return QStringLiteral("step: \"%1\" is not a list").arg(key);
    const QVariantList list = form.value(key).toList();
    if (list.size() > maximumResourcesPerKey)
        return QStringLiteral("step: \"%1\" holds too many records").arg(key);
    for (const QVariant &id : list) {
        if (!isText(id) || id.toString().isEmpty())
            return QStringLiteral("step: \"%1\" holds something other than an id").arg(key);
    }
    return {};
}

QString checkMapList(const QVariantMap &form, const QString &key)
{
    if (!form.contains(key))
        return {};
    if (!isList(form.value(key)))
        return QStringLiteral("\"%1\" is not a list").arg(key);
    const QVariantList list = form.value(key).toList();
    if (list.size() > maximumResourcesPerKey)
        return QStringLiteral("\"%1\" holds too many records").arg(key);
    for (const QVariant &entry : list) {
        if (!isMap(entry))
            return QStringLiteral("\"%1\" holds something other than a dictionary").arg(key);
    }
    return {};
}

} // namespace

QString problemWithStepForm(const QVariantMap &form)
{
    const QString what = QStringLiteral("step");
    QString problem = checkUniqueId(form, what);
    if (problem.isEmpty())
        problem = checkKeys(form,
            { QStringLiteral("summary"), QStringLiteral("textualDescription"), QStringLiteral("location") },
            { QStringLiteral("dtend"), QStringLiteral("completedDate") },
            { QStringLiteral("percent"), QStringLiteral("status"), QStringLiteral("isEntireProcessStep") },
            what);
    for (const char *key : { "events", "documents", "notes", "tasks", "files" }) {
        if (problem.isEmpty())
            problem = checkIdList(form, QString::fromLatin1(key));
    }
    if (problem.isEmpty())
        problem = checkMapList(form, QStringLiteral("communications"));
    if (problem.isEmpty())
        problem = checkMapList(form, QStringLiteral("contacts"));
    if (!problem.isEmpty())
        return problem;
    for (const QVariant &entry : form.value(QStringLiteral("communications")).toList()) {
        const QVariantMap communication = entry.toMap();
        const int type = communication.value(QStringLiteral("type")).toInt();
        if (!isText(communication.value(QStringLiteral("uniqueId")))
            || !isNumber(communication.value(QStringLiteral("type")))
            || WABStepRelationshipKeyForProjectResourceType(type) != QLatin1String("communications"))
            return QStringLiteral("step: a communication is not an id with a communication type");
    }
    for (const QVariant &entry : form.value(QStringLiteral("contacts")).toList()) {
        const QVariantMap contact = entry.toMap();
        if (!isText(contact.value(QStringLiteral("uniqueId")))
            || contact.value(QStringLiteral("uniqueId")).toString().isEmpty()
            || (contact.contains(QStringLiteral("role")) && !isText(contact.value(QStringLiteral("role")))))
            return QStringLiteral("step: a contact is not an id with a role name");
    }
    if (form.contains(QStringLiteral("roles"))) {
        if (!isMap(form.value(QStringLiteral("roles"))))
            return QStringLiteral("step: \"roles\" is not a dictionary");
        const QVariantMap roles = form.value(QStringLiteral("roles")).toMap();
        for (auto it = roles.cbegin(); it != roles.cend(); ++it) {
            if (!isMap(it.value()))
                return QStringLiteral("step: a role is not a dictionary");
            const QVariantMap role = it.value().toMap();
            if (QString rolePart = checkUniqueId(role, QStringLiteral("role")); !rolePart.isEmpty())
                return rolePart;
            if (QString rolePart
                = checkKeys(role, { QStringLiteral("summary"), QStringLiteral("textualDescription") }, {}, {},
                    QStringLiteral("role"));
                !rolePart.isEmpty())
                return rolePart;
        }
    }
    return {};
}

QString problemWithProcessForm(const QVariantMap &form)
{
    const QString what = QStringLiteral("process");
    QString problem = checkUniqueId(form, what);
    if (problem.isEmpty())
        problem = checkKeys(form,
            { QStringLiteral("name"), QStringLiteral("domain"), QStringLiteral("textualDescription") }, {},
            { QStringLiteral("isDefaultProcess") }, what);
    if (problem.isEmpty())
        problem = checkPicture(form, what);
    if (!problem.isEmpty())
        return problem;
    if (!isMap(form.value(QStringLiteral("entireProcessStep"))))
        return QStringLiteral("process: no whole-process step");
    if (QString step = problemWithStepForm(form.value(QStringLiteral("entireProcessStep")).toMap());
        !step.isEmpty())
        return step;
    if (QString list = checkMapList(form, QStringLiteral("steps")); !list.isEmpty())
        return QStringLiteral("process: ") + list;
    const QVariantList steps = form.value(QStringLiteral("steps")).toList();
    if (steps.size() > maximumSteps)
        return QStringLiteral("process: too many steps");
    for (const QVariant &step : steps) {
        if (QString stepProblem = problemWithStepForm(step.toMap()); !stepProblem.isEmpty())
            return stepProblem;
    }
    return {};
}

QString problemWithProjectForm(const QVariantMap &form)
{
    const QString what = QStringLiteral("project");
    QString problem = checkUniqueId(form, what);
    if (problem.isEmpty())
        problem = checkKeys(form,
            { QStringLiteral("summary"), QStringLiteral("objective"), QStringLiteral("note"),
                QStringLiteral("location"), QStringLiteral("url") },
            { QStringLiteral("completedDate"), QStringLiteral("dtend"), QStringLiteral("dtstamp"),
                QStringLiteral("dtstart") },
            { QStringLiteral("automaticPercentComplete"), QStringLiteral("percentComplete"),
                QStringLiteral("priority"), QStringLiteral("status") },
            what);
    if (problem.isEmpty())
        problem = checkPicture(form, what);
    if (problem.isEmpty() && form.contains(QStringLiteral("process"))) {
        problem = isMap(form.value(QStringLiteral("process")))
            ? problemWithProcessForm(form.value(QStringLiteral("process")).toMap())
            : QStringLiteral("project: \"process\" is not a dictionary");
    }
    if (problem.isEmpty())
        problem = checkMapList(form, QStringLiteral("customFields"));
    if (!problem.isEmpty())
        return problem;
    for (const QVariant &entry : form.value(QStringLiteral("customFields")).toList()) {
        const QVariantMap field = entry.toMap();
        if (QString fieldProblem = checkUniqueId(field, QStringLiteral("custom field"));
            !fieldProblem.isEmpty())
            return fieldProblem;
        if (QString fieldProblem = checkKeys(field, { QStringLiteral("label"), QStringLiteral("value") }, {},
                {}, QStringLiteral("custom field"));
            !fieldProblem.isEmpty())
            return fieldProblem;
    }
    return {};
}

QVariantMap entireProcessStep(const QVariantMap &projectForm)
{
    return projectForm.value(QStringLiteral("process"))
        .toMap()
        .value(QStringLiteral("entireProcessStep"))
        .toMap();
}

QVariantList steps(const QVariantMap &projectForm)
{
    return orderedSteps(projectForm.value(QStringLiteral("process")).toMap());
}

QVariantList orderedSteps(const QVariantMap &processForm)
{
    return processForm.value(QStringLiteral("steps")).toList();
}

QVariantMap firstStep(const QVariantMap &processForm)
{
    const QVariantList list = orderedSteps(processForm);
    return list.isEmpty() ? QVariantMap() : list.first().toMap();
}

QVariantMap lastStep(const QVariantMap &processForm)
{
    const QVariantList list = orderedSteps(processForm);
    return list.isEmpty() ? QVariantMap() : list.last().toMap();
}

QString stepSummary(const QVariantMap &stepForm)
{
    const QString summary = stepForm.value(QStringLiteral("summary")).toString();
    if (!stepForm.contains(QStringLiteral("percent")))
        return summary;
    return summary + QStringLiteral(" (%1 %)").arg(stepForm.value(QStringLiteral("percent")).toInt());
}

} // namespace WABProjectForms
