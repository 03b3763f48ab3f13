<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="fr_FR">
<context>
    <name>CDialogLatLon</name>
    <message>
        <source>Lat/Lon</source>
        <translation>Lat/Lon</translation>
    </message>
    <message>
        <source>Latitude</source>
        <translation>Latitude</translation>
    </message>
    <message>
        <source>N</source>
        <translation>N</translation>
    </message>
    <message>
        <source>S</source>
        <translation>S</translation>
    </message>
    <message>
        <source>°</source>
        <translation>°</translation>
    </message>
    <message>
        <source>&apos;</source>
        <translation>&apos;</translation>
    </message>
    <message>
        <source>&quot;</source>
        <translation>&quot;</translation>
    </message>
    <message>
        <source>Longitude</source>
        <translation>Longitude</translation>
    </message>
    <message>
        <source>E</source>
        <translation>E</translation>
    </message>
    <message>
        <source>W</source>
        <translation>W</translation>
    </message>
</context>
<context>
    <name>CIODataBase</name>
    <message>
        <source>Ouvrir un fichier d&apos;import</source>
        <translation>Open an import file</translation>
    </message>
    <message>
        <source>Fichier Tarsel Export (*.CSV);;Tous (*.*)</source>
        <translation>Tarsel export file (*.CSV);;All files (*.*)</translation>
    </message>
    <message>
        <source>Attention</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Vous allez effacer la totalité des données de la table %1.
Voulez vous continuer ?</source>
        <translation>You are about to delete all the data of table %1.
Do you want to continue?</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>L&apos;import a été annulé.</source>
        <translation>The import was cancelled.</translation>
    </message>
    <message>
        <source>Il y a eu des erreurs à l&apos;importation
%1</source>
        <translation>There were errors during the import
%1</translation>
    </message>
    <message>
        <source>Erreur SQL</source>
        <translation>SQL Error</translation>
    </message>
    <message>
        <source>Importation</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>Importation terminée
 %1</source>
        <translation>Import finished
 %1</translation>
    </message>
    <message>
        <source>La base de données %1 est inconnue.
%2</source>
        <translation>The database %1 is unknown.
%2</translation>
    </message>
    <message>
        <source>La table %1 est inconnue dans la base de données %2.
%3</source>
        <translation>The table %1 is unknown in the database %2.
%3</translation>
    </message>
    <message>
        <source>Ligne %1 : %2 champs au lieu d&apos;au moins %3, ligne ignorée : %4</source>
        <translation>Line %1: %2 fields instead of at least %3, line skipped: %4</translation>
    </message>
    <message>
        <source>Ligne %1 : le nom de base OSM &quot;%2&quot; est refusé, ce doit être le nom d&apos;un fichier du répertoire %3.</source>
        <translation>Line %1: the OSM database name &quot;%2&quot; is refused, it must be the name of a file in the directory %3.</translation>
    </message>
    <message>
        <source>Le fichier %1 existe déja.
Voulez vous l&apos;écraser ?</source>
        <translation>The file %1 already exists.
Do you want to overwrite it?</translation>
    </message>
    <message>
        <source>Erreur CSV</source>
        <translation>CSV Error</translation>
    </message>
    <message>
        <source>Erreur d&apos;écriture dans le fichier %1</source>
        <translation>Error while writing the file %1</translation>
    </message>
    <message>
        <source>Exportation</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>%2 NAVAID ont été exportés dans %1</source>
        <translation>%2 NAVAIDs were exported to %1</translation>
    </message>
    <message>
        <source>exportNAV: Impossible d&apos;ouvrir le fichier %1</source>
        <translation>exportNAV: Cannot open the file %1</translation>
    </message>
    <message>
        <source>%2 WAYPOINT ont été exportés dans %1</source>
        <translation>%2 WAYPOINTs were exported to %1</translation>
    </message>
    <message>
        <source>exportWPT: Impossible d&apos;ouvrir le fichier %1</source>
        <translation>exportWPT: Cannot open the file %1</translation>
    </message>
    <message>
        <source>Impossible de trouver l&apos;objet %1 dans la base de donnée %2</source>
        <translation>Cannot find the object %1 in the database %2</translation>
    </message>
    <message>
        <source>exportM3D: Impossible d&apos;ouvrir le fichier %1</source>
        <translation>exportM3D: Cannot open the file %1</translation>
    </message>
    <message>
        <source>L&apos;objet 3D %1 a été enregistré dans %2</source>
        <translation>The 3D object %1 was saved to %2</translation>
    </message>
    <message>
        <source>Impossible de trouver le projet %1 dans la base de donnée %2</source>
        <translation>Cannot find the project %1 in the database %2</translation>
    </message>
    <message>
        <source>exportOBJ: Impossible d&apos;ouvrir le fichier %1</source>
        <translation>exportOBJ: Cannot open the file %1</translation>
    </message>
    <message>
        <source>Le projet 3D %1 a été enregistré dans %2</source>
        <translation>The 3D project %1 was saved to %2</translation>
    </message>
