#!/usr/bin/env python3
"""Fills translations/tarseleditor_en.ts with English texts.

Usage, from the repository root:

    lupdate -no-obsolete TarselCommon source -ts translations/tarseleditor_en.ts
    python3 translations/fill_translation.py

Every message whose translation is empty or unfinished is looked up:

1. in CONTEXT_TEXTS by (context, French source);
2. in TEXTS by French source;
3. for rich text (a source starting with "<"), fragment by fragment: every
   run of visible text between two tags is looked up in FRAGMENTS, the tags
   (images, styles, paragraphs) are kept as they are.

Messages that already carry a finished translation are left alone unless
--force is given.  Texts with no English entry are listed and stay
unfinished; the script then exits with status 1, so a new text is noticed.
"""

import html
import re
import sys
from pathlib import Path

TS_FILE = Path(__file__).resolve().parent / "tarseleditor_en.ts"

# Texts that read differently depending on who shows them.
CONTEXT_TEXTS = {
    ("MainWindow", "MainWindow"): "MainWindow",
}

# Whole texts, French -> English.
TEXTS = {
    # Latitude/longitude dialog
    "Lat/Lon": "Lat/Lon",
    "Latitude": "Latitude",
    "Longitude": "Longitude",
    "N": "N",
    "S": "S",
    "E": "E",
    "W": "W",
    "°": "°",
    "'": "'",
    '"': '"',

    # Exchange file import and exports
    "Ouvrir un fichier d'import": "Open an import file",
    "Fichier Tarsel Export (*.CSV);;Tous (*.*)": "Tarsel export file (*.CSV);;All files (*.*)",
    "Attention": "Warning",
    "Vous allez effacer la totalité des données de la table %1.\nVoulez vous continuer ?":
        "You are about to delete all the data of table %1.\nDo you want to continue?",
    "Import": "Import",
    "L'import a été annulé.": "The import was cancelled.",
    "Il y a eu des erreurs à l'importation\n%1": "There were errors during the import\n%1",
    "Erreur SQL": "SQL Error",
    "SQL Error": "SQL Error",
    "Importation": "Import",
    "Importation terminée\n %1": "Import finished\n %1",
    "La base de données %1 est inconnue.\n%2": "The database %1 is unknown.\n%2",
    "La table %1 est inconnue dans la base de données %2.\n%3":
        "The table %1 is unknown in the database %2.\n%3",
    "Ligne %1 : %2 champs au lieu d'au moins %3, ligne ignorée : %4":
        "Line %1: %2 fields instead of at least %3, line skipped: %4",
    'Ligne %1 : le nom de base OSM "%2" est refusé, ce doit être le nom d\'un fichier du répertoire %3.':
        'Line %1: the OSM database name "%2" is refused, it must be the name of a file in the directory %3.',
    "Le fichier %1 existe déja.\nVoulez vous l'écraser ?":
        "The file %1 already exists.\nDo you want to overwrite it?",
    "Erreur CSV": "CSV Error",
    "Erreur d'écriture dans le fichier %1": "Error while writing the file %1",
    "Exportation": "Export",
    "%2 NAVAID ont été exportés dans %1": "%2 NAVAIDs were exported to %1",
    "exportNAV: Impossible d'ouvrir le fichier %1": "exportNAV: Cannot open the file %1",
    "%2 WAYPOINT ont été exportés dans %1": "%2 WAYPOINTs were exported to %1",
    "exportWPT: Impossible d'ouvrir le fichier %1": "exportWPT: Cannot open the file %1",
    "Impossible de trouver l'objet %1 dans la base de donnée %2":
        "Cannot find the object %1 in the database %2",
    "exportM3D: Impossible d'ouvrir le fichier %1": "exportM3D: Cannot open the file %1",
    "L'objet 3D %1 a été enregistré dans %2": "The 3D object %1 was saved to %2",
    "Impossible de trouver le projet %1 dans la base de donnée %2":
        "Cannot find the project %1 in the database %2",
    "exportOBJ: Impossible d'ouvrir le fichier %1": "exportOBJ: Cannot open the file %1",
    "Le projet 3D %1 a été enregistré dans %2": "The 3D project %1 was saved to %2",

    # Applying exchange lines and the export list
    "Ligne %1 : ligne incomplète ou inconnue, ignorée.": "Line %1: incomplete or unknown line, skipped.",
    "Ligne %1 : la colonne %2 n'existe pas dans la table %3, rien n'a été effacé.":
        "Line %1: the column %2 does not exist in the table %3, nothing was deleted.",
    "Ligne %1 : %2": "Line %1: %2",
    "Ligne %1 : non appliquée, la validation a échoué : %2": "Line %1: not applied, validation failed: %2",
    "Ligne %1 : la base de données %2 est inconnue.\n%3": "Line %1: the database %2 is unknown.\n%3",
    "Ligne %1 : la table %2 est inconnue dans la base de données %3.\n%4":
        "Line %1: the table %2 is unknown in the database %3.\n%4",
    "Ligne %1 : ligne incomplète, %2 champs attendus.\n%3":
        "Line %1: incomplete line, %2 fields expected.\n%3",
    "Ligne %1 : seules les bases de données GEN et WPT sont modifiées ici.\n%2":
        "Line %1: only the GEN and WPT databases are changed here.\n%2",
    "Ligne %1 : suppression de la table %2 annulée.\n%3": "Line %1: deletion of table %2 cancelled.\n%3",

    # Main window: tabs, buttons, labels
    "Mises à jour": "Updates",
    "Mise à jour": "Update",
    "Modifications": "Changes",
    "Table de travail": "Working table",
    "APT - Aérodrome": "APT - Airport",
    "COM - Fréquence radio": "COM - Radio frequency",
    "RWY - Piste": "RWY - Runway",
    "ILS - Aide à l'atterrissage": "ILS - Landing aid",
    "NAV - Aide à la navigation": "NAV - Navigation aid",
    "WPT - Point de report": "WPT - Waypoint",
    "Valeur recherchée": "Search value",
    "Extraire l'aéroport": "Extract airport",
    "Table non définie": "Table not defined",
    "Base non définie": "Database not defined",
    "CSV Ajout/Mise à jour": "CSV Add/Update",
    "Nouveau": "New",
    "Nettoyer": "Clear",
    "Nom": "Name",
    "Type": "Type",
    "Taille": "Size",
    "Valeur": "Value",
    "CSV Suppression": "CSV Delete",
    "Annule sélection": "Cancel selection",
    "Efface tout": "Clear all",
    "Efface lignes": "Clear lines",
    "CSV Enregistre": "CSV Save",
    "CSV Charge": "CSV Load",
    "CSV Exécute": "CSV Execute",
    "CVS Wend2": "CSV Wend2",
    "Type données": "Data type",
    "COM": "COM",
    "ILS": "ILS",
    "NAV": "NAV",
    "WPT High": "WPT High",
    "WPT Low": "WPT Low",
    "WPT Both": "WPT Both",
    "WPT Terminal": "WPT Terminal",
    "Type coordonnées": "Coordinate type",
    "44 09 09 N - 005 20 31 E\n\n48º59’58.1”N002º37’25.7”E\n\n49° 26’ 10.9” N - 002° 09’ 11.5” E":
        "44 09 09 N - 005 20 31 E\n\n48º59’58.1”N002º37’25.7”E\n\n49° 26’ 10.9” N - 002° 09’ 11.5” E",
    "443630.1N - 0030944.7E": "443630.1N - 0030944.7E",
    "N 48 32 19 E 012 56 52": "N 48 32 19 E 012 56 52",
    "Ajouter": "Add",
    "DAFIF Airport": "DAFIF Airport",
    "DAFIF Runway": "DAFIF Runway",
    "DAFIF NAV": "DAFIF NAV",
    "DAFIF ILS": "DAFIF ILS",
    "DAFIF Waypoint": "DAFIF Waypoint",
    "DAFIF ATS": "DAFIF ATS",
    "DAFIF COM": "DAFIF COM",
    "A propos": "About",
    "toolBar": "toolBar",
    "A propos de Qt": "About Qt",

    # Main window: converters
    "Ligne NAV de %1 champ(s) ignorée, %2 champs séparés par des tabulations attendus : %3":
        "NAV line of %1 field(s) skipped, %2 tab-separated fields expected: %3",
    "Ligne Wend2 de %1 champ(s) ignorée, %2 attendus": "Wend2 line of %1 field(s) skipped, %2 expected",
    "%1 colonnes au lieu de %2": "%1 columns instead of %2",

    # Main window: start-up, About, dialogs and boxes
    "Sélectionner le répertoire de Wend Tarsel": "Select the Wend Tarsel directory",
    "Sélectionner le répertoire de travail": "Select the working directory",
    "Tarsel Editor - Version %1": "Tarsel Editor - Version %1",
    "Tarsel Editor": "Tarsel Editor",
    "A propos de Tarsel Editor": "About Tarsel Editor",
    "Tarsel Editor\nÉditeur des bases de données de Wend Tarsel, réalisé par les contributeurs du projet Tarsel Editor\nversion %1":
        "Tarsel Editor\nEditor of the Wend Tarsel databases, made by the contributors of the Tarsel Editor project\nversion %1",
    "Voulez vous effacer les données existantes ?": "Do you want to clear the existing data?",
    "Import de données CSV": "CSV data import",
    "Charger un fichier de données CSV": "Load a CSV data file",
    "Fichier TXT - (*.txt);;Tous (*.*)": "TXT file - (*.txt);;All files (*.*)",
    "Import de données DAFIF : NAV": "DAFIF data import: NAV",
    "Charger un fichier DAFIF : NAV": "Load a DAFIF file: NAV",
    "Import de données DAFIF : WPT": "DAFIF data import: WPT",
    "Charger un fichier DAFIF : WPT": "Load a DAFIF file: WPT",
    "Import de données DAFIF : ILS": "DAFIF data import: ILS",
    "Charger un fichier DAFIF : ILS": "Load a DAFIF file: ILS",
    "Import de données DAFIF : COM": "DAFIF data import: COM",
    "Charger un fichier DAFIF : COM": "Load a DAFIF file: COM",
    "Import de données DAFIF : ATS": "DAFIF data import: ATS",
    "Charger un fichier DAFIF : ATS": "Load a DAFIF file: ATS",
    "Import de données DAFIF : APT": "DAFIF data import: APT",
    "Charger un fichier DAFIF : APT": "Load a DAFIF file: APT",
    "Import de données DAFIF : RWY": "DAFIF data import: RWY",
    "Charger un fichier DAFIF : RWY": "Load a DAFIF file: RWY",
    "Enregistrer les données CSV sous": "Save the CSV data as",
    "Attention vous allez modifier les bases de données.\nCes modifications sont irréversibles.\nVoulez vous continuer ?":
        "Warning: you are about to change the databases.\nThese changes cannot be undone.\nDo you want to continue?",
    "Certaines lignes n'ont pas été exécutées :\n\n%1": "Some lines were not executed:\n\n%1",
    "... et %1 autres lignes.": "... and %1 more lines.",
    "Il ne peut y avoir plus d'un aéroport sélectionné.\nVous devez saisir un code OACI complet.\nVérifier que le code OACI comporte bien 4 caractères":
        "There cannot be more than one airport selected.\nYou must enter a complete ICAO code.\nCheck that the ICAO code has exactly 4 characters",
    "Suppresion des données": "Deleting data",
    "Voulez vous supprimer les données existantes (conseillé) ?\n":
        "Do you want to delete the existing data (recommended)?\n",

    # Connection manager
    "Ouverture de la base de données impossible.": "Cannot open the database.",
    'Impossible d"établir la connexion avec %1.': "Cannot connect to %1.",
    "Erreur de version de base de données": "Database version error",
    "M3D : La version attendue est %1.\nLa version trouvée est %2.\nLe programme va s'arréter.":
        "M3D: The expected version is %1.\nThe version found is %2.\nThe program will stop.",
}

