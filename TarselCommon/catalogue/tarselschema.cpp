/*
 * Builds constant descriptions of the simulator's tables and publishes them as pairs of pointer
 * and length. Each table is written once as a braced list in column order; numbered() or
 * labelled() turns that into an array whose positions come from the order of writing. The
 * DescriptorList constants near the end point into those arrays, which stay private to this
 * source, so other code reaches a field by position or looks it up with indexOf(). The data is
 * fixed at compile time and needs no set-up call. Inserting, removing or moving an entry shifts
 * the position of those after it, so the order must follow the real table.
 */
#include "tarselschema.h"

#include "databases.h"

#include <QHash>
#include <QSet>

#include <array>
#include <cstddef>

// Linear search by column name, which suits lists of at most 71 entries and needs no index beside
// the constant data. The result can be used directly with operator[] or as the column of a row
// read in table order. For example, "iden" gives 3 in airportList, 2 in navaidList and 1 in
// waypointList, so a position found in one list must not be reused with another.
int DescriptorList::indexOf(const QString &code) const
{
    // The scan runs in table order and stops at the first match. A list with a count of zero skips
    // the loop and falls through to -1.
    for (int i = 0; i < count; ++i) {
        // The comparison is exact, case included. That matters because the tables mix styles:
        // "aKey" is found in lightList, while "akey" is not found there but is a column of
        // atsRouteList.
        if (code == QLatin1String(fields[i].code))
            return i;
    }
    // Callers have to test for -1 before indexing, since operator[] does no range check and would
    // read in front of the array.
    return -1;
}