</context>
<context>
    <name>ExchangeApplier</name>
    <message>
        <source>Ligne %1 : ligne incomplète ou inconnue, ignorée.</source>
        <translation>Line %1: incomplete or unknown line, skipped.</translation>
    </message>
    <message>
        <source>Ligne %1 : la colonne %2 n&apos;existe pas dans la table %3, rien n&apos;a été effacé.</source>
        <translation>Line %1: the column %2 does not exist in the table %3, nothing was deleted.</translation>
    </message>
    <message>
        <source>Ligne %1 : %2</source>
        <translation>Line %1: %2</translation>
    </message>
    <message>
        <source>Ligne %1 : non appliquée, la validation a échoué : %2</source>
        <translation>Line %1: not applied, validation failed: %2</translation>
    </message>
</context>
<context>
    <name>ExportListExecutor</name>
    <message>
        <source>Ligne %1 : la base de données %2 est inconnue.
%3</source>
        <translation>Line %1: the database %2 is unknown.
%3</translation>
    </message>
    <message>
        <source>Ligne %1 : la table %2 est inconnue dans la base de données %3.
%4</source>
        <translation>Line %1: the table %2 is unknown in the database %3.
%4</translation>
    </message>
    <message>
        <source>Ligne %1 : ligne incomplète, %2 champs attendus.
%3</source>
        <translation>Line %1: incomplete line, %2 fields expected.
%3</translation>
    </message>
    <message>
        <source>Ligne %1 : seules les bases de données GEN et WPT sont modifiées ici.
%2</source>
        <translation>Line %1: only the GEN and WPT databases are changed here.
%2</translation>
    </message>
    <message>
        <source>Ligne %1 : suppression de la table %2 annulée.
%3</source>
        <translation>Line %1: deletion of table %2 cancelled.
