#include "exchangepreview_values.h"

#include "exchangeline.h"

#include <QVariant>

#include <cmath>

namespace {

// A plain decimal of at most 15 digits ("-12", "177158.16"): its value is
// the digits' integer divided by a power of ten, both exact in a double, so
// the one division rounds it as any correct reading does. Anything else
// (signs of zero, exponents, spaces, leading zeros) is left to the full
// reading.
bool plainDecimal(const QStringRef &text, double *value)
{
    const QChar *c = text.unicode();
    const int n = text.size();
    int i = 0;
    const bool negative = n > 0 && c[0] == QLatin1Char('-');
    if (negative)
        ++i;
    const int first = i;
    qint64 digits = 0;
    int count = 0;
    int decimals = -1;
    for (; i < n; ++i) {
        const ushort u = c[i].unicode();
        if (u >= '0' && u <= '9') {
            if (++count > 15)
                return false;
            digits = digits * 10 + (u - '0');
            if (decimals >= 0)
                ++decimals;
        } else if (u == '.' && decimals < 0 && i > first) {
            decimals = 0;
        } else {
            return false;
        }
    }
    if (count == 0 || decimals == 0 || (negative && digits == 0) ||
        (c[first] == QLatin1Char('0') && i > first + 1 && c[first + 1] != QLatin1Char('.')))
        return false;
    static const double powers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                    1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const double d = decimals > 0 ? double(digits) / powers[decimals] : double(digits);
    *value = negative ? -d : d;
    return true;
}

} // namespace

namespace PreviewValues {

bool isNumberAffinity(Affinity a)
{
    return a == Affinity::Integer || a == Affinity::Real || a == Affinity::Numeric;
}

// A text as SQLite reads it into a column of number affinity.
bool toNumber(const QStringRef &text, double *value)
{
    double plain = 0;
    if (plainDecimal(text, &plain)) {
        if (value)
            *value = plain;
        return true;
    }
    bool ok = false;
    const double d = text.trimmed().toDouble(&ok);
    if (ok && value)
        *value = d;
    return ok && std::isfinite(d);
}

bool toNumber(const QString &text, double *value)
{
    return toNumber(QStringRef(&text), value);
}

// One form per stored value, so that equal keys give equal texts.
QString canonical(const QString &text, Affinity affinity)
{
    double d = 0;
    if (isNumberAffinity(affinity) && toNumber(text, &d))
        return QString::number(d, 'g', 17);
    return text;
}

QString storedText(const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("NULL");
    if (v.type() == QVariant::ByteArray)
        return QString::fromLatin1(v.toByteArray().toHex().toUpper());
    return v.toString();
}

// True when the new text, stored in the column, gives the old value back.
bool sameValue(const QVariant &old, const QString &text, Affinity affinity, bool blob)
{
    if (old.isNull())
        return false; // a replace line never stores NULL
    if (blob)
        return old.toByteArray() == Exchange::decodeHex(text);
    double d = 0;
    if (isNumberAffinity(affinity) && toNumber(text, &d)) {
        bool ok = false;
        const double o = old.toDouble(&ok);
        const QVariant::Type type = old.type();
        if (type == QVariant::String || type == QVariant::ByteArray || !ok)
            return false; // stored as text before, as a number now
        return o == d;
    }
    return old.toString() == text;
}

// True when the text, stored in column `col` of the statement's row, gives
// the old value back (as sameValue): the common cases are read from SQLite's
// own form without building the old value. `number`: the text as a number
// where the column has number affinity and the text is one, else nullptr.
bool sameStored(const SqliteHandle::Statement &q, int col, const QStringRef &text, Affinity affinity,
                bool blob, const double *number)
{
    sqlite3_stmt *s = q.handle();
    switch (sqlite3_column_type(s, col)) {
    case SQLITE_NULL:
        return false; // a replace line never stores NULL
    case SQLITE_INTEGER:
        if (!blob && number)
            return double(sqlite3_column_int64(s, col)) == *number;
        break;
    case SQLITE_FLOAT:
        if (!blob && number)
            return sqlite3_column_double(s, col) == *number;
        break;
    case SQLITE_TEXT: {
        if (blob)
            break;
        if (number)
            return false; // stored as text before, as a number now
        const auto *bytes = reinterpret_cast<const unsigned char *>(sqlite3_column_text(s, col));
        const int size = sqlite3_column_bytes(s, col);
        bool ascii = true;
        for (int i = 0; i < size && ascii; ++i)
            ascii = bytes[i] < 0x80;
        if (!ascii)
            break; // decoded below
        if (size != text.size())
            return false;
        const QChar *chars = text.unicode();
        for (int i = 0; i < size; ++i) {
            if (chars[i].unicode() != bytes[i])
                return false;
        }
        return true;
    }
    default:
        break;
    }
    return sameValue(q.value(col), text.toString(), affinity, blob);
}

} // namespace PreviewValues
