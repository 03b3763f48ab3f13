/*
 * Gives the field table its rules for default values, alignment, coordinate text and row titles,
 * as plain functions that keep no state.
 */
#include "recordeditor.h"

namespace RecordEditor {

QString defaultValue(char type)
{
    switch (type) {
    case 'I':
        return QStringLiteral("0");
    case 'D':
        return QStringLiteral("0.0");
    default:
        return QString();
    }
}

bool defaultValueRightAligned(char type)
{
    return type == 'I' || type == 'D';
}

double cellNumber(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? value : 0.0;
}

CoordinateRow coordinateRowOf(const QString &title)
{
    if (title == QLatin1String("Latitude"))
        return CoordinateRow::Latitude;
    if (title == QLatin1String("Longitude"))
        return CoordinateRow::Longitude;
    return CoordinateRow::None;
}

} // namespace RecordEditor