%3</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>MainWindow</source>
        <translation>MainWindow</translation>
    </message>
    <message>
        <source>Mises à jour</source>
        <translation>Updates</translation>
    </message>
    <message>
        <source>&lt;!DOCTYPE HTML PUBLIC &quot;-//W3C//DTD HTML 4.0//EN&quot; &quot;http://www.w3.org/TR/REC-html40/strict.dtd&quot;&gt;&lt;html&gt;&lt;head&gt;&lt;meta name=&quot;qrichtext&quot; content=&quot;1&quot; /&gt;&lt;/head&gt;&lt;body&gt;&lt;p&gt;&lt;img src=&quot;:/images/paste.png&quot; /&gt;&lt;/p&gt;&lt;p style=&quot; margin-top:6px; margin-bottom:6px;&quot;&gt;&lt;span style=&quot; font-size:14pt; font-weight:600; color:#000080;&quot;&gt;Mise à jour des bases de données&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot; margin-top:0px; margin-bottom:0px;&quot;&gt;&lt;span style=&quot; font-size:12pt;&quot;&gt;Pour mettre à jour votre base de données il vous suffit de sélectionner un fichier de mise à jour grâce au bouton ci-dessous.&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot; margin-top:0px; margin-bottom:0px;&quot;&gt;&lt;span style=&quot; font-size:12pt;&quot;&gt;Ces fichiers sont de la forme xxx.CSV.&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot; margin-top:6px; margin-bottom:6px;&quot;&gt;&lt;span style=&quot; font-size:14pt; font-weight:600; color:#ff0000;&quot;&gt;Attention&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot; margin-top:0px; margin-bottom:0px;&quot;&gt;&lt;span style=&quot; font-size:12pt;&quot;&gt;Ces mises à jour sont irréversibles. &lt;/span&gt;&lt;/p&gt;&lt;p style=&quot; margin-top:0px; margin-bottom:0px;&quot;&gt;&lt;span style=&quot; font-size:12pt;&quot;&gt;Vous pouvez toutefois effectuer une copie de sauvegarde de vos bases de données personnalisées en allant dans le répertoire ../SQL de Wend Tarsel.&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot; margin-top:0px; margin-bottom:0px;&quot;&gt;&lt;span style=&quot; font-size:12pt;&quot;&gt;Les fichiers concernés sont &lt;/span&gt;&lt;/p&gt;&lt;p style=&quot; margin-top:0px; margin-bottom:0px;&quot;&gt;&lt;span style=&quot; font-size:12pt;&quot;&gt;&amp;nbsp;&amp;nbsp;- GEN_Rxx.DB pour les aéroports et navaids&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot; margin-top:0px; margin-bottom:0px;&quot;&gt;&lt;span style=&quot; font-size:12pt;&quot;&gt;&amp;nbsp;&amp;nbsp;- WPT_Rxx.DB pour les points de reports&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot; margin-top:0px; margin-bottom:0px;&quot;&gt;&lt;span style=&quot; font-size:12pt;&quot;&gt;&amp;nbsp;&amp;nbsp;- M3D_Rxx.DB pour les objets en 3D&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot; margin-top:0px; margin-bottom:0px;&quot;&gt;&lt;span style=&quot; font-size:12pt;&quot;&gt;&amp;nbsp;&amp;nbsp;- OBJ_Rxx.DB pour les scénes&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot; margin-top:0px; margin-bottom:0px;&quot;&gt;&lt;span style=&quot; font-size:12pt;&quot;&gt;&amp;nbsp;&amp;nbsp;- TXY_Rxx.DB pour les taxiways&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;!DOCTYPE HTML PUBLIC &quot;-//W3C//DTD HTML 4.0//EN&quot; &quot;http://www.w3.org/TR/REC-html40/strict.dtd&quot;&gt;&lt;html&gt;&lt;head&gt;&lt;meta name=&quot;qrichtext&quot; content=&quot;1&quot; /&gt;&lt;/head&gt;&lt;body&gt;&lt;p&gt;&lt;img src=&quot;:/images/paste.png&quot; /&gt;&lt;/p&gt;&lt;p style=&quot; margin-top:6px; margin-bottom:6px;&quot;&gt;&lt;span style=&quot; font-size:14pt; font-weight:600; color:#000080;&quot;&gt;Updating the databases&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot; margin-top:0px; margin-bottom:0px;&quot;&gt;&lt;span style=&quot; font-size:12pt;&quot;&gt;To update your database, just select an update file with the button below.&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot; margin-top:0px; margin-bottom:0px;&quot;&gt;&lt;span style=&quot; font-size:12pt;&quot;&gt;These files are named xxx.CSV.&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot; margin-top:6px; margin-bottom:6px;&quot;&gt;&lt;span style=&quot; font-size:14pt; font-weight:600; color:#ff0000;&quot;&gt;Warning&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot; margin-top:0px; margin-bottom:0px;&quot;&gt;&lt;span style=&quot; font-size:12pt;&quot;&gt;These updates cannot be undone. &lt;/span&gt;&lt;/p&gt;&lt;p style=&quot; margin-top:0px; margin-bottom:0px;&quot;&gt;&lt;span style=&quot; font-size:12pt;&quot;&gt;You can however make a backup copy of your customised databases in the ../SQL directory of Wend Tarsel.&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot; margin-top:0px; margin-bottom:0px;&quot;&gt;&lt;span style=&quot; font-size:12pt;&quot;&gt;The files concerned are &lt;/span&gt;&lt;/p&gt;&lt;p style=&quot; margin-top:0px; margin-bottom:0px;&quot;&gt;&lt;span style=&quot; font-size:12pt;&quot;&gt;&amp;nbsp;&amp;nbsp;- GEN_Rxx.DB for airports and navaids&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot; margin-top:0px; margin-bottom:0px;&quot;&gt;&lt;span style=&quot; font-size:12pt;&quot;&gt;&amp;nbsp;&amp;nbsp;- WPT_Rxx.DB for waypoints&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot; margin-top:0px; margin-bottom:0px;&quot;&gt;&lt;span style=&quot; font-size:12pt;&quot;&gt;&amp;nbsp;&amp;nbsp;- M3D_Rxx.DB for 3D objects&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot; margin-top:0px; margin-bottom:0px;&quot;&gt;&lt;span style=&quot; font-size:12pt;&quot;&gt;&amp;nbsp;&amp;nbsp;- OBJ_Rxx.DB for scenes&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot; margin-top:0px; margin-bottom:0px;&quot;&gt;&lt;span style=&quot; font-size:12pt;&quot;&gt;&amp;nbsp;&amp;nbsp;- TXY_Rxx.DB for taxiways&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Mise à jour</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>Modifications</source>
        <translation>Changes</translation>
    </message>
    <message>
        <source>Table de travail</source>
        <translation>Working table</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:12pt; color:#0000ff;&quot;&gt;Recherche données&lt;/span&gt;&lt;/p&gt;&lt;p&gt;Sélectionne la table de la base données dans laquelle vous souhaitez rechercher des informations.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:12pt; color:#0000ff;&quot;&gt;Data search&lt;/span&gt;&lt;/p&gt;&lt;p&gt;Selects the database table in which you want to search for information.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>APT - Aérodrome</source>
        <translation>APT - Airport</translation>
    </message>
    <message>
        <source>COM - Fréquence radio</source>
        <translation>COM - Radio frequency</translation>
    </message>
    <message>
        <source>RWY - Piste</source>
        <translation>RWY - Runway</translation>
    </message>
    <message>
        <source>ILS - Aide à l&apos;atterrissage</source>
        <translation>ILS - Landing aid</translation>
    </message>
    <message>
        <source>NAV - Aide à la navigation</source>
        <translation>NAV - Navigation aid</translation>
    </message>
    <message>
        <source>WPT - Point de report</source>
        <translation>WPT - Waypoint</translation>
    </message>
    <message>
        <source>Valeur recherchée</source>
        <translation>Search value</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:12pt; color:#0000ff;&quot;&gt;Recherche données&lt;/span&gt;&lt;/p&gt;&lt;p&gt;Saisir ici l&apos;identicfication de la donnée à rechercher.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:12pt; color:#0000ff;&quot;&gt;Data search&lt;/span&gt;&lt;/p&gt;&lt;p&gt;Enter here the identifier of the data to search for.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:12pt; color:#0000ff;&quot;&gt;Extraction aéroport&lt;/span&gt;&lt;/p&gt;&lt;p&gt;Grace à ce bouton vous pouvez extraire toutes les données concernant un aéroport (APT, COM, ILS, RWY). &lt;/p&gt;&lt;p&gt;Ne sont pas extraites les données concernant les taxiways et scènes 3D.&lt;/p&gt;&lt;p&gt;Vous pouvez utilisez le résultat pour échanger les données avec d&apos;autres utilisateurs.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:12pt; color:#0000ff;&quot;&gt;Airport extraction&lt;/span&gt;&lt;/p&gt;&lt;p&gt;With this button you can extract all the data of an airport (APT, COM, ILS, RWY). &lt;/p&gt;&lt;p&gt;Taxiway and 3D scene data are not extracted.&lt;/p&gt;&lt;p&gt;You can use the result to exchange data with other users.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Extraire l&apos;aéroport</source>
        <translation>Extract airport</translation>
    </message>
    <message>
        <source>Table non définie</source>
        <translation>Table not defined</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;img src=&quot;:/images/paste.png&quot;/&gt; &lt;span style=&quot; font-size:12pt; color:#0000ff;&quot;&gt;Ajout ou Modification d&apos;un enregistrement&lt;/span&gt;&lt;/p&gt;&lt;p&gt;Ce bouton vous permet d&apos;ajouter à la liste d&apos;export l&apos;enregistrement en cours d&apos;édition.&lt;/p&gt;&lt;p&gt;Ceci permettra à d&apos;autres utilisateurs d&apos;ajouter cet enregistrement à leur propre base ou bien de la modifier avec ces mêmes données.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;img src=&quot;:/images/paste.png&quot;/&gt; &lt;span style=&quot; font-size:12pt; color:#0000ff;&quot;&gt;Adding or changing a record&lt;/span&gt;&lt;/p&gt;&lt;p&gt;This button adds the record being edited to the export list.&lt;/p&gt;&lt;p&gt;Other users can then add this record to their own database or update it with the same data.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>CSV Ajout/Mise à jour</source>
        <translation>CSV Add/Update</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;img src=&quot;:/images/new.png&quot;/&gt; &lt;span style=&quot; font-size:12pt; color:#0000ff;&quot;&gt;Nouvel enregistrement&lt;/span&gt;&lt;/p&gt;&lt;p&gt;Efface le formulaire ci contre.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;img src=&quot;:/images/new.png&quot;/&gt; &lt;span style=&quot; font-size:12pt; color:#0000ff;&quot;&gt;New record&lt;/span&gt;&lt;/p&gt;&lt;p&gt;Clears the form beside.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Nouveau</source>
        <translation>New</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:12pt; color:#0000ff;&quot;&gt;Nettoyage&lt;/span&gt;&lt;/p&gt;&lt;p&gt;Efface la zone de modiication d&apos;un enregistrement ainsi que la zone d&apos;export en dessous.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:12pt; color:#0000ff;&quot;&gt;Clearing&lt;/span&gt;&lt;/p&gt;&lt;p&gt;Clears the record editing area and the export area below it.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Nettoyer</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Nom</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Taille</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>Valeur</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:12pt; color:#0000ff;&quot;&gt;Exportation des données&lt;/span&gt;&lt;/p&gt;&lt;p&gt;Ajoute le ou les enregistrement sélectionnés à la liste d&apos;exportation au format CSV pour ajout/modification dans la base.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:12pt; color:#0000ff;&quot;&gt;Data export&lt;/span&gt;&lt;/p&gt;&lt;p&gt;Adds the selected record(s) to the export list in CSV format, to be added or updated in the database.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:12pt; color:#0000ff;&quot;&gt;Exportation des données&lt;/span&gt;&lt;/p&gt;&lt;p&gt;Ajoute le ou les enregistrement sélectionnés à la liste d&apos;exportation au format CSV pour suppression dans la base.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:12pt; color:#0000ff;&quot;&gt;Data export&lt;/span&gt;&lt;/p&gt;&lt;p&gt;Adds the selected record(s) to the export list in CSV format, to be deleted from the database.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>CSV Suppression</source>
        <translation>CSV Delete</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:12pt; color:#0000ff;&quot;&gt;Exportation des données &lt;/span&gt;&lt;/p&gt;&lt;p&gt;Annule la sélection.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:12pt; color:#0000ff;&quot;&gt;Data export &lt;/span&gt;&lt;/p&gt;&lt;p&gt;Cancels the selection.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Annule sélection</source>
        <translation>Cancel selection</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:12pt; color:#0000ff;&quot;&gt;Nettoyage de la zone d&apos;export&lt;/span&gt;&lt;/p&gt;&lt;p&gt;Vide la zone d&apos;export.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:12pt; color:#0000ff;&quot;&gt;Clearing the export area&lt;/span&gt;&lt;/p&gt;&lt;p&gt;Empties the export area.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Efface tout</source>
        <translation>Clear all</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:12pt; color:#0000ff;&quot;&gt;Nettoyage de la zone d&apos;export&lt;/span&gt;&lt;/p&gt;&lt;p&gt;Efface les lignes sélectionnées de la zone d&apos;export.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:12pt; color:#0000ff;&quot;&gt;Clearing the export area&lt;/span&gt;&lt;/p&gt;&lt;p&gt;Removes the selected lines from the export area.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Efface lignes</source>
        <translation>Clear lines</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:12pt; color:#0000ff;&quot;&gt;Exportation des données&lt;/span&gt;&lt;/p&gt;&lt;p&gt;Les données destinées à l&apos;export pour d&apos;autres utilisateurs ou la sauvegarde sont enregistrées dans un fichier texte.&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; color:#ff0000;&quot;&gt;Expert&lt;/span&gt;&lt;/p&gt;&lt;p&gt;Les données sont enregistrées au format CSV (Comma Separated Value) que vous pouvez modifier si besoin dans un simple éditeur de texte ou mieux un tableur.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:12pt; color:#0000ff;&quot;&gt;Data export&lt;/span&gt;&lt;/p&gt;&lt;p&gt;The data to export for other users or for backup are saved in a text file.&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; color:#ff0000;&quot;&gt;Expert&lt;/span&gt;&lt;/p&gt;&lt;p&gt;The data are saved in CSV format (Comma Separated Values), which you can edit if needed in a plain text editor or, better, a spreadsheet.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>CSV Enregistre</source>
        <translation>CSV Save</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:12pt; color:#0000ff;&quot;&gt;Importation de données&lt;/span&gt;&lt;/p&gt;&lt;p&gt;Importe des données  d&apos;échanges préalablement enregistrées au format CSV.&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; color:#ff0000;&quot;&gt;Expert&lt;/span&gt;&lt;/p&gt;&lt;p&gt;Vous pouvez ainsi modifier les données de votre base en utilisant ensuite le bouton d&apos;exécution des modifications.&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; color:#ff0000;&quot;&gt;Attention&lt;/span&gt; : toutes ces modifications ou suppressions sont irréversibles.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:12pt; color:#0000ff;&quot;&gt;Data import&lt;/span&gt;&lt;/p&gt;&lt;p&gt;Imports exchange data previously saved in CSV format.&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; color:#ff0000;&quot;&gt;Expert&lt;/span&gt;&lt;/p&gt;&lt;p&gt;You can then change the data of your database with the button that executes the changes.&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; color:#ff0000;&quot;&gt;Warning&lt;/span&gt; : all these changes and deletions cannot be undone.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>CSV Charge</source>
        <translation>CSV Load</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:12pt; color:#0000ff;&quot;&gt;Importation de données : exécution de la requête (CSV)&lt;/span&gt;&lt;/p&gt;&lt;p&gt;Les données préalablement chargées sont maintenant transférées dans la base de données.&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; color:#ff0000;&quot;&gt;Expert&lt;/span&gt;&lt;/p&gt;&lt;p&gt;Les données au format CSV, que vous pouvez modifier au préalable si besoin, sont transférées et la base de données est modifiée par :&lt;/p&gt;&lt;p&gt;- ajout d&apos;enregistrement&lt;/p&gt;&lt;p&gt;- modification d&apos;enregistrement&lt;/p&gt;&lt;p&gt;- suppresion d&apos;enregistrement&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; color:#ff0000;&quot;&gt;Attention&lt;/span&gt; : toutes ces modifications ou suppressions sont irréversibles.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:12pt; color:#0000ff;&quot;&gt;Data import: running the request (CSV)&lt;/span&gt;&lt;/p&gt;&lt;p&gt;The data loaded beforehand are now transferred to the database.&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; color:#ff0000;&quot;&gt;Expert&lt;/span&gt;&lt;/p&gt;&lt;p&gt;The data in CSV format, which you can edit beforehand if needed, are transferred and the database is changed by:&lt;/p&gt;&lt;p&gt;- adding records&lt;/p&gt;&lt;p&gt;- changing records&lt;/p&gt;&lt;p&gt;- deleting records&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; color:#ff0000;&quot;&gt;Warning&lt;/span&gt; : all these changes and deletions cannot be undone.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>CSV Exécute</source>
        <translation>CSV Execute</translation>
    </message>
    <message>
        <source>CVS Wend2</source>
        <translation>CSV Wend2</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>Type données</source>
        <translation>Data type</translation>
    </message>
    <message>
        <source>COM</source>
        <translation>COM</translation>
    </message>
    <message>
        <source>ILS</source>
        <translation>ILS</translation>
    </message>
    <message>
        <source>NAV</source>
        <translation>NAV</translation>
    </message>
    <message>
        <source>WPT High</source>
        <translation>WPT High</translation>
    </message>
    <message>
        <source>WPT Low</source>
        <translation>WPT Low</translation>
    </message>
    <message>
        <source>WPT Both</source>
        <translation>WPT Both</translation>
    </message>
    <message>
        <source>WPT Terminal</source>
        <translation>WPT Terminal</translation>
    </message>
    <message>
        <source>Type coordonnées</source>
        <translation>Coordinate type</translation>
    </message>
    <message>
        <source>44 09 09 N - 005 20 31 E