namespace TarselSchema {

namespace {

// A table's fields as written below, each given its position in the table
// (which is also its index in a row read with "SELECT *").
template <std::size_t N>
constexpr std::array<FieldDescriptor, N> numbered(const FieldDescriptor (&fields)[N])
{
    // The empty braces give each element a value before the loop assigns it. A constexpr function
    // could not leave the array uninitialised before C++20, and the lists below rely on this
    // running at compile time.
    std::array<FieldDescriptor, N> list{};
    // N is deduced from the braced list at the call, so the array length follows the number of
    // entries written and no separate count has to be kept in step.
    for (std::size_t i = 0; i < N; ++i) {
        // This copies the whole entry, including the defaults of members the entry leaves out.
        // Tables built here therefore keep a null label, which tells them apart from the editor's
        // tables built by labelled().
        list[i] = fields[i];
        // Set after the copy, because the copy has just brought in the default column of 0. In the
        // country table "cuid" gets 0 and "cnam" gets 1.
        list[i].column = int(i);
    }
    // Returned by value: the constexpr variable that receives it owns the descriptors, while the
    // strings they point to are literals that last as long as the program.
    return list;
}

// A field of one of the editor's tables, with the label the record editor
// shows: its French text and, for the translation, the English description
// (as QT_TRANSLATE_NOOP3 writes them, in the context "FieldLabels").
struct LabelledField
{
    // Column name exactly as the table spells it, since indexOf() compares it letter for letter.
    // It is unique only within its own table: "name" occurs in several of them.
    const char *code;
    // Type letter as listed at FieldDescriptor. Both 'D' and 'F' mark real numbers; the navaid
    // table uses 'F' for its coordinates where the airport table uses 'D'.
    char type;
    // Width of a text field; the integer and real fields below carry 0 here.
    int size;
    // A nested aggregate because QT_TRANSLATE_NOOP3 expands to a braced pair of source text and
    // disambiguation. The two members must stay in that order, or the French text and the English
    // description would change places.
    struct
    {
        // French source text, the string that is looked up for translation. It is not enough alone
        // to tell fields apart: "Altitude" goes with "Elevation" in the runway table and with
        // "Altitude" in the navaid table.
        const char *label;
        // English text that serves twice: as the disambiguation of the translation lookup and as
        // the description of the finished descriptor. Rewording it changes the lookup key, so
        // existing translations of that field no longer match.
        const char *description;
    } text;
};

// Counterpart of numbered() for the six tables of the record editor. It takes the entries in the
// shape the translation macro produces and flattens them into the same FieldDescriptor type, so
// users of a DescriptorList need not know which helper built it.
template <std::size_t N>
constexpr std::array<FieldDescriptor, N> labelled(const LabelledField (&fields)[N])
{
    // Value-initialised for the same reason as in numbered(): the function has to stay usable in a
    // constant expression.
    std::array<FieldDescriptor, N> list{};
    // The index serves both as the place in the array and as the stored column, which is how the
    // two stay equal.
    for (std::size_t i = 0; i < N; ++i) {
        // Bound by reference, so the entry is read in place and only the members needed are picked
        // out of it.
        const LabelledField &f = fields[i];
        // Positional initialisation in the member order of FieldDescriptor: the description comes
        // before the column and the label last, the reverse of the order in the macro's pair.
        // Changing the member order in the header means changing this line too. The fourth airport
        // entry becomes code "iden", type 'C', size 6, description "ICAO", column 3, label "OACI".
        list[i] = {f.code, f.type, f.size, f.text.description, int(i), f.text.label};
    }
    // The result holds only pointers to literals and plain numbers, with no reference back to the
    // temporary array that was passed in.
    return list;
}

// The field tables.

// Airport list — table `APT` (50)
constexpr auto airportFields = labelled({
    {"tile", 'I', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Clé de tuile", "Tile key")},
    {"ukey", 'C', 10, QT_TRANSLATE_NOOP3("FieldLabels", "Clé d'aéroport", "Airport key")},
    {"afaa", 'C', 4, QT_TRANSLATE_NOOP3("FieldLabels", "FAA", "FAA")},
    {"iden", 'C', 6, QT_TRANSLATE_NOOP3("FieldLabels", "OACI", "ICAO")},
    {"name", 'C', 40, QT_TRANSLATE_NOOP3("FieldLabels", "Nom", "Name")},
    {"ctry", 'C', 4, QT_TRANSLATE_NOOP3("FieldLabels", "Pays", "Country")},
    {"stat", 'C', 6, QT_TRANSLATE_NOOP3("FieldLabels", "État", "State")},
    {"acty", 'C', 20, QT_TRANSLATE_NOOP3("FieldLabels", "Comté", "County")},
    {"atyp", 'I', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Type", "Type")},
    {"alat", 'D', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Latitude", "Latitude")},
    {"alon", 'D', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Longitude", "Longitude")},
    {"aele", 'I', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Altitude (pieds)", "Elevation(feet)")},
    {"aown", 'I', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Propriétaire", "Ownership")},
    {"ause", 'I', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Usage", "Usage")},
    {"argn", 'C', 6, QT_TRANSLATE_NOOP3("FieldLabels", "Région d'exploitation", "Operating region")},
    {"antm", 'C', 20, QT_TRANSLATE_NOOP3("FieldLabels", "Organisme NOTAM", "NOTAM facility")},
    {"afss", 'C', 20, QT_TRANSLATE_NOOP3("FieldLabels", "Organisme FSS", "FSS facility")},
    {"amag", 'C', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Déclinaison magnétique", "Magnetic variation")},
    {"aalt", 'I', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Altitude du circuit (pieds MSL)", "Traffic altitude (feet MSL)")},
    {"afsa", 'I', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Service d'information de vol", "Flight Service available")},
    {"antd", 'I', 0, QT_TRANSLATE_NOOP3("FieldLabels", "NOTAM D disponibles", "NOTAM D available")},
    {"aata", 'I', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Contrôle aérien disponible", "Air Traffic Control available")},
    {"aseg", 'I', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Aire à signaux", "Segmented circle available")},
    {"alnd", 'I', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Redevance d'atterrissage", "Landing Fee charged")},
    {"amcj", 'I', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Usage civil et militaire", "Military/Civil joint use")},
    {"amln", 'I', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Droits d'atterrissage militaires", "Military landing rights")},
    {"acus", 'I', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Aéroport douanier", "Customs entry airport")},
    {"afue", 'I', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Carburants disponibles", "Fuel types available")},
    {"afrm", 'I', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Entretien des cellules", "Frame services available")},
    {"aeng", 'I', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Entretien des moteurs", "Engine services available")},
    {"abto", 'I', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Oxygène en bouteilles", "Bottled oxygen available")},
    {"ablo", 'I', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Oxygène en vrac", "Bulk oxygen available")},
    {"alen", 'I', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Couleur du phare", "Beacon lens color")},
    {"acft", 'I', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Types d'avions basés", "Based aircraft types")},
    {"aaco", 'I', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Mouvements commerciaux annuels", "Annual commercial operations")},
    {"aaga", 'I', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Mouvements annuels d'aviation générale", "Annual general aviation operations")},
    {"aamo", 'I', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Mouvements militaires annuels", "Annual military operations")},
    {"aatf", 'I', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Présence sur l'aéroport", "Airport attendance")},
    {"aats", 'I', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Début de présence", "Airport attendance start time")},
    {"aate", 'I', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Fin de présence", "Airport attendance end time")},
    {"altf", 'I', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Balisage de l'aéroport", "Airport lighting")},
    {"alts", 'I', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Début du balisage", "Airport lighting start time")},
    {"alte", 'I', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Fin du balisage", "Airport lighting end time")},
    {"atpe", 'I', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Type d'aéroport", "Airport Type")},
    {"aicn", 'I', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Icône de l'aéroport", "Airport Icon")},
    {"anrw", 'I', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Nombre de pistes", "Number of runways")},
    {"alrw", 'I', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Plus longue piste (pieds)", "Longuest runway in feet")},
    {"avor", 'I', 0, QT_TRANSLATE_NOOP3("FieldLabels", "VOR sur l'aéroport", "VOR colocated on airport property")},
    {"aatc", 'I', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Service ATC disponible", "ATC service available")},
    {"ails", 'I', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Approches ILS disponibles", "ILS approaches available")},
});

// Runway list — table `RWY` (71)
constexpr auto runwayFields = labelled({
    {"nseq", 'I', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Numéro d'ordre", "Sequence number")},
    {"rapt", 'C', 10, QT_TRANSLATE_NOOP3("FieldLabels", "Clé d'aéroport", "Airport key")},
    {"rlen", 'I', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Longueur de piste", "Runway length")},
    {"rwid", 'I', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Largeur de piste", "Runway width")},
    {"rsfc", 'I', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Type de revêtement", "Surface type")},
    {"rcon", 'I', 0, QT_TRANSLATE_NOOP3("FieldLabels", "État du revêtement", "Surface condition")},
    {"rpav", 'I', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Chaussée", "Pavement")},
    {"rpcn", 'I', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Classification de chaussée", "Pavement classification")},
    {"rsub", 'I', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Sol de fondation", "Pavement subgrade")},
    {"rpsi", 'I', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Pression des pneus (PSI)", "Pavement Tire PSI")},
    {"rpat", 'I', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Sens du circuit", "Traffic Pattern direction")},
    {"rcls", 'I', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Fermée, inutilisable", "Closed unusable")},
    {"rpcl", 'I', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Balisage commandé par le pilote", "Pilot controlled lighting")},
    {"rhid", 'C', 4, QT_TRANSLATE_NOOP3("FieldLabels", "Identifiant du seuil", "Hi End ID")},
    {"rhla", 'D', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Latitude", "Latitude")},
    {"rhlo", 'D', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Longitude", "Longitude")},
    {"rhht", 'I', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Altitude", "Elevation")},
    {"rhhd", 'D', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Cap vrai", "True heading")},
    {"rhmh", 'D', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Cap magnétique", "Magnetic heading")},
    {"rhdt", 'I', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Seuil décalé", "Displaced threshold")},
    {"rhte", 'I', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Altitude du seuil (pieds)", "Threshold elevation (feet)")},
    {"rhel", 'C', 1, QT_TRANSLATE_NOOP3("FieldLabels", "Feux d'extrémité", "End lights")},
    {"rhal", 'C', 1, QT_TRANSLATE_NOOP3("FieldLabels", "Feux d'alignement", "Alignment lights")},
    {"rhcl", 'C', 1, QT_TRANSLATE_NOOP3("FieldLabels", "Feux d'axe", "Center lights")},
    {"rhtl", 'C', 1, QT_TRANSLATE_NOOP3("FieldLabels", "Feux de toucher", "Touch down lights")},
    {"rhth", 'C', 1, QT_TRANSLATE_NOOP3("FieldLabels", "Feux de seuil", "Threhold lights")},
    {"rhli", 'C', 1, QT_TRANSLATE_NOOP3("FieldLabels", "Feux de bord", "Edge lights")},
    {"rhsl", 'C', 1, QT_TRANSLATE_NOOP3("FieldLabels", "Feux à éclats", "Flashing lights")},
    {"rhmk", 'C', 1, QT_TRANSLATE_NOOP3("FieldLabels", "Marquages", "Markings")},
    {"rhvr", 'C', 1, QT_TRANSLATE_NOOP3("FieldLabels", "RVR", "RVR")},
    {"rhvv", 'I', 0, QT_TRANSLATE_NOOP3("FieldLabels", "RVV", "RVV")},
    {"rhgt", 'C', 1, QT_TRANSLATE_NOOP3("FieldLabels", "Type de pente", "Glide slope type")},
    {"rhgc", 'C', 1, QT_TRANSLATE_NOOP3("FieldLabels", "Configuration de pente", "Glide slope config")},
    {"rhgl", 'C', 1, QT_TRANSLATE_NOOP3("FieldLabels", "Position de la pente", "Glide slope location")},
    {"rhl1", 'C', 1, QT_TRANSLATE_NOOP3("FieldLabels", "Dispositif lumineux 1", "Ligth system 1")},
    {"rhl2", 'C', 1, QT_TRANSLATE_NOOP3("FieldLabels", "Dispositif lumineux 2", "Light system 2")},
    {"rhl3", 'C', 1, QT_TRANSLATE_NOOP3("FieldLabels", "Dispositif lumineux 3", "Light system 3")},
    {"rhl4", 'C', 1, QT_TRANSLATE_NOOP3("FieldLabels", "Dispositif lumineux 4", "Light system 4")},
    {"rhl5", 'C', 1, QT_TRANSLATE_NOOP3("FieldLabels", "Dispositif lumineux 5", "Light system 5")},
    {"rhl6", 'C', 1, QT_TRANSLATE_NOOP3("FieldLabels", "Dispositif lumineux 6", "Light system 6")},
    {"rhl7", 'C', 1, QT_TRANSLATE_NOOP3("FieldLabels", "Dispositif lumineux 7", "Light system 7")},
    {"rhl8", 'C', 1, QT_TRANSLATE_NOOP3("FieldLabels", "Dispositif lumineux 8", "Light system 8")},
    {"rlid", 'C', 4, QT_TRANSLATE_NOOP3("FieldLabels", "Identifiant du seuil", "Hi End ID")},
    {"rlla", 'D', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Latitude", "Latitude")},
    {"rllo", 'D', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Longitude", "Longitude")},
    {"rlht", 'I', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Altitude", "Elevation")},
    {"rlhd", 'D', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Cap vrai", "True heading")},
    {"rlmh", 'D', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Cap magnétique", "Magnetic heading")},
    {"rldt", 'I', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Seuil décalé", "Displaced threshold")},
    {"rlte", 'I', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Altitude du seuil (pieds)", "Threshold elevation (feet)")},
    {"rlel", 'C', 1, QT_TRANSLATE_NOOP3("FieldLabels", "Feux d'extrémité", "End lights")},
    {"rlal", 'C', 1, QT_TRANSLATE_NOOP3("FieldLabels", "Feux d'alignement", "Alignment lights")},
    {"rlcl", 'C', 1, QT_TRANSLATE_NOOP3("FieldLabels", "Feux d'axe", "Center lights")},
    {"rltl", 'C', 1, QT_TRANSLATE_NOOP3("FieldLabels", "Feux de toucher", "Touch down lights")},
    {"rlth", 'C', 1, QT_TRANSLATE_NOOP3("FieldLabels", "Feux de seuil", "Threhold lights")},
    {"rlli", 'C', 1, QT_TRANSLATE_NOOP3("FieldLabels", "Feux de bord", "Edge lights")},
    {"rlsl", 'C', 1, QT_TRANSLATE_NOOP3("FieldLabels", "Feux à éclats", "Flashing lights")},
    {"rlmk", 'C', 1, QT_TRANSLATE_NOOP3("FieldLabels", "Marquages", "Markings")},
    {"rlvr", 'C', 1, QT_TRANSLATE_NOOP3("FieldLabels", "RVR", "RVR")},
    {"rlvv", 'I', 0, QT_TRANSLATE_NOOP3("FieldLabels", "RVV", "RVV")},
    {"rlgt", 'C', 1, QT_TRANSLATE_NOOP3("FieldLabels", "Type de pente", "Glide slope type")},
    {"rlgc", 'C', 1, QT_TRANSLATE_NOOP3("FieldLabels", "Configuration de pente", "Glide slope config")},
    {"rlgl", 'C', 1, QT_TRANSLATE_NOOP3("FieldLabels", "Position de la pente", "Glide slope location")},
    {"rll1", 'C', 1, QT_TRANSLATE_NOOP3("FieldLabels", "Dispositif lumineux 1", "Ligth system 1")},
    {"rll2", 'C', 1, QT_TRANSLATE_NOOP3("FieldLabels", "Dispositif lumineux 2", "Light system 2")},
    {"rll3", 'C', 1, QT_TRANSLATE_NOOP3("FieldLabels", "Dispositif lumineux 3", "Light system 3")},
    {"rll4", 'C', 1, QT_TRANSLATE_NOOP3("FieldLabels", "Dispositif lumineux 4", "Light system 4")},
    {"rll5", 'C', 1, QT_TRANSLATE_NOOP3("FieldLabels", "Dispositif lumineux 5", "Light system 5")},
    {"rll6", 'C', 1, QT_TRANSLATE_NOOP3("FieldLabels", "Dispositif lumineux 6", "Light system 6")},
    {"rll7", 'C', 1, QT_TRANSLATE_NOOP3("FieldLabels", "Dispositif lumineux 7", "Light system 7")},
    {"rll8", 'C', 1, QT_TRANSLATE_NOOP3("FieldLabels", "Dispositif lumineux 8", "Light system 8")},
});

// Navaid list — table `NAV` (17)
constexpr auto navaidFields = labelled({
    {"tile", 'I', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Clé de tuile", "Tile key")},
    {"ukey", 'C', 10, QT_TRANSLATE_NOOP3("FieldLabels", "Clé NAV", "NAV key")},
    {"iden", 'C', 5, QT_TRANSLATE_NOOP3("FieldLabels", "Identifiant NAV", "NAV ident")},
    {"name", 'C', 40, QT_TRANSLATE_NOOP3("FieldLabels", "Nom NAV", "NAV name")},
    {"nfrq", 'F', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Fréquence NAV", "NAV frequency")},
    {"nmdv", 'F', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Déviation magnétique", "Mag deviation")},
    {"nsvr", 'F', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Déviation asservie", "Slaved deviation")},
    {"ctry", 'C', 4, QT_TRANSLATE_NOOP3("FieldLabels", "Pays", "Country")},
    {"stat", 'C', 4, QT_TRANSLATE_NOOP3("FieldLabels", "État", "State")},
    {"ntyp", 'I', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Type", "Type")},
    {"ncls", 'I', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Classification", "Classification")},
    {"nuse", 'I', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Usage", "Usage")},
    {"nlat", 'F', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Latitude", "Latitude")},
    {"nlon", 'F', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Longitude", "Longitude")},
    {"nalt", 'I', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Altitude", "Altitude")},
    {"npow", 'F', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Puissance", "Power")},
    {"nrgn", 'F', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Portée", "Range")},
});

// Communication list — table `COM` (12)
constexpr auto comFields = labelled({
    {"tile", 'I', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Clé de tuile", "Tile key")},
    {"ckey", 'C', 10, QT_TRANSLATE_NOOP3("FieldLabels", "Clé COM", "COM key")},
    {"capt", 'C', 10, QT_TRANSLATE_NOOP3("FieldLabels", "Clé d'aéroport", "Airport key")},
    {"cnam", 'C', 20, QT_TRANSLATE_NOOP3("FieldLabels", "Nom COM", "COM name")},
    {"ctyp", 'I', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Type COM", "COM type")},
    {"frq1", 'D', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Fréquence 1", "Frequency 1")},
    {"frq2", 'D', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Fréquence 2", "Frequency 2")},
    {"frq3", 'D', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Fréquence 3", "Frequency 3")},
    {"frq4", 'D', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Fréquence 4", "Frequency 4")},
    {"frq5", 'D', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Fréquence 5", "Frequency 5")},
    {"clat", 'D', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Latitude", "Latitude")},
    {"clon", 'D', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Longitude", "Longitude")},
});

// ILS list — table `ILS` (14)
constexpr auto ilsFields = labelled({
    {"tile", 'I', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Clé de tuile", "Tile key")},
    {"ikey", 'C', 10, QT_TRANSLATE_NOOP3("FieldLabels", "Clé ILS", "ILS key")},
    {"iapt", 'C', 10, QT_TRANSLATE_NOOP3("FieldLabels", "Clé d'aéroport", "Airport key")},
    {"irwy", 'C', 4, QT_TRANSLATE_NOOP3("FieldLabels", "Extrémité de piste", "Runway end")},
    {"iils", 'C', 6, QT_TRANSLATE_NOOP3("FieldLabels", "Identifiant ILS", "ILS identity")},
    {"name", 'C', 40, QT_TRANSLATE_NOOP3("FieldLabels", "Nom ILS", "ILS name")},
    {"ntyp", 'I', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Type ILS", "ILS type")},
    {"ilat", 'D', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Latitude", "Latitude")},
    {"ilon", 'D', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Longitude", "Longitude")},
    {"ialt", 'I', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Altitude", "Altitude")},
    {"freq", 'D', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Fréquence", "Frequency")},
    {"gsan", 'D', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Angle de descente", "Glide angle")},
    {"mdev", 'D', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Déviation magnétique", "Mag deviation")},
    {"rang", 'D', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Portée", "Range")},
});

// Waypoint list — table `WPT` (16)
constexpr auto waypointFields = labelled({
    {"tile", 'I', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Clé de tuile", "Tile key")},
    {"iden", 'C', 10, QT_TRANSLATE_NOOP3("FieldLabels", "Identifiant WPT", "WPT ident")},
    {"ukey", 'C', 10, QT_TRANSLATE_NOOP3("FieldLabels", "Clé WPT", "WPT key")},
    {"name", 'C', 26, QT_TRANSLATE_NOOP3("FieldLabels", "Nom WPT", "WPT name")},
    {"ctry", 'C', 3, QT_TRANSLATE_NOOP3("FieldLabels", "Pays", "Country")},
    {"stat", 'C', 3, QT_TRANSLATE_NOOP3("FieldLabels", "État", "State")},
    {"wloc", 'C', 1, QT_TRANSLATE_NOOP3("FieldLabels", "VOR associé", "Associated VOR")},
    {"wtyp", 'I', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Type", "Type")},
    {"wuse", 'I', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Usage", "Usage")},
    {"wlat", 'D', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Latitude", "Latitude")},
    {"wlon", 'D', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Longitude", "Longitude")},
    {"walt", 'I', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Altitude", "Altitude")},
    {"wmag", 'D', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Déviation magnétique", "Mag deviation")},
    {"wbrg", 'D', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Relèvement vers le NAV", "Bearing to NAV")},
    {"wdis", 'D', 0, QT_TRANSLATE_NOOP3("FieldLabels", "Distance au NAV", "Distance to NAV")},
    {"wnav", 'C', 10, QT_TRANSLATE_NOOP3("FieldLabels", "Clé NAV", "NAV key")},
});

// SID/STAR list — table `SIDSTAR` (11)
constexpr auto sidstarFields = numbered({
    {"tile", 'I', 0, "Tile key"},        {"skey", 'C', 10, "SID STAR key"},
    {"sapt", 'C', 5, "Airport Key"},     {"strm", 'C', 40, "SID STAR Name"},
    {"sqnm", 'I', 0, "Sequence Number"}, {"styp", 'I', 0, "SID or STAR"},
    {"swid", 'C', 0, "Waypoint ID"},     {"swpt", 'I', 0, "Waypoint Type"},
    {"salt", 'F', 0, "Altitude"},        {"slat", 'F', 0, "Latitude"},
    {"slon", 'F', 0, "Longitude"},
});

// Boundary list — table `BDRY` (21)
constexpr auto boundaryFields = numbered({
    {"tile", 'I', 0, "Tile key"},
    {"bkey", 'C', 7, "Boundary Ident"},
    {"bseg", 'I', 0, "Segment Number"},
    {"bnam", 'C', 38, "Boundary Name"},
    {"btyp", 'I', 0, "Type"},
    {"bica", 'C', 4, "ICAO Name"},
    {"bshp", 'C', 1, "Shape"},
    {"bdrv", 'C', 1, "Derivation"},
    {"blt1", 'D', 0, "Latitude 1"},
    {"bln1", 'D', 0, "Longitude 1"},
    {"blt2", 'D', 0, "Latitude 2"},
    {"bln2", 'D', 0, "Longitude 2"},
    {"blt0", 'D', 0, "Latitude 0"},
    {"bln0", 'D', 0, "longitude 0"},
    {"brd1", 'I', 0, "Radius 1"},
    {"brd2", 'I', 0, "Radius 2"},
    {"bbg1", 'D', 0, "Bearing 1"},
    {"bbg2", 'D', 0, "Bearing 2"},
    {"bnvi", 'C', 4, "Navaid Ident"},
    {"bnvt", 'I', 0, "Navaid Type"},
    {"bnvc", 'C', 2, "Navaid Country"},
});

// ATS route list — table `ATSROUTE` (26)
constexpr auto atsRouteFields = numbered({
    {"tile", 'I', 0, "Tile key"},
    {"akey", 'C', 11, "ATS Route Key"},
    {"aaid", 'C', 7, "ATS Route ID"},
    {"seqn", 'I', 0, "Sequence Number"},
    {"typs", 'I', 0, "Type"},
    {"bidr", 'I', 0, "Bidirectional"},
    {"fqcl", 'I', 0, "Frequency Class"},
    {"levl", 'I', 0, "Level"},
    {"stat", 'I', 0, "Status"},
    {"nvk1", 'C', 11, "Navaid Key 1"},
    {"nvt1", 'I', 0, "Navaid Type 1"},
    {"nvi1", 'C', 6, "Navaid Identifier 1"},
    {"nvc1", 'C', 3, "Navaid Country Code 1"},
    {"nvk2", 'C', 11, "Navaid Key 2"},
    {"nvt2", 'I', 0, "Navaid Type 2"},
    {"nvi2", 'C', 6, "Navaid Indentifier 2"},
    {"nvc2", 'C', 3, "Navaid Country Code 2"},
    {"dist", 'D', 0, "Distance"},
    {"inbd", 'D', 0, "Inbound Course"},
    {"otbd", 'D', 0, "Outbound Course"},
    {"mina", 'I', 0, "Minimum Altitude"},
    {"maxa", 'I', 0, "Maximum Altitude"},
    {"lat1", 'D', 0, "latitude Navaid 1"},
    {"lon1", 'D', 0, "longitude Navaid 1"},
    {"lat2", 'D', 0, "latitude Navaid 1"},
    {"lon2", 'D', 0, "longitude Navaid 2"},
});

// Country list — table `CTY` (2)
constexpr auto countryFields = numbered({
    {"cuid", 'C', 4, "Country ID"},
    {"cnam", 'C', 40, "Country name"},
});

// State list (4)
constexpr auto stateFields = numbered({
    {"skey", 'C', 5, "State key"},
    {"sctr", 'C', 3, "Country code"},
    {"nsta", 'C', 4, "State code"},
    {"name", 'C', 40, "State name"},
});

// Airport light list — table `Light` (8)
constexpr auto lightFields = numbered({
    {"aKey", 'C', 10, "Airport key"},
    {"Type", 'I', 0, "Light type (omni, flash, etc)"},
    {"Txtr", 'I', 0, "Texture number"},
    {"sCol", 'I', 0, "Light color"},
    {"sPm1", 'I', 0, "spot parameter 1"},
    {"sPm2", 'I', 0, "Spot parameter 2"},
    {"Nbs", 'I', 0, "spot count in blob table"},
    {"vTab", 'B', 0, "Spot table"},
});

// 3D model list — table `MOD` (13)
constexpr auto modelFields = numbered({
    {"name", 'C', 256, "Key: SMF or BIN file name"},
    {"Type", 'I', 0, "Category of model"},
    {"tsp", 'C', 1, "Transparent indicator"},
    {"ntex", 'C', 256, "Texture file"},
    {"ftop", 'D', 0, "Top (feet)"},
    {"fbot", 'D', 0, "Bottom (feet)"},
    {"lod", 'I', 0, "Level of Detail [0-3]"},
    {"nvtx", 'I', 0, "Number of vertices"},
    {"nind", 'I', 0, "Number of indices"},
    {"vtab", 'B', 0, "Vertex table"},
    {"ntab", 'B', 0, "Normal table"},
    {"ttab", 'B', 0, "Texture table"},
    {"xtab", 'B', 0, "Index table\t"},
});

// Texture list — table `TEXTURE`, "TEX" in the table list (4)
constexpr auto textureFields = numbered({
    {"xname", 'C', 32, "texture name"},
    {"wd", 'I', 0, "Width in pixels"},
    {"ht", 'I', 0, "height in pixel"},
    {"tex", 'B', 0, "RGBA array"},
});

// Pavement list — table `Pave` (5)
constexpr auto pavementFields = numbered({
    {"aKey", 'C', 10, "Airport key"},
    {"Type", 'I', 0, "Pavement type (pave,edge,etc)"},
    {"aUse", 'I', 0, "Airport usage (taxiway,parking,etc)"},
    {"Nbvt", 'I', 0, "Vertex count in blob table"},
    {"vTab", 'B', 0, "Vertex table"},
});

} // namespace

// The header's extern declaration gives this constant external linkage; a namespace-level const
// would otherwise be visible in this source alone. It stores a pointer into airportFields, which
// has static storage, so the pointer stays valid for the whole run. The initialiser is a constant
// expression, so the list is ready before any dynamic initialisation. The cast is there because
// size() is unsigned while count is an int, as indexOf() and its -1 result need.
const DescriptorList airportList = {airportFields.data(), int(airportFields.size())};
// After 13 general fields come two blocks of 29 fields in the same order, one per runway end: the
// "rh" codes at positions 13 to 41 and the "rl" codes at 42 to 70. A field of the second block
// thus lies 29 places after its partner, as with "rhhd" at 17 and "rlhd" at 46. The labels repeat
// in both blocks, so a field must be identified by code or position and not by its label.
const DescriptorList runwayList = {runwayFields.data(), int(runwayFields.size())};
// "ukey" is at position 1 and "iden" at 2, the reverse of the waypoint table. Code that handles
// both tables should look the fields up by name.
const DescriptorList navaidList = {navaidFields.data(), int(navaidFields.size())};
// A record has room for five frequencies, held in separate columns "frq1" to "frq5" at positions 5
// to 9. "capt" at position 2 carries the key of the airport, apart from the record's own key in
// "ckey".
const DescriptorList comList = {comFields.data(), int(comFields.size())};
// "iapt" and "irwy" at positions 2 and 3 tie a record to an airport and a runway end. Some codes
// are shared with the navaid table at other places: "ntyp" is at 6 here and at 9 there.
const DescriptorList ilsList = {ilsFields.data(), int(ilsFields.size())};
// "wnav", the last field at position 15, holds a navaid key, and the bearing and distance just
// before it at 13 and 14 are measured to that navaid.
const DescriptorList waypointList = {waypointFields.data(), int(waypointFields.size())};
// The first of the lists made by numbered(), so its fields have a description but a null label;
// code that shows labels must allow for that. Each row is one numbered step, with the sequence
// number in "sqnm" at position 4.
const DescriptorList sidstarList = {sidstarFields.data(), int(sidstarFields.size())};
// The point numbered 0 is stored after points 1 and 2: "blt1" is at position 8, "blt2" at 10 and
// "blt0" at 12. An offset worked out from the digit in the name would therefore pick the wrong
// column.
const DescriptorList boundaryList = {boundaryFields.data(), int(boundaryFields.size())};
// Each row describes a segment between two navaids. Their key, type, identifier and country form
// two groups of four, at 9 to 12 and 13 to 16, while their coordinates stand apart at 22 to 25.
// "stat" is an integer status here, not the text state code it is in the airport table.
const DescriptorList atsRouteList = {atsRouteFields.data(), int(atsRouteFields.size())};
// The shortest list, with the identifier at 0 and the name at 1. "cnam" is also a column of the
// communication table, where it is 20 wide instead of 40.
const DescriptorList countryList = {countryFields.data(), int(countryFields.size())};
// Country and state codes have their own columns at positions 1 and 2 beside the key at 0. "skey"
// is also the key name in the SID/STAR table, where it is at position 1 and 10 wide.
const DescriptorList stateList = {stateFields.data(), int(stateFields.size())};
// "vTab" at position 7 is a blob, and "Nbs" just before it says how many spots that blob holds, so
// the two have to be changed together.
const DescriptorList lightList = {lightFields.data(), int(lightFields.size())};
// The four blobs come last, at positions 9 to 12, after the vertex and index counts at 7 and 8
// that describe their contents. A change to the geometry must keep the counts and the blobs in
// agreement.
const DescriptorList modelList = {modelFields.data(), int(modelFields.size())};
// Width and height at positions 1 and 2 are needed to interpret the pixel blob at 3, which carries
// no dimensions of its own in this description.
const DescriptorList textureList = {textureFields.data(), int(textureFields.size())};
// "vTab" is at position 4 here but at 7 in the light table, although both tables begin with "aKey"
// and "Type". "Nbvt" at 3 gives the number of vertices in the blob.
const DescriptorList pavementList = {pavementFields.data(), int(pavementFields.size())};

// The first six names follow the TableIndex values, so tableList[RWY] is "RWY"; reordering them
// means changing the enum as well. The other four have no enum value. An extra name would not
// compile, but a missing one would leave a null pointer at the end, so tableListCount must change
// along with the list. The SID/STAR, boundary, ATS route, country and state lists have no name
// here.
const char *const tableList[tableListCount] = {"APT", "COM",   "RWY",  "ILS", "NAV",
                                               "WPT", "Light", "Pave", "MOD", "TEX"};

} // namespace TarselSchema
