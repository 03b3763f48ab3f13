#ifndef RECORDEDITOR_H
#define RECORDEDITOR_H

// Small rules of the record editor (the field table of the main window),
// kept apart from the widgets.

#include <QString>

namespace RecordEditor {

// Value shown for a field of a new record: "0" for integers ('I'), "0.0" for
// doubles ('D'), empty for every other type letter.
QString defaultValue(char type);
// Whether the new-record value of this type is right-aligned (numbers are).
bool defaultValueRightAligned(char type);

// Reads a coordinate cell as a number of arcseconds; unreadable text is 0.
double cellNumber(const QString &text);

// Which row of a coordinate pair the user clicked.
enum class CoordinateRow
{
    None,
    Latitude,
    Longitude
};
// "Latitude" and "Longitude" (exact titles) select the row; anything else is None.
CoordinateRow coordinateRowOf(const QString &title);

} // namespace RecordEditor

#endif // RECORDEDITOR_H