48º59’58.1”N002º37’25.7”E

49° 26’ 10.9” N - 002° 09’ 11.5” E</source>
        <translation>44 09 09 N - 005 20 31 E

48º59’58.1”N002º37’25.7”E

49° 26’ 10.9” N - 002° 09’ 11.5” E</translation>
    </message>
    <message>
        <source>443630.1N - 0030944.7E</source>
        <translation>443630.1N - 0030944.7E</translation>
    </message>
    <message>
        <source>N 48 32 19 E 012 56 52</source>
        <translation>N 48 32 19 E 012 56 52</translation>
    </message>
    <message>
        <source>Ajouter</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>DAFIF Airport</source>
        <translation>DAFIF Airport</translation>
    </message>
    <message>
        <source>DAFIF Runway</source>
        <translation>DAFIF Runway</translation>
    </message>
    <message>
        <source>DAFIF NAV</source>
        <translation>DAFIF NAV</translation>
    </message>
    <message>
        <source>DAFIF ILS</source>
        <translation>DAFIF ILS</translation>
    </message>
    <message>
        <source>DAFIF Waypoint</source>
        <translation>DAFIF Waypoint</translation>
    </message>
    <message>
        <source>DAFIF ATS</source>
        <translation>DAFIF ATS</translation>
    </message>
    <message>
        <source>DAFIF COM</source>
        <translation>DAFIF COM</translation>
    </message>
    <message>
        <source>A propos</source>
        <translation>About</translation>
    </message>
    <message>
        <source>toolBar</source>
        <translation>toolBar</translation>
    </message>
    <message>
        <source>A propos de Qt</source>
        <translation>About Qt</translation>
    </message>
    <message>
        <source>Ligne NAV de %1 champ(s) ignorée, %2 champs séparés par des tabulations attendus : %3</source>
        <translation>NAV line of %1 field(s) skipped, %2 tab-separated fields expected: %3</translation>
    </message>
    <message>
        <source>Ligne Wend2 de %1 champ(s) ignorée, %2 attendus</source>
        <translation>Wend2 line of %1 field(s) skipped, %2 expected</translation>
    </message>
    <message>
        <source>%1 colonnes au lieu de %2</source>
        <translation>%1 columns instead of %2</translation>
    </message>
    <message>
        <source>Sélectionner le répertoire de Wend Tarsel</source>
        <translation>Select the Wend Tarsel directory</translation>
    </message>
    <message>
        <source>Sélectionner le répertoire de travail</source>
        <translation>Select the working directory</translation>
    </message>
    <message>
        <source>Tarsel Editor - Version %1</source>
        <translation>Tarsel Editor - Version %1</translation>
    </message>
    <message>
        <source>Base non définie</source>
        <translation>Database not defined</translation>
    </message>
    <message>
        <source>A propos de Tarsel Editor</source>
        <translation>About Tarsel Editor</translation>
    </message>
    <message>
        <source>Tarsel Editor
