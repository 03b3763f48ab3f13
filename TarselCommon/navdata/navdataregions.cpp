// ICAO region codes (the first letters of ICAO location indicators, as the
// navdata files give them) and the simulator's country codes (two letters,
// ISO 3166).

#include "navdata.h"

#include <QHash>

namespace NavData {

namespace {

// Two-letter regions first; a region missing here falls back on its first
// letter where one country holds the whole letter (K, C, Y...).
const QHash<QString, QString> &twoLetterRegions()
{
    static const QHash<QString, QString> map = {
        // Europe (E, L, B)
        {"BG", "GL"}, {"BI", "IS"}, {"BK", "XK"}, {"EB", "BE"}, {"ED", "DE"}, {"ET", "DE"},
        {"EE", "EE"}, {"EF", "FI"}, {"EG", "GB"}, {"EH", "NL"}, {"EI", "IE"}, {"EK", "DK"},
        {"EL", "LU"}, {"EN", "NO"}, {"EP", "PL"}, {"ES", "SE"}, {"EV", "LV"}, {"EY", "LT"},
        {"LA", "AL"}, {"LB", "BG"}, {"LC", "CY"}, {"LD", "HR"}, {"LE", "ES"}, {"LF", "FR"},
        {"LG", "GR"}, {"LH", "HU"}, {"LI", "IT"}, {"LJ", "SI"}, {"LK", "CZ"}, {"LL", "IL"},
        {"LM", "MT"}, {"LN", "MC"}, {"LO", "AT"}, {"LP", "PT"}, {"LQ", "BA"}, {"LR", "RO"},
        {"LS", "CH"}, {"LT", "TR"}, {"LU", "MD"}, {"LV", "PS"}, {"LW", "MK"}, {"LX", "GI"},
        {"LY", "RS"}, {"LZ", "SK"},
        // Former Soviet Union (U)
        {"UA", "KZ"}, {"UB", "AZ"}, {"UC", "KG"}, {"UD", "AM"}, {"UG", "GE"}, {"UK", "UA"},
        {"UM", "BY"}, {"UT", "UZ"},
        // Africa (D, F, G, H)
        {"DA", "DZ"}, {"DB", "BJ"}, {"DF", "BF"}, {"DG", "GH"}, {"DI", "CI"}, {"DN", "NG"},
        {"DR", "NE"}, {"DT", "TN"}, {"DX", "TG"}, {"FA", "ZA"}, {"FB", "BW"}, {"FC", "CG"},
        {"FD", "SZ"}, {"FE", "CF"}, {"FG", "GQ"}, {"FH", "SH"}, {"FI", "MU"}, {"FJ", "IO"},
        {"FK", "CM"}, {"FL", "ZM"}, {"FM", "MG"}, {"FN", "AO"}, {"FO", "GA"}, {"FP", "ST"},
        {"FQ", "MZ"}, {"FS", "SC"}, {"FT", "TD"}, {"FV", "ZW"}, {"FW", "MW"}, {"FX", "LS"},
        {"FY", "NA"}, {"FZ", "CD"}, {"GA", "ML"}, {"GB", "GM"}, {"GC", "ES"}, {"GE", "ES"},
        {"GF", "SL"}, {"GG", "GW"}, {"GL", "LR"}, {"GM", "MA"}, {"GO", "SN"}, {"GQ", "MR"},
        {"GS", "EH"}, {"GU", "GN"}, {"GV", "CV"}, {"HA", "ET"}, {"HB", "BI"}, {"HC", "SO"},
        {"HD", "DJ"}, {"HE", "EG"}, {"HF", "DJ"}, {"HH", "ER"}, {"HK", "KE"}, {"HL", "LY"},
        {"HR", "RW"}, {"HS", "SD"}, {"HT", "TZ"}, {"HU", "UG"},
        // Middle East and Asia (O, V, W, R, Z)
        {"OA", "AF"}, {"OB", "BH"}, {"OE", "SA"}, {"OI", "IR"}, {"OJ", "JO"}, {"OK", "KW"},
        {"OL", "LB"}, {"OM", "AE"}, {"OO", "OM"}, {"OP", "PK"}, {"OR", "IQ"}, {"OS", "SY"},
        {"OT", "QA"}, {"OY", "YE"}, {"VA", "IN"}, {"VC", "LK"}, {"VD", "KH"}, {"VE", "IN"},
        {"VG", "BD"}, {"VH", "HK"}, {"VI", "IN"}, {"VL", "LA"}, {"VM", "MO"}, {"VN", "NP"},
        {"VO", "IN"}, {"VQ", "BT"}, {"VR", "MV"}, {"VT", "TH"}, {"VV", "VN"}, {"VY", "MM"},
        {"WA", "ID"}, {"WB", "MY"}, {"WI", "ID"}, {"WM", "MY"}, {"WP", "TL"}, {"WR", "ID"},
        {"WS", "SG"}, {"RC", "TW"}, {"RJ", "JP"}, {"RK", "KR"}, {"RO", "JP"}, {"RP", "PH"},
        {"ZK", "KP"}, {"ZM", "MN"},
        // Pacific (A, N, P)
        {"AG", "SB"}, {"AN", "NR"}, {"AY", "PG"}, {"NC", "CK"}, {"NF", "FJ"}, {"NG", "KI"},
        {"NI", "NU"}, {"NL", "WF"}, {"NS", "WS"}, {"NT", "PF"}, {"NV", "VU"}, {"NW", "NC"},
        {"NZ", "NZ"}, {"PA", "US"}, {"PB", "US"}, {"PC", "KI"}, {"PF", "US"}, {"PG", "GU"},
        {"PH", "US"}, {"PJ", "US"}, {"PK", "MH"}, {"PL", "KI"}, {"PM", "US"}, {"PO", "US"},
        {"PP", "US"}, {"PT", "FM"}, {"PW", "US"},
        // The Americas (M, S, T)
        {"MB", "TC"}, {"MD", "DO"}, {"MG", "GT"}, {"MH", "HN"}, {"MK", "JM"}, {"MM", "MX"},
        {"MN", "NI"}, {"MP", "PA"}, {"MR", "CR"}, {"MS", "SV"}, {"MT", "HT"}, {"MU", "CU"},
        {"MW", "KY"}, {"MY", "BS"}, {"MZ", "BZ"}, {"SA", "AR"}, {"SB", "BR"}, {"SC", "CL"},
        {"SD", "BR"}, {"SE", "EC"}, {"SF", "FK"}, {"SG", "PY"}, {"SK", "CO"}, {"SL", "BO"},
        {"SM", "SR"}, {"SN", "BR"}, {"SO", "GF"}, {"SP", "PE"}, {"SS", "BR"}, {"SU", "UY"},
        {"SV", "VE"}, {"SW", "BR"}, {"SY", "GY"}, {"TA", "AG"}, {"TB", "BB"}, {"TD", "DM"},
        {"TF", "FR"}, {"TG", "GD"}, {"TI", "VI"}, {"TJ", "PR"}, {"TK", "KN"}, {"TL", "LC"},
        {"TN", "CW"}, {"TQ", "AI"}, {"TR", "MS"}, {"TT", "TT"}, {"TU", "VG"}, {"TV", "VC"},
        {"TX", "BM"},
    };
    return map;
}

// Letters held by one country apart from the two-letter regions above.
const QHash<QChar, QString> &oneLetterRegions()
{
    static const QHash<QChar, QString> map = {{'K', "US"}, {'C', "CA"}, {'Y', "AU"},
                                              {'Z', "CN"}, {'U', "RU"}};
    return map;
}

} // namespace

QString countryOfRegion(const QString &region)
{
    const QString code = region.toUpper();
    if (code.isEmpty())
        return QString();
    const auto two = twoLetterRegions().constFind(code.left(2));
    if (two != twoLetterRegions().constEnd())
        return two.value();
    const auto one = oneLetterRegions().constFind(code.at(0));
    if (one != oneLetterRegions().constEnd())
        return one.value();
    return code;
}

} // namespace NavData
