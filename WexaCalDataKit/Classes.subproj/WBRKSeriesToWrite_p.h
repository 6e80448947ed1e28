#pragma once

#include <QList>
#include <QSet>

// The records a calendar file holds for those asked, in that order: each
// series once (an occurrence brings its series, a generated occurrence
// nothing of its own), a moved occurrence whose series is gone on its own,
// then each series' moved occurrences after all the series, so that a reader
// meets every series before the occurrences it moves. Events and tasks differ
// only in how an occurrence names its series and a series its moved
// occurrences.
template <class Element, class SeriesOf, class MovedOf>
QList<Element *> seriesToWrite(const QList<Element *> &elements, SeriesOf seriesOf, MovedOf movedOf)
{
    QList<Element *> written;
    QSet<const Element *> seen;
    const auto add = [&](Element *element) {
        if (element && !element->isDeleted() && !seen.contains(element)) {
            seen.insert(element);
            written.append(element);
        }
    };
    for (Element *element : elements) {
        if (!element)
            continue;
        if (!element->isRecurrence())
            add(element);
        else if (Element *series = seriesOf(element))
            add(series);
        else if (element->isIcsDetached())
            add(element);
    }
    const qsizetype series = written.size();
    for (qsizetype i = 0; i < series; ++i) {
        for (Element *moved : movedOf(written.at(i)))
            add(moved);
    }
    return written;
}