Éditeur des bases de données de Wend Tarsel, réalisé par les contributeurs du projet Tarsel Editor
version %1</source>
        <translation>Tarsel Editor
Editor of the Wend Tarsel databases, made by the contributors of the Tarsel Editor project
version %1</translation>
    </message>
    <message>
        <source>Voulez vous effacer les données existantes ?</source>
        <translation>Do you want to clear the existing data?</translation>
    </message>
    <message>
        <source>Import de données CSV</source>
        <translation>CSV data import</translation>
    </message>
    <message>
        <source>Charger un fichier de données CSV</source>
        <translation>Load a CSV data file</translation>
    </message>
    <message>
        <source>Fichier Tarsel Export (*.CSV);;Tous (*.*)</source>
        <translation>Tarsel export file (*.CSV);;All files (*.*)</translation>
    </message>
    <message>
        <source>Fichier TXT - (*.txt);;Tous (*.*)</source>
        <translation>TXT file - (*.txt);;All files (*.*)</translation>
    </message>
    <message>
        <source>Import de données DAFIF : NAV</source>
        <translation>DAFIF data import: NAV</translation>
    </message>
    <message>
        <source>Charger un fichier DAFIF : NAV</source>
        <translation>Load a DAFIF file: NAV</translation>
    </message>
    <message>
        <source>Import de données DAFIF : WPT</source>
        <translation>DAFIF data import: WPT</translation>
    </message>
    <message>
        <source>Charger un fichier DAFIF : WPT</source>
        <translation>Load a DAFIF file: WPT</translation>
    </message>
    <message>
        <source>Import de données DAFIF : ILS</source>
        <translation>DAFIF data import: ILS</translation>
    </message>
    <message>
        <source>Charger un fichier DAFIF : ILS</source>
        <translation>Load a DAFIF file: ILS</translation>
    </message>
    <message>
        <source>Import de données DAFIF : COM</source>
        <translation>DAFIF data import: COM</translation>
    </message>
    <message>
        <source>Charger un fichier DAFIF : COM</source>
        <translation>Load a DAFIF file: COM</translation>
    </message>
    <message>
        <source>Import de données DAFIF : ATS</source>
        <translation>DAFIF data import: ATS</translation>
    </message>
    <message>
        <source>Charger un fichier DAFIF : ATS</source>
        <translation>Load a DAFIF file: ATS</translation>
    </message>
    <message>
        <source>Enregistrer les données CSV sous</source>
        <translation>Save the CSV data as</translation>
    </message>
    <message>
        <source>Tarsel Editor</source>
        <translation>Tarsel Editor</translation>
    </message>
    <message>
        <source>Attention vous allez modifier les bases de données.
