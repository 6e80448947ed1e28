#pragma once

#include <QIcon>
#include <QList>
#include <QString>

// One row of the labels list: a label of a source of the communication store.
struct WABComCenterBox
{
    QString source; // record class name, "WCMKCoreEmail"
    QString label;
    QString nicerLabel;
    QIcon image; // the store's image of the label

    // The boxes of a source, in the store's label order.
    static QList<WABComCenterBox> boxesForSource(const QString &source);
    // The first three labels keep their places; the rest follow sorted by
    // display name (locale-aware, case-insensitive).
    static QList<WABComCenterBox> arrangeLabels(QList<WABComCenterBox> boxes);
};