# Visible text inside rich-text tool tips and help pages, French -> English.
# Looked up without the surrounding blanks, which are kept.
FRAGMENTS = {
    # Help page of the "Mises à jour" tab
    "Mise à jour des bases de données": "Updating the databases",
    "Pour mettre à jour votre base de données il vous suffit de sélectionner un fichier de mise à jour grâce au bouton ci-dessous.":
        "To update your database, just select an update file with the button below.",
    "Ces fichiers sont de la forme xxx.CSV.": "These files are named xxx.CSV.",
    "Attention": "Warning",
    "Ces mises à jour sont irréversibles.": "These updates cannot be undone.",
    "Vous pouvez toutefois effectuer une copie de sauvegarde de vos bases de données personnalisées en allant dans le répertoire ../SQL de Wend Tarsel.":
        "You can however make a backup copy of your customised databases in the ../SQL directory of Wend Tarsel.",
    "Les fichiers concernés sont": "The files concerned are",
    "&nbsp;&nbsp;- GEN_Rxx.DB pour les aéroports et navaids": "&nbsp;&nbsp;- GEN_Rxx.DB for airports and navaids",
    "&nbsp;&nbsp;- WPT_Rxx.DB pour les points de reports": "&nbsp;&nbsp;- WPT_Rxx.DB for waypoints",
    "&nbsp;&nbsp;- M3D_Rxx.DB pour les objets en 3D": "&nbsp;&nbsp;- M3D_Rxx.DB for 3D objects",
    "&nbsp;&nbsp;- OBJ_Rxx.DB pour les scénes": "&nbsp;&nbsp;- OBJ_Rxx.DB for scenes",
    "&nbsp;&nbsp;- TXY_Rxx.DB pour les taxiways": "&nbsp;&nbsp;- TXY_Rxx.DB for taxiways",

    # Tool tips of the "Modifications" tab
    "Recherche données": "Data search",
    "Sélectionne la table de la base données dans laquelle vous souhaitez rechercher des informations.":
        "Selects the database table in which you want to search for information.",
    "Saisir ici l'identicfication de la donnée à rechercher.": "Enter here the identifier of the data to search for.",
    "Extraction aéroport": "Airport extraction",
    "Grace à ce bouton vous pouvez extraire toutes les données concernant un aéroport (APT, COM, ILS, RWY).":
        "With this button you can extract all the data of an airport (APT, COM, ILS, RWY).",
    "Ne sont pas extraites les données concernant les taxiways et scènes 3D.":
        "Taxiway and 3D scene data are not extracted.",
    "Vous pouvez utilisez le résultat pour échanger les données avec d'autres utilisateurs.":
        "You can use the result to exchange data with other users.",
    "Ajout ou Modification d'un enregistrement": "Adding or changing a record",
    "Ce bouton vous permet d'ajouter à la liste d'export l'enregistrement en cours d'édition.":
        "This button adds the record being edited to the export list.",
    "Ceci permettra à d'autres utilisateurs d'ajouter cet enregistrement à leur propre base ou bien de la modifier avec ces mêmes données.":
        "Other users can then add this record to their own database or update it with the same data.",
    "Nouvel enregistrement": "New record",
    "Efface le formulaire ci contre.": "Clears the form beside.",
    "Nettoyage": "Clearing",
    "Efface la zone de modiication d'un enregistrement ainsi que la zone d'export en dessous.":
        "Clears the record editing area and the export area below it.",
    "Exportation des données": "Data export",
    "Ajoute le ou les enregistrement sélectionnés à la liste d'exportation au format CSV pour ajout/modification dans la base.":
        "Adds the selected record(s) to the export list in CSV format, to be added or updated in the database.",
    "Ajoute le ou les enregistrement sélectionnés à la liste d'exportation au format CSV pour suppression dans la base.":
        "Adds the selected record(s) to the export list in CSV format, to be deleted from the database.",
    "Annule la sélection.": "Cancels the selection.",
    "Nettoyage de la zone d'export": "Clearing the export area",
    "Vide la zone d'export.": "Empties the export area.",
    "Efface les lignes sélectionnées de la zone d'export.": "Removes the selected lines from the export area.",
    "Les données destinées à l'export pour d'autres utilisateurs ou la sauvegarde sont enregistrées dans un fichier texte.":
        "The data to export for other users or for backup are saved in a text file.",
    "Expert": "Expert",
    "Les données sont enregistrées au format CSV (Comma Separated Value) que vous pouvez modifier si besoin dans un simple éditeur de texte ou mieux un tableur.":
        "The data are saved in CSV format (Comma Separated Values), which you can edit if needed in a plain text editor or, better, a spreadsheet.",
    "Importation de données": "Data import",
    "Importe des données  d'échanges préalablement enregistrées au format CSV.":
        "Imports exchange data previously saved in CSV format.",
    "Vous pouvez ainsi modifier les données de votre base en utilisant ensuite le bouton d'exécution des modifications.":
        "You can then change the data of your database with the button that executes the changes.",
    ": toutes ces modifications ou suppressions sont irréversibles.": ": all these changes and deletions cannot be undone.",
    "Importation de données : exécution de la requête (CSV)": "Data import: running the request (CSV)",
    "Les données préalablement chargées sont maintenant transférées dans la base de données.":
        "The data loaded beforehand are now transferred to the database.",
    "Les données au format CSV, que vous pouvez modifier au préalable si besoin, sont transférées et la base de données est modifiée par :":
        "The data in CSV format, which you can edit beforehand if needed, are transferred and the database is changed by:",
    "- ajout d'enregistrement": "- adding records",
    "- modification d'enregistrement": "- changing records",
    "- suppresion d'enregistrement": "- deleting records",
}