Ces modifications sont irréversibles.
Voulez vous continuer ?</source>
        <translation>Warning: you are about to change the databases.
These changes cannot be undone.
Do you want to continue?</translation>
    </message>
    <message>
        <source>Attention</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Vous allez effacer la totalité des données de la table %1.
Voulez vous continuer ?</source>
        <translation>You are about to delete all the data of table %1.
Do you want to continue?</translation>
    </message>
    <message>
        <source>Certaines lignes n&apos;ont pas été exécutées :

%1</source>
        <translation>Some lines were not executed:

%1</translation>
    </message>
    <message>
        <source>... et %1 autres lignes.</source>
        <translation>... and %1 more lines.</translation>
    </message>
    <message>
        <source>Il ne peut y avoir plus d&apos;un aéroport sélectionné.
Vous devez saisir un code OACI complet.
Vérifier que le code OACI comporte bien 4 caractères</source>
        <translation>There cannot be more than one airport selected.
You must enter a complete ICAO code.
Check that the ICAO code has exactly 4 characters</translation>
    </message>
    <message>
        <source>Suppresion des données</source>
        <translation>Deleting data</translation>
    </message>
    <message>
        <source>Voulez vous supprimer les données existantes (conseillé) ?
</source>
        <translation>Do you want to delete the existing data (recommended)?
</translation>
    </message>
    <message>
        <source>Carte</source>
        <translation>Map</translation>
    </message>
    <message>
        <source>Affichage</source>
        <translation>View</translation>
    </message>
</context>
<context>
    <name>MapView</name>
    <message>
        <source>Lecture des données...</source>
        <translation>Reading the data...</translation>
    </message>
</context>
<context>
    <name>SqlMgr</name>
    <message>
        <source>Ouverture de la base de données impossible.</source>
        <translation>Cannot open the database.</translation>
    </message>
    <message>
        <source>Impossible d&quot;établir la connexion avec %1.</source>
        <translation>Cannot connect to %1.</translation>
    </message>
    <message>
        <source>Erreur de version de base de données</source>
        <translation>Database version error</translation>
    </message>
    <message>
        <source>M3D : La version attendue est %1.
La version trouvée est %2.
Le programme va s&apos;arréter.</source>
        <translation>M3D: The expected version is %1.
The version found is %2.
The program will stop.</translation>
    </message>
    <message>
        <source>SQL Error</source>
        <translation>SQL Error</translation>
    </message>
</context>
</TS>
