#include "WABImportModel.h"

#include <QSet>

WABImportModel &WABImportModel::sharedInstance()
{
    static WABImportModel model;
    return model;
}

void WABImportModel::addImportData(const WABImportDataPtr &data)
{
    if (!data)
        return;
    m_pairs << data;
    for (auto &[person, pairs] : m_byNewPerson)
        if (person == data->newPerson()) {
            pairs << data;
            return;
        }
    m_byNewPerson.append({data->newPerson(), {data}});
}

void WABImportModel::clearModel()
{
    m_pairs.clear();
    m_byNewPerson.clear();
}

QList<WCKPersonPtr> WABImportModel::listOfUniqueNewPerson() const
{
    QList<WCKPersonPtr> out;
    for (const auto &entry : m_byNewPerson)
        out << entry.first;
    return out;
}

QList<WABImportDataPtr> WABImportModel::listOfDataWithNewPerson(const WCKPersonPtr &person) const
{
    for (const auto &[imported, pairs] : m_byNewPerson)
        if (imported == person)
            return pairs;
    return {};
}

WABImportDataPtr WABImportModel::dataWithNewPerson(const WCKPersonPtr &person, int index) const
{
    const QList<WABImportDataPtr> pairs = listOfDataWithNewPerson(person);
    return index >= 0 && index < pairs.size() ? pairs.at(index) : nullptr;
}

bool WABImportModel::importStatusForNewPerson(const WCKPersonPtr &person) const
{
    for (const WABImportDataPtr &data : listOfDataWithNewPerson(person))
        if (data->mergeStatus() != WABImportData::KeepOld)
            return true;
    return false;
}

WABImportModel::Outcome WABImportModel::outcome(const QList<WCKPersonPtr> &unmatched) const
{
    Outcome out;
    QSet<const WCKPerson *> added, removed;
    const auto add = [&](const WCKPersonPtr &person) {
        if (person && !added.contains(person.get())) {
            added.insert(person.get());
            out.add << person;
        }
    };
    for (const WCKPersonPtr &person : unmatched)
        add(person);
    for (const WABImportDataPtr &data : m_pairs) {
        switch (data->mergeStatus()) {
        case WABImportData::KeepNew:
            if (data->oldPerson() && !removed.contains(data->oldPerson().get())) {
                removed.insert(data->oldPerson().get());
                out.remove << data->oldPerson();
            }
            add(data->newPerson());
            break;
        case WABImportData::KeepBoth:
            add(data->newPerson());
            break;
        default:
            break;
        }
    }
    // A contact that goes is not updated as well.
    for (const WABImportDataPtr &data : m_pairs)
        if (data->mergeStatus() == WABImportData::Update && data->oldPerson()
            && !removed.contains(data->oldPerson().get()))
            out.update << data;
    return out;
}
