/*
 * Turns the English description of a database field into the label shown to the user. A constant
 * table pairs each French text with its English description, and the lookup walks that table, then
 * asks Qt for the translation of the French text at the moment of the call. The English
 * description serves twice, as the search key and as the disambiguation that Qt uses to find the
 * translation. The table holds no translated text, so it can be built before any translator is
 * installed, and a label fetched after a language change comes out in the new language.
 */
#include "fieldlabels.h"

#include <QCoreApplication>

#include <cstring>

namespace FieldLabels {

namespace {

// One row of the table below. QT_TRANSLATE_NOOP3 expands to a braced pair, source text first and
// disambiguation second, so these two members must keep this order: swapped, both would still
// compile as strings, but the search would compare against the French text. The macro's first
// argument, the context, is dropped from the row and serves only the tool that collects texts for
// translation, which is why the lookup has to name the same context again.
struct Label
{
    // Shown unchanged when no installed translator knows the text, so French is the language the
    // user gets by default. Qt reads it as UTF-8, so the accented letters depend on this file
    // staying in that encoding. Changing a text here also detaches it from its existing
    // translations until the translation files are updated.
    const char *source;      // French label, the translation's source text
    // Needed to tell apart rows that share a French text: "Altitude" stands once for "Elevation"
    // and once for "Altitude", and only this second string lets the two have different
    // translations. It must be unique in the table, because the search stops at the first match
    // and a later row with the same description would never be reached.
    const char *description; // the catalogue's description (disambiguation)
};

// The fields of the six tables of the record editor.
const Label labels[] = {
    QT_TRANSLATE_NOOP3("FieldLabels", "Clé de tuile", "Tile key"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Clé d'aéroport", "Airport key"),
    QT_TRANSLATE_NOOP3("FieldLabels", "FAA", "FAA"),
    QT_TRANSLATE_NOOP3("FieldLabels", "OACI", "ICAO"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Nom", "Name"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Pays", "Country"),
    QT_TRANSLATE_NOOP3("FieldLabels", "État", "State"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Comté", "County"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Type", "Type"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Latitude", "Latitude"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Longitude", "Longitude"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Altitude (pieds)", "Elevation(feet)"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Propriétaire", "Ownership"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Usage", "Usage"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Région d'exploitation", "Operating region"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Organisme NOTAM", "NOTAM facility"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Organisme FSS", "FSS facility"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Déclinaison magnétique", "Magnetic variation"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Altitude du circuit (pieds MSL)",
                       "Traffic altitude (feet MSL)"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Service d'information de vol", "Flight Service available"),
    QT_TRANSLATE_NOOP3("FieldLabels", "NOTAM D disponibles", "NOTAM D available"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Contrôle aérien disponible",
                       "Air Traffic Control available"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Aire à signaux", "Segmented circle available"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Redevance d'atterrissage", "Landing Fee charged"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Usage civil et militaire", "Military/Civil joint use"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Droits d'atterrissage militaires",
                       "Military landing rights"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Aéroport douanier", "Customs entry airport"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Carburants disponibles", "Fuel types available"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Entretien des cellules", "Frame services available"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Entretien des moteurs", "Engine services available"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Oxygène en bouteilles", "Bottled oxygen available"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Oxygène en vrac", "Bulk oxygen available"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Couleur du phare", "Beacon lens color"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Types d'avions basés", "Based aircraft types"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Mouvements commerciaux annuels",
                       "Annual commercial operations"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Mouvements annuels d'aviation générale",
                       "Annual general aviation operations"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Mouvements militaires annuels",
                       "Annual military operations"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Présence sur l'aéroport", "Airport attendance"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Début de présence", "Airport attendance start time"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Fin de présence", "Airport attendance end time"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Balisage de l'aéroport", "Airport lighting"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Début du balisage", "Airport lighting start time"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Fin du balisage", "Airport lighting end time"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Type d'aéroport", "Airport Type"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Icône de l'aéroport", "Airport Icon"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Nombre de pistes", "Number of runways"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Plus longue piste (pieds)", "Longuest runway in feet"),
    QT_TRANSLATE_NOOP3("FieldLabels", "VOR sur l'aéroport", "VOR colocated on airport property"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Service ATC disponible", "ATC service available"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Approches ILS disponibles", "ILS approaches available"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Numéro d'ordre", "Sequence number"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Longueur de piste", "Runway length"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Largeur de piste", "Runway width"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Type de revêtement", "Surface type"),
    QT_TRANSLATE_NOOP3("FieldLabels", "État du revêtement", "Surface condition"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Chaussée", "Pavement"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Classification de chaussée", "Pavement classification"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Sol de fondation", "Pavement subgrade"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Pression des pneus (PSI)", "Pavement Tire PSI"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Sens du circuit", "Traffic Pattern direction"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Fermée, inutilisable", "Closed unusable"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Balisage commandé par le pilote",
                       "Pilot controlled lighting"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Identifiant du seuil", "Hi End ID"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Altitude", "Elevation"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Cap vrai", "True heading"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Cap magnétique", "Magnetic heading"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Seuil décalé", "Displaced threshold"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Altitude du seuil (pieds)", "Threshold elevation (feet)"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Feux d'extrémité", "End lights"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Feux d'alignement", "Alignment lights"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Feux d'axe", "Center lights"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Feux de toucher", "Touch down lights"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Feux de seuil", "Threhold lights"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Feux de bord", "Edge lights"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Feux à éclats", "Flashing lights"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Marquages", "Markings"),
    QT_TRANSLATE_NOOP3("FieldLabels", "RVR", "RVR"),
    QT_TRANSLATE_NOOP3("FieldLabels", "RVV", "RVV"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Type de pente", "Glide slope type"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Configuration de pente", "Glide slope config"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Position de la pente", "Glide slope location"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Dispositif lumineux 1", "Ligth system 1"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Dispositif lumineux 2", "Light system 2"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Dispositif lumineux 3", "Light system 3"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Dispositif lumineux 4", "Light system 4"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Dispositif lumineux 5", "Light system 5"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Dispositif lumineux 6", "Light system 6"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Dispositif lumineux 7", "Light system 7"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Dispositif lumineux 8", "Light system 8"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Clé NAV", "NAV key"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Identifiant NAV", "NAV ident"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Nom NAV", "NAV name"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Fréquence NAV", "NAV frequency"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Déviation magnétique", "Mag deviation"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Déviation asservie", "Slaved deviation"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Classification", "Classification"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Altitude", "Altitude"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Puissance", "Power"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Portée", "Range"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Clé COM", "COM key"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Nom COM", "COM name"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Type COM", "COM type"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Fréquence 1", "Frequency 1"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Fréquence 2", "Frequency 2"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Fréquence 3", "Frequency 3"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Fréquence 4", "Frequency 4"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Fréquence 5", "Frequency 5"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Clé ILS", "ILS key"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Extrémité de piste", "Runway end"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Identifiant ILS", "ILS identity"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Nom ILS", "ILS name"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Type ILS", "ILS type"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Fréquence", "Frequency"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Angle de descente", "Glide angle"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Identifiant WPT", "WPT ident"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Clé WPT", "WPT key"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Nom WPT", "WPT name"),
    QT_TRANSLATE_NOOP3("FieldLabels", "VOR associé", "Associated VOR"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Relèvement vers le NAV", "Bearing to NAV"),
    QT_TRANSLATE_NOOP3("FieldLabels", "Distance au NAV", "Distance to NAV"),
};

} // namespace

// The description must be a valid null-terminated string, since it goes straight to strcmp; null
// is not accepted. For example, "Runway width" matches the row holding "Largeur de piste" and
// returns that text, or its translation if one is installed. An empty description matches no row
// and gives an empty label. The result is a new string on every call, so text already placed in a
// widget does not follow a language change until the label is asked for again.
QString label(const char *description)
{
    // A plain walk from the first row is enough for a table of this size, and the rows need no
    // sorting: a new field can be added anywhere, as long as its description is not already taken.
    for (const Label &l : labels) {
        // The match is exact, with case, spaces and punctuation counting. "Elevation(feet)" is
        // found, while "Elevation (feet)" with a space would match nothing and be shown in
        // English. A description changed at the caller's end therefore has to be changed in the
        // table too, letter for letter.
        if (std::strcmp(l.description, description) == 0)
            return QCoreApplication::translate("FieldLabels", l.source, l.description);
    }
    // A field added without a row here still gets a readable name instead of a blank one. Each
    // byte becomes one character, which is right for plain ASCII descriptions like those in the
    // table; a description with accented letters in UTF-8 would come out garbled by this path.
    return QString::fromLatin1(description);
}

} // namespace FieldLabels