MESSAGE_RE = re.compile(r"<message(?P<attrs>[^>]*)>(?P<body>.*?)</message>", re.S)
CONTEXT_RE = re.compile(r"<context>\s*<name>(?P<name>.*?)</name>(?P<body>.*?)</context>", re.S)
SOURCE_RE = re.compile(r"<source>(?P<text>.*?)</source>", re.S)
TRANSLATION_RE = re.compile(r"<translation(?P<attrs>[^>]*?)(?:/>|>(?P<text>.*?)</translation>)", re.S)
TAG_RE = re.compile(r"(<[^>]*>)")


def xml_escape(text):
    return (text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
            .replace('"', "&quot;").replace("'", "&apos;"))


def xml_unescape(text):
    return html.unescape(text)


def translate_rich_text(source, missing):
    """Translates the visible text of an HTML source, keeping every tag."""
    parts = TAG_RE.split(source)
    out = []
    in_head = False
    for part in parts:
        if part.startswith("<"):
            lowered = part.lower()
            if lowered.startswith("<head"):
                in_head = not lowered.endswith("/>")
            elif lowered.startswith("</head"):
                in_head = False
            out.append(part)
            continue
        stripped = part.strip()
        if not stripped or in_head:
            out.append(part)
            continue
        english = FRAGMENTS.get(stripped)
        if english is None:
            missing.append(stripped)
            out.append(part)
            continue
        lead = part[: len(part) - len(part.lstrip())]
        trail = part[len(part.rstrip()):]
        out.append(lead + english + trail)
    return "".join(out)


