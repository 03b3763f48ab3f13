#ifndef EXCHANGEPREVIEW_VALUES_H
#define EXCHANGEPREVIEW_VALUES_H

// How the preview of an exchange file compares a line's values with the
// stored ones: a text as SQLite would store it in a column of a given
// affinity, and whether it gives the stored value back. Internal to the
// preview (exchangepreview.h).

#include "sqlitehandle.h"
#include "tableschema.h"

#include <QString>
#include <QStringRef>

class QVariant;

namespace PreviewValues {

using Affinity = TableSchema::Affinity;

bool isNumberAffinity(Affinity a);
// A text as SQLite reads it into a column of number affinity.
bool toNumber(const QStringRef &text, double *value);
bool toNumber(const QString &text, double *value);
// One form per stored value, so that equal keys give equal texts.
QString canonical(const QString &text, Affinity affinity);
// A stored value as the preview shows it.
QString storedText(const QVariant &v);
// True when the new text, stored in the column, gives the old value back.
bool sameValue(const QVariant &old, const QString &text, Affinity affinity, bool blob);
// The same for column `col` of the statement's row, read from SQLite's own
// form where it can be. `number`: the text as a number where the column
// has number affinity and the text is one, else nullptr.
bool sameStored(const SqliteHandle::Statement &q, int col, const QStringRef &text,
                Affinity affinity, bool blob, const double *number);

} // namespace PreviewValues

#endif // EXCHANGEPREVIEW_VALUES_H