def translate(context, source, missing):
    if (context, source) in CONTEXT_TEXTS:
        return CONTEXT_TEXTS[(context, source)]
    if source in TEXTS:
        return TEXTS[source]
    if source.lstrip().startswith("<"):
        fragment_missing = []
        english = translate_rich_text(source, fragment_missing)
        if not fragment_missing:
            return english
        missing.extend("%s: fragment %r" % (context, f) for f in fragment_missing)
        return None
    missing.append("%s: %r" % (context, source))
    return None


def fill(text, force):
    missing = []
    filled = 0

    def do_context(cm):
        nonlocal filled
        context = xml_unescape(cm.group("name"))

        def do_message(mm):
            nonlocal filled
            body = mm.group("body")
            sm = SOURCE_RE.search(body)
            tm = TRANSLATION_RE.search(body)
            if not sm or not tm:
                return mm.group(0)
            unfinished = 'type="unfinished"' in tm.group("attrs")
            current = tm.group("text") or ""
            if not force and not unfinished and current:
                return mm.group(0)
            if 'numerus="yes"' in mm.group("attrs"):
                missing.append("%s: numerus form not handled: %r" % (context, sm.group("text")))
                return mm.group(0)
            english = translate(context, xml_unescape(sm.group("text")), missing)
            if english is None:
                return mm.group(0)
            filled += 1
            new_tr = "<translation>%s</translation>" % xml_escape(english)
            body = body[: tm.start()] + new_tr + body[tm.end():]
            return "<message%s>%s</message>" % (mm.group("attrs"), body)

        return cm.group(0)[: cm.start("body") - cm.start()] + MESSAGE_RE.sub(do_message, cm.group("body")) \
            + cm.group(0)[cm.end("body") - cm.start():]

    text = CONTEXT_RE.sub(do_context, text)
    return text, filled, missing


def main(argv):
    force = "--force" in argv
    path = TS_FILE
    for arg in argv[1:]:
        if not arg.startswith("--"):
            path = Path(arg)
    text = path.read_text(encoding="utf-8")
    if 'language="en_US"' not in text or 'sourcelanguage="fr_FR"' not in text:
        text = re.sub(r"<TS [^>]*>", '<TS version="2.1" language="en_US" sourcelanguage="fr_FR">', text, count=1)
    text, filled, missing = fill(text, force)
    path.write_text(text, encoding="utf-8")
    print("%s: %d message(s) filled" % (path, filled))
    if missing:
        print("No English text for:", file=sys.stderr)
        for m in missing:
            print("  " + m, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
