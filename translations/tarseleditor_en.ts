<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="fr_FR">
<context>
    <name>ApplyFlow</name>
    <message>
        <source>Sauvegarde impossible</source>
        <translation>Backup impossible</translation>
    </message>
    <message>
        <source>La sauvegarde des bases de données avant la mise à jour a échoué : rien n&apos;a été écrit.
%1</source>
        <translation>The backup of the databases before the update failed: nothing was written.
%1</translation>
    </message>
    <message>
        <source>Mise à jour annulée : lignes 1 à %1 sur %2 appliquées.</source>
        <translation>Update cancelled: lines 1 to %1 of %2 applied.</translation>
    </message>
    <message>
        <source>Mise à jour annulée : aucune des %1 lignes n&apos;a été appliquée.</source>
        <translation>Update cancelled: none of the %1 lines was applied.</translation>
    </message>
    <message>
        <source>La sauvegarde du %1 rétablit les bases de données telles qu&apos;elles étaient avant cette mise à jour (Fichier &gt; Restaurer…).</source>
        <translation>The backup of %1 puts the databases back as they were before this update (File &gt; Restore…).</translation>
    </message>
    <message>
        <source>la liste d&apos;export</source>
        <translation>the export list</translation>
    </message>
    <message numerus="yes">
        <source>Le fichier %1 n&apos;est pas en UTF-8 : %n ligne(s) contiennent des octets qui n&apos;en sont pas (la première, ligne %2 : %3).
Il se lit en Windows-1252 (Latin-1), l&apos;encodage de nombreux tableurs.

Lire le fichier en Windows-1252 ? Sinon, ces lignes seront refusées.</source>
        <translation>
            <numerusform>The file %1 is not UTF-8: %n line holds bytes that are not (line %2: %3).
It reads as Windows-1252 (Latin-1), the encoding of many spreadsheets.

Read the file as Windows-1252? Otherwise that line will be rejected.</numerusform>
            <numerusform>The file %1 is not UTF-8: %n lines hold bytes that are not (the first, line %2: %3).
It reads as Windows-1252 (Latin-1), the encoding of many spreadsheets.

Read the file as Windows-1252? Otherwise these lines will be rejected.</numerusform>
        </translation>
    </message>
    <message>
        <source>Encodage du fichier</source>
        <translation>File encoding</translation>
    </message>
    <message>
        <source>Base de données verrouillée</source>
        <translation>Database locked</translation>
    </message>
</context>
<context>
    <name>BackupStore</name>
    <message>
        <source>Pas assez de place libre sur le disque de %1 : il faut %2 Mo, il reste %3 Mo. Rien n&apos;a été écrit.</source>
        <translation>Not enough free space on the disk of %1: %2 MB are needed, %3 MB are left. Nothing was written.</translation>
    </message>
    <message>
        <source>La base de données %1 ne peut pas être ouverte.</source>
        <translation>The database %1 cannot be opened.</translation>
    </message>
    <message>
        <source>La base de données %1 est verrouillée par un autre programme. Réessayez quand il l&apos;aura libérée.</source>
        <translation>The database %1 is locked by another program. Try again once it has released it.</translation>
    </message>
    <message>
        <source>La base de données %1 ne peut pas être lue : %2</source>
        <translation>The database %1 cannot be read: %2</translation>
    </message>
    <message>
        <source>La copie %1 ne peut pas être créée.</source>
        <translation>The copy %1 cannot be created.</translation>
    </message>
    <message>
        <source>La copie de %1 a échoué : %2</source>
        <translation>The copy of %1 failed: %2</translation>
    </message>
    <message>
        <source>La copie %1 ne peut pas être écrite.</source>
        <translation>The copy %1 cannot be written.</translation>
    </message>
    <message>
        <source>La copie %1 ne peut pas être lue.</source>
        <translation>The copy %1 cannot be read.</translation>
    </message>
    <message>
        <source>Le dossier des sauvegardes %1 ne peut pas être créé.</source>
        <translation>The backup folder %1 cannot be created.</translation>
    </message>
    <message>
        <source>Le manifeste de la sauvegarde %1 ne peut pas être écrit.</source>
        <translation>The manifest of the backup %1 cannot be written.</translation>
    </message>
    <message>
        <source>Cette sauvegarde est vide ou illisible.</source>
        <translation>This backup is empty or unreadable.</translation>
    </message>
    <message>
        <source>Le dossier %1 n&apos;existe plus : rien n&apos;a été restauré.</source>
        <translation>The folder %1 no longer exists: nothing was restored.</translation>
    </message>
    <message>
        <source>La base de données %1 est verrouillée par un autre programme. Fermez-le puis recommencez : rien n&apos;a été restauré.</source>
        <translation>The database %1 is locked by another program. Close it and try again: nothing was restored.</translation>
    </message>
    <message>
        <source>La base de données %1 ne peut pas être ouverte : rien n&apos;a été restauré.</source>
        <translation>The database %1 cannot be opened: nothing was restored.</translation>
    </message>
    <message>
        <source>La restauration de %1 a échoué : le fichier ne peut pas être remplacé.</source>
        <translation>Restoring %1 failed: the file cannot be replaced.</translation>
    </message>
    <message>
        <source>La copie %1 de la sauvegarde %2 est absente ou abîmée : rien n&apos;a été restauré.</source>
        <translation>The copy %1 of the backup %2 is missing or damaged: nothing was restored.</translation>
    </message>
    <message>
        <source>La restauration de %1 a échoué : %2</source>
        <translation>Restoring %1 failed: %2</translation>
    </message>
    <message>
        <source>Le manifeste de la sauvegarde %1 ne peut pas être lu.</source>
        <translation>The manifest of the backup %1 cannot be read.</translation>
    </message>
    <message>
        <source>liste d&apos;export</source>
        <translation>export list</translation>
    </message>
    <message>
        <source>terminée</source>
        <translation>completed</translation>
    </message>
    <message>
        <source>annulée à la ligne %1</source>
        <translation>cancelled at line %1</translation>
    </message>
    <message>
        <source>arrêtée à la ligne %1</source>
        <translation>stopped at line %1</translation>
    </message>
    <message>
        <source>fin inconnue</source>
        <translation>end unknown</translation>
    </message>
    <message>
        <source>La copie %1 de la sauvegarde %2 est absente ou abîmée : elle ne correspond plus à son empreinte enregistrée.</source>
        <translation>The copy %1 of the backup %2 is missing or damaged: it no longer matches its recorded fingerprint.</translation>
    </message>
</context>
<context>
    <name>CDialogLatLon</name>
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
    <message>
        <source>valeur non numérique</source>
        <translation>not a number</translation>
    </message>
    <message>
        <source>Latitude en degrés, de -90 à 90</source>
        <translation>Latitude in degrees, from -90 to 90</translation>
    </message>
    <message>
        <source>Longitude en degrés, de -180 à 180</source>
        <translation>Longitude in degrees, from -180 to 180</translation>
    </message>
    <message>
        <source>Latitude en secondes d&apos;arc, de -324000 à 324000</source>
        <translation>Latitude in arcseconds, from -324000 to 324000</translation>
    </message>
    <message>
        <source>Longitude en secondes d&apos;arc, de -648000 à 1296000</source>
        <translation>Longitude in arcseconds, from -648000 to 1296000</translation>
    </message>
    <message>
        <source>Latitude et longitude</source>
        <translation>Latitude and longitude</translation>
    </message>
    <message>
        <source>Latitude au-delà de 90° (%1 secondes d&apos;arc) : à corriger</source>
        <translation>Latitude beyond 90° (%1 arcseconds): to be corrected</translation>
    </message>
    <message>
        <source>Longitude au-delà de 180° (%1 secondes d&apos;arc) : à corriger</source>
        <translation>Longitude beyond 180° (%1 arcseconds): to be corrected</translation>
    </message>
</context>
<context>
    <name>CGlobalVar</name>
    <message>
        <source>Base de données verrouillée</source>
        <translation>Database locked</translation>
    </message>
    <message>
        <source>Le fichier %1 est verrouillé par un autre programme (le simulateur est peut-être en train de l&apos;écrire).
Réessayer, ou continuer sans cette base de données ?</source>
        <translation>The file %1 is locked by another program (the simulator may be writing to it).
Retry, or go on without this database?</translation>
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
        <source>Import</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>L&apos;import a été annulé.</source>
        <translation>The import was cancelled.</translation>
    </message>
    <message>
        <source>Vous allez effacer la totalité des données de la table %1.
Voulez vous continuer ?</source>
        <translation>You are about to delete all the data of table %1.
Do you want to continue?</translation>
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
        <source>Le fichier %1 existe déjà.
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
        <source>Impossible d&apos;ouvrir le fichier %1</source>
        <translation>Cannot open the file %1</translation>
    </message>
    <message>
        <source>%1 lignes n&apos;ont pas été écrites : %2</source>
        <translation>%1 lines were not written: %2</translation>
    </message>
    <message>
        <source>Impossible de trouver l&apos;objet %1 dans la base de donnée %2</source>
        <translation>Cannot find the object %1 in the database %2</translation>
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
        <source>Le projet 3D %1 a été enregistré dans %2</source>
        <translation>The 3D project %1 was saved to %2</translation>
    </message>
    <message numerus="yes">
        <source>%n NAVAID ont été exportés dans %1</source>
        <translation>
            <numerusform>%n navaid was exported to %1</numerusform>
            <numerusform>%n navaids were exported to %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n WAYPOINT ont été exportés dans %1</source>
        <translation>
            <numerusform>%n waypoint was exported to %1</numerusform>
            <numerusform>%n waypoints were exported to %1</numerusform>
        </translation>
    </message>
    <message>
        <source>Impossible d&apos;ouvrir le fichier %1</source>
        <translation>Cannot open the file %1</translation>
    </message>
</context>
<context>
    <name>CheckCommand</name>
    <message>
        <source>Aucune incohérence trouvée.</source>
        <translation>No inconsistency found.</translation>
    </message>
    <message numerus="yes">
        <source>%n incohérence(s) trouvée(s), dont %1 corrigeable(s) :</source>
        <translation>
            <numerusform>%n inconsistency found, %1 of them fixable:</numerusform>
            <numerusform>%n inconsistencies found, %1 of them fixable:</numerusform>
        </translation>
    </message>
    <message>
        <source> (corrigeable)</source>
        <translation> (fixable)</translation>
    </message>
    <message numerus="yes">
        <source>%n ligne(s) de correction écrite(s) dans %1</source>
        <translation>
            <numerusform>%n fix line written to %1</numerusform>
            <numerusform>%n fix lines written to %1</numerusform>
        </translation>
    </message>
    <message>
        <source>
Vérifier les bases de données :
  TarselEditor [--sim DIR] --check [--json] [--fix FICHIER [--yes]]
      cherche les incohérences de toutes les tables (orphelins, doublons,
      positions, clés de tuile, longueurs de piste, valeurs non numériques,
      fréquences, pays) sans rien écrire dans les bases ; --fix écrit les
      lignes d&apos;échange qui corrigent ce qui peut l&apos;être, à prévisualiser puis
      appliquer. Codes : 0 rien trouvé, 2 des incohérences, 1 erreur.
</source>
        <translation>
Checking the databases:
  TarselEditor [--sim DIR] --check [--json] [--fix FILE [--yes]]
      looks for inconsistencies in every table (orphans, duplicates,
      positions, tile keys, runway lengths, non-numeric values,
      frequencies, countries) without writing to the databases; --fix writes
      the exchange lines that fix what can be fixed, to preview and then
      apply. Codes: 0 nothing found, 2 inconsistencies, 1 error.
</translation>
    </message>
    <message>
        <source>%1 %2 %3 : %4</source>
        <translation>%1 %2 %3: %4</translation>
    </message>
</context>
<context>
    <name>CheckController</name>
    <message>
        <source>Vérifier les bases…</source>
        <translation>Check the databases…</translation>
    </message>
    <message>
        <source>Cherche les incohérences de toutes les tables, sans rien écrire</source>
        <translation>Looks for inconsistencies in every table, writing nothing</translation>
    </message>
    <message>
        <source>Tarsel Editor</source>
        <translation>Tarsel Editor</translation>
    </message>
</context>
<context>
    <name>CheckDialog</name>
    <message>
        <source>Corriger…</source>
        <translation>Fix…</translation>
    </message>
    <message>
        <source>Voir sur la carte</source>
        <translation>Show on the map</translation>
    </message>
    <message>
        <source>Vérification des bases</source>
        <translation>Database check</translation>
    </message>
    <message>
        <source>Table</source>
        <translation>Table</translation>
    </message>
    <message>
        <source>Clé</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>Incohérence</source>
        <translation>Inconsistency</translation>
    </message>
    <message>
        <source>Aucune incohérence trouvée.</source>
        <translation>No inconsistency found.</translation>
    </message>
    <message numerus="yes">
        <source>%n incohérence(s) trouvée(s), dont %1 corrigeable(s).</source>
        <translation>
            <numerusform>%n inconsistency found, %1 of them fixable.</numerusform>
            <numerusform>%n inconsistencies found, %1 of them fixable.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 (corrigeable)</source>
        <translation>%1 (fixable)</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message numerus="yes">
        <source>… %n de plus : TarselEditor --check les liste toutes</source>
        <translation>
            <numerusform>… %n more: TarselEditor --check lists them all</numerusform>
            <numerusform>… %n more: TarselEditor --check lists them all</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>-&gt; oui (--yes)</source>
        <translation>-&gt; yes (--yes)</translation>
    </message>
    <message>
        <source>-&gt; non (ajoutez --yes pour accepter)</source>
        <translation>-&gt; no (add --yes to accept)</translation>
    </message>
    <message>
        <source>Une seule commande à la fois : %1 en plus de la précédente.</source>
        <translation>One command at a time: %1 in addition to the previous one.</translation>
    </message>
    <message>
        <source>%1 attend une valeur.</source>
        <translation>%1 expects a value.</translation>
    </message>
    <message>
        <source>--export attend NAV, WPT, M3D ou OBJ, pas %1.</source>
        <translation>--export expects NAV, WPT, M3D or OBJ, not %1.</translation>
    </message>
    <message>
        <source>Argument inconnu : %1</source>
        <translation>Unknown argument: %1</translation>
    </message>
    <message>
        <source>Aucune commande donnée.</source>
        <translation>No command given.</translation>
    </message>
    <message>
        <source>Voir TarselEditor --help.</source>
        <translation>See TarselEditor --help.</translation>
    </message>
    <message>
        <source>Le fichier %1 ne peut pas être lu : %2</source>
        <translation>The file %1 cannot be read: %2</translation>
    </message>
    <message>
        <source>Le répertoire de Wend Tarsel n&apos;a pas été trouvé : %1 ne contient pas %2. Indiquez-le avec --sim DIR.</source>
        <translation>The Wend Tarsel directory was not found: %1 does not contain %2. Name it with --sim DIR.</translation>
    </message>
    <message>
        <source>Le répertoire de travail n&apos;est pas défini ou n&apos;existe pas (%1) : indiquez-le avec --work DIR, ou choisissez-le dans l&apos;éditeur.</source>
        <translation>The work directory is not set or does not exist (%1): name it with --work DIR, or choose it in the editor.</translation>
    </message>
    <message>
        <source>%1 : %2 ajouté(s), %3 modifié(s), %4 inchangé(s), %5 supprimé(s)</source>
        <translation>%1: %2 added, %3 changed, %4 unchanged, %5 deleted</translation>
    </message>
    <message>
        <source>, table vidée (%1 enregistrement(s))</source>
        <translation>, table emptied (%1 record(s))</translation>
    </message>
    <message>
        <source>Aucune modification.</source>
        <translation>No change.</translation>
    </message>
    <message>
        <source>Lignes refusées : %1</source>
        <translation>Rejected lines: %1</translation>
    </message>
    <message>
        <source>Avertissements : %1</source>
        <translation>Warnings: %1</translation>
    </message>
    <message>
        <source>Sauvegarde %1 : %2</source>
        <translation>Backup %1: %2</translation>
    </message>
    <message>
        <source>Aucune sauvegarde dans %1.</source>
        <translation>No backup in %1.</translation>
    </message>
    <message>
        <source>La sauvegarde %1 n&apos;existe pas dans %2.</source>
        <translation>The backup %1 does not exist in %2.</translation>
    </message>
    <message>
        <source>Ajoutez --yes pour la faire.</source>
        <translation>Add --yes to do it.</translation>
    </message>
    <message>
        <source>Sauvegarde restaurée : %1</source>
        <translation>Backup restored: %1</translation>
    </message>
    <message>
        <source>La base de données %1 n&apos;est pas ouverte.</source>
        <translation>The %1 database is not open.</translation>
    </message>
    <message>
        <source>%1 : %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>--convert attend navdata, pas %1.</source>
        <translation>--convert expects navdata, not %1.</translation>
    </message>
    <message>
        <source>Avertissement : %1</source>
        <translation>Warning: %1</translation>
    </message>
    <message numerus="yes">
        <source>%n ligne(s) écrite(s) dans %1</source>
        <translation>
            <numerusform>%n line written to %1</numerusform>
            <numerusform>%n lines written to %1</numerusform>
        </translation>
    </message>
    <message>
        <source>
Partager ses modifications :
  TarselEditor [--sim DIR] [--work DIR] --diff ANCIEN [NOUVEAU] [--out FICHIER]
               [--json] [--yes]
      les lignes d&apos;échange qui font passer les bases de données de l&apos;état
      ANCIEN à l&apos;état NOUVEAU (par défaut : l&apos;installation actuelle) ; un état
      est l&apos;ID d&apos;une sauvegarde (--list-backups), le répertoire d&apos;une
      installation ou un répertoire de fichiers de bases de données. Code 2 :
      des différences ne peuvent pas être écrites (avertissements).
</source>
        <translation>
Sharing your changes:
  TarselEditor [--sim DIR] [--work DIR] --diff OLD [NEW] [--out FILE]
               [--json] [--yes]
      the exchange lines that take the databases from state OLD to state NEW
      (default: the current installation); a state is a backup ID
      (--list-backups), an installation directory or a directory of database
      files. Exit code 2: some differences cannot be written
      (warnings).
</translation>
    </message>
    <message>
        <source>--encoding attend utf8 ou cp1252, pas %1.</source>
        <translation>--encoding expects utf8 or cp1252, not %1.</translation>
    </message>
    <message>
        <source>La sauvegarde %1 rétablit les bases de données telles qu&apos;elles étaient avant cette mise à jour : --restore %1 --yes.</source>
        <translation>The backup %1 puts the databases back as they were before this update: --restore %1 --yes.</translation>
    </message>
    <message numerus="yes">
        <source>%1  %2  %3 (%n ligne(s), %4)  %5</source>
        <translation>
            <numerusform>%1  %2  %3 (%n line, %4)  %5</numerusform>
            <numerusform>%1  %2  %3 (%n lines, %4)  %5</numerusform>
        </translation>
    </message>
    <message>
        <source>Le fichier %1 existe déjà : ajoutez --yes pour le remplacer.</source>
        <translation>The file %1 exists already: add --yes to replace it.</translation>
    </message>
    <message>
        <source>Usage :
  TarselEditor                 ouvre la fenêtre de l&apos;éditeur
  TarselEditor [--sim DIR] [--work DIR] --preview FICHIER [--json]
        [--encoding cp1252]
      montre ce que le fichier d&apos;échange changerait, sans rien écrire
  TarselEditor [--sim DIR] [--work DIR] --apply FICHIER [--yes]
        [--encoding cp1252]
      sauvegarde les bases de données puis applique le fichier
  TarselEditor [--sim DIR] [--work DIR] --list-backups
      liste les sauvegardes, la plus récente d&apos;abord
  TarselEditor [--sim DIR] [--work DIR] --restore [ID] --yes
      remet les bases de données d&apos;une sauvegarde (la plus récente sans ID)
  TarselEditor [--sim DIR] --export NAV|WPT FICHIER [--yes]
  TarselEditor [--sim DIR] --export M3D|OBJ NOM FICHIER [--yes]
      exporte une table, un modèle 3D ou une scène en fichier d&apos;échange
  TarselEditor --help | --version

Options :
  --sim DIR   répertoire de Wend Tarsel (par défaut : deux niveaux au-dessus du
              répertoire courant, sinon celui choisi dans l&apos;éditeur)
  --work DIR  répertoire de travail, où vont les sauvegardes (par défaut : celui
              de l&apos;éditeur, dans editor.ini)
  --json      aperçu en un objet JSON
  --encoding cp1252
              lit le fichier en Windows-1252 plutôt qu&apos;en UTF-8
  --yes       répond oui aux questions (suppression d&apos;une table entière,
              fichier existant, restauration)

Codes de sortie : 0 réussite (--preview : toutes les lignes s&apos;appliqueraient) ;
1 erreur d&apos;usage ou de mise en place, rien n&apos;a été écrit ;
2 des lignes ont été (ou seraient) refusées, ont échoué, ou n&apos;ont pas été
appliquées après un arrêt ; 3 une question demandait --yes.
</source>
        <translation>Usage:
  TarselEditor                 opens the editor&apos;s window
  TarselEditor [--sim DIR] [--work DIR] --preview FILE [--json]
        [--encoding cp1252]
      shows what the exchange file would change, writing nothing
  TarselEditor [--sim DIR] [--work DIR] --apply FILE [--yes]
        [--encoding cp1252]
      backs the databases up, then applies the file
  TarselEditor [--sim DIR] [--work DIR] --list-backups
      lists the backups, newest first
  TarselEditor [--sim DIR] [--work DIR] --restore [ID] --yes
      puts the databases of a backup back (the newest without ID)
  TarselEditor [--sim DIR] --export NAV|WPT FILE [--yes]
  TarselEditor [--sim DIR] --export M3D|OBJ NAME FILE [--yes]
      exports a table, a 3D model or a scene as an exchange file
  TarselEditor --help | --version

Options:
  --sim DIR   directory of Wend Tarsel (default: two levels above the
              current directory, else the one chosen in the editor)
  --work DIR  work directory, where backups go (default: the editor&apos;s,
              from editor.ini)
  --json      preview as one JSON object
  --encoding cp1252
              reads the file as Windows-1252 rather than UTF-8
  --yes       answers yes to the questions (deleting a whole table,
              existing file, restore)

Exit codes: 0 success (--preview: every line would apply);
1 usage or set-up error, nothing was written;
2 some lines were (or would be) rejected, failed, or were not applied
after a stop; 3 a question needed --yes.
</translation>
    </message>
    <message>
        <source>La restauration remettrait les bases de données dans l&apos;état où elles étaient quand cette sauvegarde a été prise, avant la mise à jour :</source>
        <translation>The restore would put the databases back as they were when this backup was taken, before the update:</translation>
    </message>
</context>
<context>
    <name>ConverterFrame</name>
    <message>
        <source>ligne %1 : %2</source>
        <translation>line %1: %2</translation>
    </message>
    <message>
        <source>%1 ligne(s) du fichier n&apos;ont pas été converties :</source>
        <translation>%1 line(s) of the file were not converted:</translation>
    </message>
</context>
<context>
    <name>Converters</name>
    <message>
        <source>modèle 1, par exemple « TULNI 50 33 27 N - 003 16 56 E »</source>
        <translation>layout 1, for example “TULNI 50 33 27 N - 003 16 56 E”</translation>
    </message>
    <message>
        <source>modèle 2, par exemple « UXB04 443630.1N - 0030944.7E »</source>
        <translation>layout 2, for example “UXB04 443630.1N - 0030944.7E”</translation>
    </message>
    <message>
        <source>modèle 3, par exemple « NAME N 48 32 19 E 012 56 52 »</source>
        <translation>layout 3, for example “NAME N 48 32 19 E 012 56 52”</translation>
    </message>
    <message>
        <source>nom manquant</source>
        <translation>name missing</translation>
    </message>
    <message>
        <source>%1 champ(s) au lieu de %2 séparés par des tabulations</source>
        <translation>%1 field(s) instead of %2 separated by tabs</translation>
    </message>
    <message>
        <source>champ %1 « %2 » : un seul nombre ou une lettre d&apos;hémisphère attendu</source>
        <translation>field %1 “%2”: one number or one hemisphere letter expected</translation>
    </message>
    <message>
        <source>Ligne %1 non lue : « %2 »
%3 ; attendu : %4.</source>
        <translation>Line %1 not read: “%2”
%3; expected: %4.</translation>
    </message>
    <message>
        <source>ligne de %1 caractères, %2 au plus</source>
        <translation>line of %1 characters, %2 at most</translation>
    </message>
    <message>
        <source>pays : %1</source>
        <translation>country: %1</translation>
    </message>
    <message>
        <source>Ligne Wend2 de %1 champ(s) ignorée, %2 attendus</source>
        <translation>Wend2 line of %1 field(s) skipped, %2 expected</translation>
    </message>
    <message>
        <source>identifiant vide</source>
        <translation>empty identifier</translation>
    </message>
    <message>
        <source>latitude « %1 » illisible ou au-delà de 90°</source>
        <translation>latitude “%1” unreadable or beyond 90°</translation>
    </message>
    <message>
        <source>longitude « %1 » illisible ou hors de 0 à 1296000</source>
        <translation>longitude “%1” unreadable or outside 0 to 1296000</translation>
    </message>
</context>
<context>
    <name>ConvertersController</name>
    <message>
        <source>Fichier TXT - (*.txt);;Tous (*.*)</source>
        <translation>TXT file - (*.txt);;All files (*.*)</translation>
    </message>
    <message>
        <source>%1, ligne %2 : %3</source>
        <translation>%1, line %2: %3</translation>
    </message>
    <message>
        <source>Données X-Plane / FlightGear…</source>
        <translation>X-Plane / FlightGear data…</translation>
    </message>
    <message>
        <source>Convertit apt.dat, nav.dat, fix.dat et awy.dat en fichier d&apos;échange, puis en montre l&apos;aperçu avant de l&apos;appliquer</source>
        <translation>Converts apt.dat, nav.dat, fix.dat and awy.dat into an exchange file, then shows its preview before applying it</translation>
    </message>
    <message>
        <source>Cet import lit les points WPT (High, Low, Both, Terminal) dans les trois types de coordonnées, et les navaids NAV dans le type 443630.1N - 0030944.7E seulement, leurs champs séparés par des tabulations. Les listes COM et ILS ne sont pas converties.</source>
        <translation>This import reads WPT points (High, Low, Both, Terminal) in the three coordinate layouts, and NAV navaids in the layout 443630.1N - 0030944.7E only, with their fields separated by tabs. COM and ILS lists are not converted.</translation>
    </message>
    <message>
        <source>Rien n&apos;a été converti : ce type de données ou de coordonnées n&apos;est pas lu.</source>
        <translation>Nothing was converted: this data type or coordinate layout is not read.</translation>
    </message>
    <message>
        <source>Aucune ligne n&apos;a été produite ; la liste d&apos;export n&apos;a pas été modifiée.</source>
        <translation>No line was produced; the export list was not changed.</translation>
    </message>
    <message>
        <source>Import de données</source>
        <translation>Data import</translation>
    </message>
    <message>
        <source>Pays</source>
        <translation>Country</translation>
    </message>
    <message>
        <source>Code du pays ajouté au nom des points pour former leur clé (par exemple FR) :</source>
        <translation>Country code added to the name of the points to make their key (for example FR):</translation>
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
        <source>Conversion annulée.</source>
        <translation>Conversion cancelled.</translation>
    </message>
    <message>
        <source>Tarsel Editor</source>
        <translation>Tarsel Editor</translation>
    </message>
    <message>
        <source>La conversion n&apos;a pas abouti : %1</source>
        <translation>The conversion did not complete: %1</translation>
    </message>
    <message>
        <source>Fichier écrit : %1

%2</source>
        <translation>File written: %1

%2</translation>
    </message>
</context>
<context>
    <name>Coordinates</name>
    <message>
        <source>« %1 »</source>
        <translation>“%1”</translation>
    </message>
    <message>
        <source>la latitude</source>
        <translation>the latitude</translation>
    </message>
    <message>
        <source>la longitude</source>
        <translation>the longitude</translation>
    </message>
    <message>
        <source>%1 n&apos;est pas un nombre</source>
        <translation>%1 is not a number</translation>
    </message>
    <message>
        <source>%1 n&apos;est ni un nombre ni une lettre d&apos;hémisphère</source>
        <translation>%1 is neither a number nor a hemisphere letter</translation>
    </message>
    <message>
        <source>lettre d&apos;hémisphère inconnue %1 (N, S, E ou W attendue)</source>
        <translation>unknown hemisphere letter %1 (N, S, E or W expected)</translation>
    </message>
    <message>
        <source>signe %1 sans nombre devant</source>
        <translation>mark %1 without a number before it</translation>
    </message>
    <message>
        <source>caractère inattendu %1</source>
        <translation>unexpected character %1</translation>
    </message>
    <message>
        <source>N ou S</source>
        <translation>N or S</translation>
    </message>
    <message>
        <source>E ou W</source>
        <translation>E or W</translation>
    </message>
    <message>
        <source>degrés de %1 manquants</source>
        <translation>degrees of %1 missing</translation>
    </message>
    <message>
        <source>lettre d&apos;hémisphère de %1 manquante (%2)</source>
        <translation>hemisphere letter of %1 missing (%2)</translation>
    </message>
    <message>
        <source>%1 attend %2, pas %3</source>
        <translation>%1 expects %2, not %3</translation>
    </message>
    <message>
        <source>%1 : %2 chiffres entiers attendus (%3)</source>
        <translation>%1: %2 whole digits expected (%3)</translation>
    </message>
    <message>
        <source>%1 : degrés, minutes et secondes attendus dans cet ordre</source>
        <translation>%1: degrees, minutes and seconds expected in this order</translation>
    </message>
    <message>
        <source>%1 : seul le dernier nombre peut avoir des décimales</source>
        <translation>%1: only the last number may have decimals</translation>
    </message>
    <message>
        <source>%1 minutes : moins de 60 attendues</source>
        <translation>%1 minutes: less than 60 expected</translation>
    </message>
    <message>
        <source>%1 secondes : moins de 60 attendues</source>
        <translation>%1 seconds: less than 60 expected</translation>
    </message>
    <message>
        <source>latitude au-delà de 90°</source>
        <translation>latitude beyond 90°</translation>
    </message>
    <message>
        <source>longitude au-delà de 180°</source>
        <translation>longitude beyond 180°</translation>
    </message>
    <message>
        <source>texte en trop après la longitude : %1</source>
        <translation>text left after the longitude: %1</translation>
    </message>
    <message>
        <source>aux degrés</source>
        <translation>to the degree</translation>
    </message>
    <message>
        <source>aux minutes</source>
        <translation>to the minute</translation>
    </message>
    <message>
        <source>aux secondes</source>
        <translation>to the second</translation>
    </message>
    <message>
        <source>la latitude est écrite %1 et la longitude %2 : les deux doivent l&apos;être à la même précision (ligne coupée ?)</source>
        <translation>the latitude is written %1 and the longitude %2: both must be written to the same precision (line cut off?)</translation>
    </message>
</context>
<context>
    <name>Dafif</name>
    <message>
        <source>%1 colonnes au lieu de %2</source>
        <translation>%1 columns instead of %2</translation>
    </message>
    <message>
        <source>identifiant vide</source>
        <translation>empty identifier</translation>
    </message>
    <message>
        <source>latitude « %1 » illisible ou au-delà de 90°</source>
        <translation>latitude “%1” unreadable or beyond 90°</translation>
    </message>
    <message>
        <source>longitude « %1 » illisible ou au-delà de 180°</source>
        <translation>longitude “%1” unreadable or beyond 180°</translation>
    </message>
</context>
<context>
    <name>DatabaseNotice</name>
    <message>
        <source>Choisir le répertoire de Wend Tarsel…</source>
        <translation>Choose the Wend Tarsel directory…</translation>
    </message>
    <message>
        <source>Réessayer</source>
        <translation>Retry</translation>
    </message>
    <message numerus="yes">
        <source>Base de données verrouillée par un autre programme, non ouverte : %1. Fermez le programme qui l&apos;utilise (le simulateur), puis cliquez « Réessayer ».</source>
        <translation>
            <numerusform>Database locked by another program, not open: %1. Close the program that uses it (the simulator), then click “Retry”.</numerusform>
            <numerusform>Databases locked by another program, not open: %1. Close the program that uses them (the simulator), then click “Retry”.</numerusform>
        </translation>
    </message>
    <message>
        <source>Aucune base de données n&apos;est ouverte : le répertoire de Wend Tarsel n&apos;a pas été choisi. Choisissez le dossier qui contient %1.</source>
        <translation>No database is open: the Wend Tarsel directory has not been chosen. Choose the folder that holds %1.</translation>
    </message>
    <message>
        <source>Aucune base de données n&apos;est ouverte : aucune n&apos;a été trouvée pour le répertoire de Wend Tarsel %1. Choisissez le dossier qui contient %2.</source>
        <translation>No database is open: none was found for the Wend Tarsel directory %1. Choose the folder that holds %2.</translation>
    </message>
</context>
<context>
    <name>DbCheck</name>
    <message>
        <source>Le fichier %1 ne peut pas être lu : %2</source>
        <translation>The file %1 cannot be read: %2</translation>
    </message>
    <message>
        <source>Requête refusée par SQLite : %1</source>
        <translation>Statement refused by SQLite: %1</translation>
    </message>
    <message>
        <source>Orphelins</source>
        <translation>Orphans</translation>
    </message>
    <message>
        <source>Doublons</source>
        <translation>Duplicates</translation>
    </message>
    <message>
        <source>Positions hors limites</source>
        <translation>Positions out of range</translation>
    </message>
    <message>
        <source>Clés de tuile</source>
        <translation>Tile keys</translation>
    </message>
    <message>
        <source>Longueurs de piste</source>
        <translation>Runway lengths</translation>
    </message>
    <message>
        <source>Valeurs non numériques</source>
        <translation>Non-numeric values</translation>
    </message>
    <message>
        <source>Fréquences hors bande</source>
        <translation>Frequencies out of band</translation>
    </message>
    <message>
        <source>Pays inconnus</source>
        <translation>Unknown countries</translation>
    </message>
    <message>
        <source>Le fichier %1 ne peut pas être écrit : %2</source>
        <translation>The file %1 cannot be written: %2</translation>
    </message>
    <message>
        <source>%1 — %2 : %3</source>
        <translation>%1 — %2: %3</translation>
    </message>
    <message>
        <source> ou </source>
        <translation> or </translation>
    </message>
    <message>
        <source>%1.%2 n&apos;est pas vérifié : la table %3 de %4 manque.</source>
        <translation>%1.%2 is not checked: the table %3 of %4 is missing.</translation>
    </message>
    <message>
        <source>%1 = « %2 » ne nomme aucun enregistrement de %3</source>
        <translation>%1 = “%2” names no record of %3</translation>
    </message>
    <message>
        <source>même %1 que %2, à %3 m</source>
        <translation>same %1 as %2, %3 m away</translation>
    </message>
    <message>
        <source>même %1 que %2, à moins de %3 m</source>
        <translation>same %1 as %2, less than %3 m away</translation>
    </message>
    <message>
        <source> ; copie exacte</source>
        <translation>; exact copy</translation>
    </message>
    <message>
        <source>%1 : « %2 » n&apos;est pas un nombre</source>
        <translation>%1: “%2” is not a number</translation>
    </message>
    <message numerus="yes">
        <source>%n octet(s)</source>
        <translation>
            <numerusform>%n byte</numerusform>
            <numerusform>%n bytes</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 = %2 : latitude au-delà de 90°</source>
        <translation>%1 = %2: latitude beyond 90°</translation>
    </message>
    <message>
        <source>%1 = %2 : longitude hors de 0 à %3</source>
        <translation>%1 = %2: longitude outside 0 to %3</translation>
    </message>
    <message>
        <source>clé de tuile %1, la position donne %2</source>
        <translation>tile key %1, the position gives %2</translation>
    </message>
    <message>
        <source>extrémités distantes de %1 pieds pour une longueur de %2 pieds (écart admis : %3 pieds)</source>
        <translation>ends %1 feet apart for a length of %2 feet (allowed difference: %3 feet)</translation>
    </message>
    <message>
        <source>%1 = %2 : hors de la bande %3</source>
        <translation>%1 = %2: outside the band %3</translation>
    </message>
    <message>
        <source>%1 = %2 : hors de la bande %3 des enregistrements de type %4</source>
        <translation>%1 = %2: outside the band %3 of the records of type %4</translation>
    </message>
    <message>
        <source>La table des pays est vide : les codes de pays ne sont pas vérifiés.</source>
        <translation>The country table is empty: country codes are not checked.</translation>
    </message>
    <message>
        <source>pays « %1 » absent de la table %2</source>
        <translation>country “%1” not in the table %2</translation>
    </message>
</context>
<context>
    <name>Exchange</name>
    <message>
        <source>la valeur « %1 » contient un « ; »</source>
        <translation>the value “%1” holds a “;”</translation>
    </message>
    <message>
        <source>la valeur « %1 » contient un caractère de contrôle</source>
        <translation>the value “%1” holds a control character</translation>
    </message>
    <message>
        <source>la valeur de clé est vide</source>
        <translation>the key value is empty</translation>
    </message>
    <message>
        <source>la valeur de clé « %1 » commence ou finit par un blanc</source>
        <translation>the key value “%1” starts or ends with a blank</translation>
    </message>
    <message>
        <source>%1 valeurs au lieu de %2</source>
        <translation>%1 values instead of %2</translation>
    </message>
    <message>
        <source>la table %1 %2 n&apos;a pas de ligne de suppression</source>
        <translation>the table %1 %2 has no delete line</translation>
    </message>
    <message>
        <source>la table %1 %2 n&apos;a pas de colonne « %3 »</source>
        <translation>the table %1 %2 has no column “%3”</translation>
    </message>
</context>
<context>
    <name>ExchangeApplier</name>
    <message>
        <source>la colonne %1 n&apos;existe pas dans la table %2, rien n&apos;a été effacé.</source>
        <translation>the column %1 does not exist in the table %2, nothing was deleted.</translation>
    </message>
    <message>
        <source>ligne incomplète ou inconnue, ignorée.</source>
        <translation>incomplete or unknown line, skipped.</translation>
    </message>
    <message>
        <source>non appliquée, la validation a échoué : %1</source>
        <translation>not applied, the commit failed: %1</translation>
    </message>
</context>
<context>
    <name>ExchangePreview</name>
    <message>
        <source>la base de données %1 n&apos;est pas ouverte</source>
        <translation>the %1 database is not open</translation>
    </message>
    <message>
        <source>Identifiants OSM à effacer de la table OSM_OBJ (non prévisualisés) : %1.</source>
        <translation>OSM identifiers to delete from the table OSM_OBJ (not previewed): %1.</translation>
    </message>
    <message numerus="yes">
        <source>%1 ligne(s) : </source>
        <translation>
            <numerusform>%1 line: </numerusform>
            <numerusform>%1 lines: </numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 applicable(s)</source>
        <translation>
            <numerusform>%1 applicable</numerusform>
            <numerusform>%1 applicable</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 non appliquée(s)</source>
        <translation>
            <numerusform>%1 not applied</numerusform>
            <numerusform>%1 not applied</numerusform>
        </translation>
    </message>
    <message>
        <source>L&apos;import s&apos;arrêterait à la ligne %1 : %2</source>
        <translation>The import would stop at line %1: %2</translation>
    </message>
    <message>
        <source>Les lignes %1 à %2 ne seraient pas appliquées.</source>
        <translation>Lines %1 to %2 would not be applied.</translation>
    </message>
    <message>
        <source>octets qui ne sont pas de l&apos;UTF-8 : %1.</source>
        <translation>bytes that are not UTF-8: %1.</translation>
    </message>
    <message>
        <source>l&apos;enregistrement %1 de %2 est déjà remplacé à la ligne %3.</source>
        <translation>the record %1 of %2 is already replaced at line %3.</translation>
    </message>
    <message>
        <source>la colonne numérique %1 de %2 contient le texte « %3 ».</source>
        <translation>the number column %1 of %2 holds the text “%3”.</translation>
    </message>
    <message>
        <source>la latitude %1 (%2) est hors de ±90°.</source>
        <translation>the latitude %1 (%2) is outside ±90°.</translation>
    </message>
    <message>
        <source>la longitude %1 (%2) est hors de 0 à 1296000 secondes.</source>
        <translation>the longitude %1 (%2) is outside 0 to 1296000 seconds.</translation>
    </message>
    <message>
        <source>la clé de tuile %1 ne correspond pas aux coordonnées, elle devrait être %2.</source>
        <translation>the tile key %1 does not match the coordinates, it should be %2.</translation>
    </message>
    <message>
        <source>l&apos;aéroport %1 n&apos;existe ni dans la base de données ni plus haut dans le fichier.</source>
        <translation>the airport %1 exists neither in the database nor higher up in the file.</translation>
    </message>
    <message>
        <source>La ligne %1 ne serait pas appliquée.</source>
        <translation>Line %1 would not be applied.</translation>
    </message>
    <message numerus="yes">
        <source>%1 refusée(s)</source>
        <translation>
            <numerusform>%1 rejected</numerusform>
            <numerusform>%1 rejected</numerusform>
        </translation>
    </message>
    <message>
        <source>la table %1 n&apos;a pas pu être lue : %2</source>
        <translation>the table %1 could not be read: %2</translation>
    </message>
</context>
<context>
    <name>ExchangeRun</name>
    <message>
        <source>Ligne %1 : %2</source>
        <translation>Line %1: %2</translation>
    </message>
    <message>
        <source>suppression de la table %1 annulée.
%2</source>
        <translation>deletion of the table %1 cancelled.
%2</translation>
    </message>
    <message>
        <source>le nom de base OSM &quot;%1&quot; est refusé, ce doit être le nom d&apos;un fichier du répertoire %2.</source>
        <translation>the OSM database name &quot;%1&quot; is refused, it must be the name of a file of the directory %2.</translation>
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
        <source>%1 champs au lieu d&apos;au moins %2, ligne ignorée : %3</source>
        <translation>%1 fields instead of at least %2, line ignored: %3</translation>
    </message>
    <message>
        <source>seules les bases de données %1 sont modifiées ici.
%2</source>
        <translation>only the databases %1 are changed here.
%2</translation>
    </message>
    <message>
        <source>la base de données %1 n&apos;est pas ouverte.
%2</source>
        <translation>the %1 database is not open.
%2</translation>
    </message>
    <message numerus="yes">
        <source>L&apos;import s&apos;est arrêté à la ligne %1 ; %n ligne(s) avaient été appliquées avant elle.</source>
        <translation>
            <numerusform>The import stopped at line %1; %n line had been applied before it.</numerusform>
            <numerusform>The import stopped at line %1; %n lines had been applied before it.</numerusform>
        </translation>
    </message>
    <message>
        <source>Les lignes %1 à %2 n&apos;ont pas été appliquées.</source>
        <translation>Lines %1 to %2 were not applied.</translation>
    </message>
    <message>
        <source>%1 (colonne %2)</source>
        <translation>%1 (column %2)</translation>
    </message>
    <message>
        <source>l&apos;opération « %1 » est inconnue (+ remplace, - efface), ligne ignorée : %2</source>
        <translation>the operation “%1” is unknown (+ replaces, - deletes), line ignored: %2</translation>
    </message>
    <message>
        <source>le texte n&apos;est pas en UTF-8 (caractère « %1 » en colonne %2), ligne ignorée : enregistrez le fichier en UTF-8, ou lisez-le en Windows-1252.
%3</source>
        <translation>the text is not UTF-8 (character “%1” at column %2), line ignored: save the file as UTF-8, or read it as Windows-1252.
%3</translation>
    </message>
    <message numerus="yes">
        <source>%1 appliquée(s)</source>
        <translation>
            <numerusform>%1 applied</numerusform>
            <numerusform>%1 applied</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 en échec</source>
        <translation>
            <numerusform>%1 failed</numerusform>
            <numerusform>%1 failed</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 non appliquée(s)</source>
        <translation>
            <numerusform>%1 not applied</numerusform>
            <numerusform>%1 not applied</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 ligne(s) : %2</source>
        <translation>
            <numerusform>%1 line: %2</numerusform>
            <numerusform>%1 lines: %2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 suppression(s) de table entière refusée(s) à la question, donc non appliquée(s).</source>
        <translation>
            <numerusform>%1 whole-table delete declined at the question, so not applied.</numerusform>
            <numerusform>%1 whole-table deletes declined at the question, so not applied.</numerusform>
        </translation>
    </message>
    <message>
        <source>Durée : %1 s</source>
        <translation>Time taken: %1 s</translation>
    </message>
    <message>
        <source>  %1 : %2</source>
        <translation>  %1: %2</translation>
    </message>
    <message>
        <source>La ligne %1 n&apos;a pas été appliquée.</source>
        <translation>Line %1 was not applied.</translation>
    </message>
    <message>
        <source>la table %1 n&apos;existe pas dans la base de données %2.</source>
        <translation>table %1 does not exist in database %2.</translation>
    </message>
    <message>
        <source>la colonne %1 manque dans la table %2 de la base de données %3.</source>
        <translation>column %1 is missing from table %2 of database %3.</translation>
    </message>
    <message>
        <source>ligne incomplète.</source>
        <translation>incomplete line.</translation>
    </message>
    <message>
        <source>opération inconnue (+ remplace, - efface).</source>
        <translation>unknown operation (+ replaces, - deletes).</translation>
    </message>
    <message>
        <source>texte qui n&apos;est pas en UTF-8.</source>
        <translation>text that is not UTF-8.</translation>
    </message>
    <message numerus="yes">
        <source>%1 ligne(s) non appliquée(s), par table et par raison :</source>
        <translation>
            <numerusform>%1 line not applied, by table and reason:</numerusform>
            <numerusform>%1 lines not applied, by table and reason:</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 refusée(s)</source>
        <translation>
            <numerusform>%1 rejected</numerusform>
            <numerusform>%1 rejected</numerusform>
        </translation>
    </message>
    <message>
        <source>%1, %2 : %3</source>
        <translation>%1, %2: %3</translation>
    </message>
    <message numerus="yes">
        <source>… et %1 autre(s).</source>
        <translation>
            <numerusform>… and %1 more.</numerusform>
            <numerusform>… and %1 more.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>… et %1 autre(s) raison(s).</source>
        <translation>
            <numerusform>… and %1 more reason.</numerusform>
            <numerusform>… and %1 more reasons.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ExportList</name>
    <message>
        <source>la table « %1 » est inconnue</source>
        <translation>the table “%1” is unknown</translation>
    </message>
    <message>
        <source>La table %1 ne peut pas être modifiée dans le formulaire (seules APT, COM, RWY, ILS, NAV et WPT le peuvent).</source>
        <translation>Table %1 cannot be edited in the form (only APT, COM, RWY, ILS, NAV and WPT can).</translation>
    </message>
    <message>
        <source>Une ligne de suppression ne contient aucun enregistrement à afficher.</source>
        <translation>A delete line holds no record to show.</translation>
    </message>
    <message>
        <source>L&apos;opération &quot;%1&quot; n&apos;est ni &quot;+&quot; (remplacer) ni &quot;-&quot; (supprimer).</source>
        <translation>The operation &quot;%1&quot; is neither &quot;+&quot; (replace) nor &quot;-&quot; (delete).</translation>
    </message>
    <message>
        <source>Un enregistrement de la table %1 a %2 champs ; cette ligne en donne %3 après &quot;%4;%1;+&quot;.</source>
        <translation>A record of table %1 has %2 fields; this line gives %3 after &quot;%4;%1;+&quot;.</translation>
    </message>
    <message>
        <source>La ligne ne commence ni par une base et une table (&quot;GEN;APT;+;...&quot;), ni par un code de table (APT, COM, RWY, ILS, NAV, WPT).</source>
        <translation>The line begins neither with a database and a table (&quot;GEN;APT;+;...&quot;) nor with a table code (APT, COM, RWY, ILS, NAV, WPT).</translation>
    </message>
</context>
<context>
    <name>ExportListController</name>
    <message>
        <source>%1 lignes ne peuvent pas être écrites :
%2</source>
        <translation>%1 lines cannot be written:
%2</translation>
    </message>
    <message numerus="yes">
        <source>La liste d&apos;export contient déjà %n ligne(s).</source>
        <translation>
            <numerusform>The export list already holds %n line.</numerusform>
            <numerusform>The export list already holds %n lines.</numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;Remplacer la liste</source>
        <translation>&amp;Replace the list</translation>
    </message>
    <message>
        <source>&amp;Ajouter à la suite</source>
        <translation>&amp;Append</translation>
    </message>
    <message>
        <source>A&amp;nnuler</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Tarsel Editor</source>
        <translation>Tarsel Editor</translation>
    </message>
    <message>
        <source>La liste d&apos;export a été modifiée depuis son dernier enregistrement.
Voulez-vous l&apos;enregistrer avant de quitter ?</source>
        <translation>The export list has changed since it was last saved.
Do you want to save it before quitting?</translation>
    </message>
    <message numerus="yes">
        <source>Voulez-vous vider la liste d&apos;export ?
Ses %n ligne(s) seront perdues.</source>
        <translation>
            <numerusform>Do you want to empty the export list?
Its %n line will be lost.</numerusform>
            <numerusform>Do you want to empty the export list?
Its %n lines will be lost.</numerusform>
        </translation>
    </message>
    <message>
        <source>Cette ligne ne peut pas être chargée dans le formulaire :
%1

%2</source>
        <translation>This line cannot be loaded into the form:
%1

%2</translation>
    </message>
    <message>
        <source>Efface tout</source>
        <translation>Clear all</translation>
    </message>
    <message>
        <source>Nettoyer</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Enregistrer les données CSV sous</source>
        <translation>Save the CSV data as</translation>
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
        <source>Attention vous allez modifier les bases de données.
Une copie de sauvegarde des bases modifiées est prise avant la première écriture : « Restaurer… » (menu Fichier) les remet telles qu&apos;elles étaient.
Voulez-vous continuer ?</source>
        <translation>Warning: you are about to change the databases.
A backup of the databases changed is taken before the first write: &quot;Restore…&quot; (File menu) puts them back as they were.
Do you want to continue?</translation>
    </message>
    <message>
        <source>Attention</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Exécution de la liste terminée</source>
        <translation>Export list executed</translation>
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
        <source>Suppression des données</source>
        <translation>Deleting data</translation>
    </message>
    <message>
        <source>Voulez-vous supprimer les données existantes (conseillé) ?
</source>
        <translation>Do you want to delete the existing data (recommended)?
</translation>
    </message>
    <message>
        <source>Oui : une ligne de suppression de l&apos;aéroport est placée devant les enregistrements extraits de chaque table (APT, COM, RWY, ILS) ; exécutée, la liste efface d&apos;abord les données de l&apos;aéroport dans la base, puis les réécrit.
Non : seules les lignes des enregistrements sont ajoutées.</source>
        <translation>Yes: a line deleting the airport&apos;s records is put in front of the records extracted from each table (APT, COM, RWY, ILS); when the list is executed, the airport&apos;s data in the database are first deleted, then written again.
No: only the lines of the records are added.</translation>
    </message>
    <message>
        <source>Extraire l&apos;aéroport</source>
        <translation>Extract airport</translation>
    </message>
    <message>
        <source>Voulez-vous remplacer la liste, ou ajouter à la suite ?</source>
        <translation>Do you want to replace the list, or add to it?</translation>
    </message>
</context>
<context>
    <name>FieldLabels</name>
    <message>
        <source>Clé de tuile</source>
        <comment>Tile key</comment>
        <translation>Tile key</translation>
    </message>
    <message>
        <source>Clé d&apos;aéroport</source>
        <comment>Airport key</comment>
        <translation>Airport key</translation>
    </message>
    <message>
        <source>FAA</source>
        <comment>FAA</comment>
        <translation>FAA</translation>
    </message>
    <message>
        <source>OACI</source>
        <comment>ICAO</comment>
        <translation>ICAO</translation>
    </message>
    <message>
        <source>Nom</source>
        <comment>Name</comment>
        <translation>Name</translation>
    </message>
    <message>
        <source>Pays</source>
        <comment>Country</comment>
        <translation>Country</translation>
    </message>
    <message>
        <source>État</source>
        <comment>State</comment>
        <translation>State</translation>
    </message>
    <message>
        <source>Comté</source>
        <comment>County</comment>
        <translation>County</translation>
    </message>
    <message>
        <source>Type</source>
        <comment>Type</comment>
        <translation>Type</translation>
    </message>
    <message>
        <source>Latitude</source>
        <comment>Latitude</comment>
        <translation>Latitude</translation>
    </message>
    <message>
        <source>Longitude</source>
        <comment>Longitude</comment>
        <translation>Longitude</translation>
    </message>
    <message>
        <source>Altitude (pieds)</source>
        <comment>Elevation(feet)</comment>
        <translation>Elevation(feet)</translation>
    </message>
    <message>
        <source>Propriétaire</source>
        <comment>Ownership</comment>
        <translation>Ownership</translation>
    </message>
    <message>
        <source>Usage</source>
        <comment>Usage</comment>
        <translation>Usage</translation>
    </message>
    <message>
        <source>Région d&apos;exploitation</source>
        <comment>Operating region</comment>
        <translation>Operating region</translation>
    </message>
    <message>
        <source>Organisme NOTAM</source>
        <comment>NOTAM facility</comment>
        <translation>NOTAM facility</translation>
    </message>
    <message>
        <source>Organisme FSS</source>
        <comment>FSS facility</comment>
        <translation>FSS facility</translation>
    </message>
    <message>
        <source>Déclinaison magnétique</source>
        <comment>Magnetic variation</comment>
        <translation>Magnetic variation</translation>
    </message>
    <message>
        <source>Altitude du circuit (pieds MSL)</source>
        <comment>Traffic altitude (feet MSL)</comment>
        <translation>Traffic altitude (feet MSL)</translation>
    </message>
    <message>
        <source>Service d&apos;information de vol</source>
        <comment>Flight Service available</comment>
        <translation>Flight Service available</translation>
    </message>
    <message>
        <source>NOTAM D disponibles</source>
        <comment>NOTAM D available</comment>
        <translation>NOTAM D available</translation>
    </message>
    <message>
        <source>Contrôle aérien disponible</source>
        <comment>Air Traffic Control available</comment>
        <translation>Air Traffic Control available</translation>
    </message>
    <message>
        <source>Aire à signaux</source>
        <comment>Segmented circle available</comment>
        <translation>Segmented circle available</translation>
    </message>
    <message>
        <source>Redevance d&apos;atterrissage</source>
        <comment>Landing Fee charged</comment>
        <translation>Landing Fee charged</translation>
    </message>
    <message>
        <source>Usage civil et militaire</source>
        <comment>Military/Civil joint use</comment>
        <translation>Military/Civil joint use</translation>
    </message>
    <message>
        <source>Droits d&apos;atterrissage militaires</source>
        <comment>Military landing rights</comment>
        <translation>Military landing rights</translation>
    </message>
    <message>
        <source>Aéroport douanier</source>
        <comment>Customs entry airport</comment>
        <translation>Customs entry airport</translation>
    </message>
    <message>
        <source>Carburants disponibles</source>
        <comment>Fuel types available</comment>
        <translation>Fuel types available</translation>
    </message>
    <message>
        <source>Entretien des cellules</source>
        <comment>Frame services available</comment>
        <translation>Frame services available</translation>
    </message>
    <message>
        <source>Entretien des moteurs</source>
        <comment>Engine services available</comment>
        <translation>Engine services available</translation>
    </message>
    <message>
        <source>Oxygène en bouteilles</source>
        <comment>Bottled oxygen available</comment>
        <translation>Bottled oxygen available</translation>
    </message>
    <message>
        <source>Oxygène en vrac</source>
        <comment>Bulk oxygen available</comment>
        <translation>Bulk oxygen available</translation>
    </message>
    <message>
        <source>Couleur du phare</source>
        <comment>Beacon lens color</comment>
        <translation>Beacon lens color</translation>
    </message>
    <message>
        <source>Types d&apos;avions basés</source>
        <comment>Based aircraft types</comment>
        <translation>Based aircraft types</translation>
    </message>
    <message>
        <source>Mouvements commerciaux annuels</source>
        <comment>Annual commercial operations</comment>
        <translation>Annual commercial operations</translation>
    </message>
    <message>
        <source>Mouvements annuels d&apos;aviation générale</source>
        <comment>Annual general aviation operations</comment>
        <translation>Annual general aviation operations</translation>
    </message>
    <message>
        <source>Mouvements militaires annuels</source>
        <comment>Annual military operations</comment>
        <translation>Annual military operations</translation>
    </message>
    <message>
        <source>Présence sur l&apos;aéroport</source>
        <comment>Airport attendance</comment>
        <translation>Airport attendance</translation>
    </message>
    <message>
        <source>Début de présence</source>
        <comment>Airport attendance start time</comment>
        <translation>Airport attendance start time</translation>
    </message>
    <message>
        <source>Fin de présence</source>
        <comment>Airport attendance end time</comment>
        <translation>Airport attendance end time</translation>
    </message>
    <message>
        <source>Balisage de l&apos;aéroport</source>
        <comment>Airport lighting</comment>
        <translation>Airport lighting</translation>
    </message>
    <message>
        <source>Début du balisage</source>
        <comment>Airport lighting start time</comment>
        <translation>Airport lighting start time</translation>
    </message>
    <message>
        <source>Fin du balisage</source>
        <comment>Airport lighting end time</comment>
        <translation>Airport lighting end time</translation>
    </message>
    <message>
        <source>Type d&apos;aéroport</source>
        <comment>Airport Type</comment>
        <translation>Airport Type</translation>
    </message>
    <message>
        <source>Icône de l&apos;aéroport</source>
        <comment>Airport Icon</comment>
        <translation>Airport Icon</translation>
    </message>
    <message>
        <source>Nombre de pistes</source>
        <comment>Number of runways</comment>
        <translation>Number of runways</translation>
    </message>
    <message>
        <source>Plus longue piste (pieds)</source>
        <comment>Longuest runway in feet</comment>
        <translation>Longuest runway in feet</translation>
    </message>
    <message>
        <source>VOR sur l&apos;aéroport</source>
        <comment>VOR colocated on airport property</comment>
        <translation>VOR colocated on airport property</translation>
    </message>
    <message>
        <source>Service ATC disponible</source>
        <comment>ATC service available</comment>
        <translation>ATC service available</translation>
    </message>
    <message>
        <source>Approches ILS disponibles</source>
        <comment>ILS approaches available</comment>
        <translation>ILS approaches available</translation>
    </message>
    <message>
        <source>Numéro d&apos;ordre</source>
        <comment>Sequence number</comment>
        <translation>Sequence number</translation>
    </message>
    <message>
        <source>Longueur de piste</source>
        <comment>Runway length</comment>
        <translation>Runway length</translation>
    </message>
    <message>
        <source>Largeur de piste</source>
        <comment>Runway width</comment>
        <translation>Runway width</translation>
    </message>
    <message>
        <source>Type de revêtement</source>
        <comment>Surface type</comment>
        <translation>Surface type</translation>
    </message>
    <message>
        <source>État du revêtement</source>
        <comment>Surface condition</comment>
        <translation>Surface condition</translation>
    </message>
    <message>
        <source>Chaussée</source>
        <comment>Pavement</comment>
        <translation>Pavement</translation>
    </message>
    <message>
        <source>Classification de chaussée</source>
        <comment>Pavement classification</comment>
        <translation>Pavement classification</translation>
    </message>
    <message>
        <source>Sol de fondation</source>
        <comment>Pavement subgrade</comment>
        <translation>Pavement subgrade</translation>
    </message>
    <message>
        <source>Pression des pneus (PSI)</source>
        <comment>Pavement Tire PSI</comment>
        <translation>Pavement Tire PSI</translation>
    </message>
    <message>
        <source>Sens du circuit</source>
        <comment>Traffic Pattern direction</comment>
        <translation>Traffic Pattern direction</translation>
    </message>
    <message>
        <source>Fermée, inutilisable</source>
        <comment>Closed unusable</comment>
        <translation>Closed unusable</translation>
    </message>
    <message>
        <source>Balisage commandé par le pilote</source>
        <comment>Pilot controlled lighting</comment>
        <translation>Pilot controlled lighting</translation>
    </message>
    <message>
        <source>Identifiant du seuil</source>
        <comment>Hi End ID</comment>
        <translation>Hi End ID</translation>
    </message>
    <message>
        <source>Altitude</source>
        <comment>Elevation</comment>
        <translation>Altitude</translation>
    </message>
    <message>
        <source>Cap vrai</source>
        <comment>True heading</comment>
        <translation>True heading</translation>
    </message>
    <message>
        <source>Cap magnétique</source>
        <comment>Magnetic heading</comment>
        <translation>Magnetic heading</translation>
    </message>
    <message>
        <source>Seuil décalé</source>
        <comment>Displaced threshold</comment>
        <translation>Displaced threshold</translation>
    </message>
    <message>
        <source>Altitude du seuil (pieds)</source>
        <comment>Threshold elevation (feet)</comment>
        <translation>Threshold elevation (feet)</translation>
    </message>
    <message>
        <source>Feux d&apos;extrémité</source>
        <comment>End lights</comment>
        <translation>End lights</translation>
    </message>
    <message>
        <source>Feux d&apos;alignement</source>
        <comment>Alignment lights</comment>
        <translation>Alignment lights</translation>
    </message>
    <message>
        <source>Feux d&apos;axe</source>
        <comment>Center lights</comment>
        <translation>Center lights</translation>
    </message>
    <message>
        <source>Feux de toucher</source>
        <comment>Touch down lights</comment>
        <translation>Touch down lights</translation>
    </message>
    <message>
        <source>Feux de seuil</source>
        <comment>Threhold lights</comment>
        <translation>Threhold lights</translation>
    </message>
    <message>
        <source>Feux de bord</source>
        <comment>Edge lights</comment>
        <translation>Edge lights</translation>
    </message>
    <message>
        <source>Feux à éclats</source>
        <comment>Flashing lights</comment>
        <translation>Flashing lights</translation>
    </message>
    <message>
        <source>Marquages</source>
        <comment>Markings</comment>
        <translation>Markings</translation>
    </message>
    <message>
        <source>RVR</source>
        <comment>RVR</comment>
        <translation>RVR</translation>
    </message>
    <message>
        <source>RVV</source>
        <comment>RVV</comment>
        <translation>RVV</translation>
    </message>
    <message>
        <source>Type de pente</source>
        <comment>Glide slope type</comment>
        <translation>Glide slope type</translation>
    </message>
    <message>
        <source>Configuration de pente</source>
        <comment>Glide slope config</comment>
        <translation>Glide slope config</translation>
    </message>
    <message>
        <source>Position de la pente</source>
        <comment>Glide slope location</comment>
        <translation>Glide slope location</translation>
    </message>
    <message>
        <source>Dispositif lumineux 1</source>
        <comment>Ligth system 1</comment>
        <translation>Ligth system 1</translation>
    </message>
    <message>
        <source>Dispositif lumineux 2</source>
        <comment>Light system 2</comment>
        <translation>Light system 2</translation>
    </message>
    <message>
        <source>Dispositif lumineux 3</source>
        <comment>Light system 3</comment>
        <translation>Light system 3</translation>
    </message>
    <message>
        <source>Dispositif lumineux 4</source>
        <comment>Light system 4</comment>
        <translation>Light system 4</translation>
    </message>
    <message>
        <source>Dispositif lumineux 5</source>
        <comment>Light system 5</comment>
        <translation>Light system 5</translation>
    </message>
    <message>
        <source>Dispositif lumineux 6</source>
        <comment>Light system 6</comment>
        <translation>Light system 6</translation>
    </message>
    <message>
        <source>Dispositif lumineux 7</source>
        <comment>Light system 7</comment>
        <translation>Light system 7</translation>
    </message>
    <message>
        <source>Dispositif lumineux 8</source>
        <comment>Light system 8</comment>
        <translation>Light system 8</translation>
    </message>
    <message>
        <source>Clé NAV</source>
        <comment>NAV key</comment>
        <translation>NAV key</translation>
    </message>
    <message>
        <source>Identifiant NAV</source>
        <comment>NAV ident</comment>
        <translation>NAV ident</translation>
    </message>
    <message>
        <source>Nom NAV</source>
        <comment>NAV name</comment>
        <translation>NAV name</translation>
    </message>
    <message>
        <source>Fréquence NAV</source>
        <comment>NAV frequency</comment>
        <translation>NAV frequency</translation>
    </message>
    <message>
        <source>Déviation magnétique</source>
        <comment>Mag deviation</comment>
        <translation>Mag deviation</translation>
    </message>
    <message>
        <source>Déviation asservie</source>
        <comment>Slaved deviation</comment>
        <translation>Slaved deviation</translation>
    </message>
    <message>
        <source>Classification</source>
        <comment>Classification</comment>
        <translation>Classification</translation>
    </message>
    <message>
        <source>Altitude</source>
        <comment>Altitude</comment>
        <translation>Altitude</translation>
    </message>
    <message>
        <source>Puissance</source>
        <comment>Power</comment>
        <translation>Power</translation>
    </message>
    <message>
        <source>Portée</source>
        <comment>Range</comment>
        <translation>Range</translation>
    </message>
    <message>
        <source>Clé COM</source>
        <comment>COM key</comment>
        <translation>COM key</translation>
    </message>
    <message>
        <source>Nom COM</source>
        <comment>COM name</comment>
        <translation>COM name</translation>
    </message>
    <message>
        <source>Type COM</source>
        <comment>COM type</comment>
        <translation>COM type</translation>
    </message>
    <message>
        <source>Fréquence 1</source>
        <comment>Frequency 1</comment>
        <translation>Frequency 1</translation>
    </message>
    <message>
        <source>Fréquence 2</source>
        <comment>Frequency 2</comment>
        <translation>Frequency 2</translation>
    </message>
    <message>
        <source>Fréquence 3</source>
        <comment>Frequency 3</comment>
        <translation>Frequency 3</translation>
    </message>
    <message>
        <source>Fréquence 4</source>
        <comment>Frequency 4</comment>
        <translation>Frequency 4</translation>
    </message>
    <message>
        <source>Fréquence 5</source>
        <comment>Frequency 5</comment>
        <translation>Frequency 5</translation>
    </message>
    <message>
        <source>Clé ILS</source>
        <comment>ILS key</comment>
        <translation>ILS key</translation>
    </message>
    <message>
        <source>Extrémité de piste</source>
        <comment>Runway end</comment>
        <translation>Runway end</translation>
    </message>
    <message>
        <source>Identifiant ILS</source>
        <comment>ILS identity</comment>
        <translation>ILS identity</translation>
    </message>
    <message>
        <source>Nom ILS</source>
        <comment>ILS name</comment>
        <translation>ILS name</translation>
    </message>
    <message>
        <source>Type ILS</source>
        <comment>ILS type</comment>
        <translation>ILS type</translation>
    </message>
    <message>
        <source>Fréquence</source>
        <comment>Frequency</comment>
        <translation>Frequency</translation>
    </message>
    <message>
        <source>Angle de descente</source>
        <comment>Glide angle</comment>
        <translation>Glide angle</translation>
    </message>
    <message>
        <source>Identifiant WPT</source>
        <comment>WPT ident</comment>
        <translation>WPT ident</translation>
    </message>
    <message>
        <source>Clé WPT</source>
        <comment>WPT key</comment>
        <translation>WPT key</translation>
    </message>
    <message>
        <source>Nom WPT</source>
        <comment>WPT name</comment>
        <translation>WPT name</translation>
    </message>
    <message>
        <source>VOR associé</source>
        <comment>Associated VOR</comment>
        <translation>Associated VOR</translation>
    </message>
    <message>
        <source>Relèvement vers le NAV</source>
        <comment>Bearing to NAV</comment>
        <translation>Bearing to NAV</translation>
    </message>
    <message>
        <source>Distance au NAV</source>
        <comment>Distance to NAV</comment>
        <translation>Distance to NAV</translation>
    </message>
</context>
<context>
    <name>JobProgressPanel</name>
    <message>
        <source>Annuler</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>%1 / %2 lignes</source>
        <translation>%1 / %2 lines</translation>
    </message>
    <message>
        <source> - %1 lignes/s</source>
        <translation> - %1 lines/s</translation>
    </message>
    <message>
        <source> - reste %1</source>
        <translation> - %1 left</translation>
    </message>
    <message>
        <source>Préparation…</source>
        <translation>Preparing…</translation>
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
        <source>Table non définie</source>
        <translation>Table not defined</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;img src=&quot;:/images/paste.png&quot;/&gt; &lt;span style=&quot; font-size:12pt; color:#0000ff;&quot;&gt;Ajout ou Modification d&apos;un enregistrement&lt;/span&gt;&lt;/p&gt;&lt;p&gt;Ce bouton vous permet d&apos;ajouter à la liste d&apos;export l&apos;enregistrement en cours d&apos;édition.&lt;/p&gt;&lt;p&gt;Ceci permettra à d&apos;autres utilisateurs d&apos;ajouter cet enregistrement à leur propre base ou bien de la modifier avec ces mêmes données.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;img src=&quot;:/images/paste.png&quot;/&gt; &lt;span style=&quot; font-size:12pt; color:#0000ff;&quot;&gt;Adding or changing a record&lt;/span&gt;&lt;/p&gt;&lt;p&gt;This button adds the record being edited to the export list.&lt;/p&gt;&lt;p&gt;Other users can then add this record to their own database or update it with the same data.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;img src=&quot;:/images/new.png&quot;/&gt; &lt;span style=&quot; font-size:12pt; color:#0000ff;&quot;&gt;Nouvel enregistrement&lt;/span&gt;&lt;/p&gt;&lt;p&gt;Efface le formulaire ci contre.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;img src=&quot;:/images/new.png&quot;/&gt; &lt;span style=&quot; font-size:12pt; color:#0000ff;&quot;&gt;New record&lt;/span&gt;&lt;/p&gt;&lt;p&gt;Clears the form beside.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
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
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:12pt; color:#0000ff;&quot;&gt;Exportation des données &lt;/span&gt;&lt;/p&gt;&lt;p&gt;Annule la sélection.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:12pt; color:#0000ff;&quot;&gt;Data export &lt;/span&gt;&lt;/p&gt;&lt;p&gt;Cancels the selection.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:12pt; color:#0000ff;&quot;&gt;Nettoyage de la zone d&apos;export&lt;/span&gt;&lt;/p&gt;&lt;p&gt;Vide la zone d&apos;export.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:12pt; color:#0000ff;&quot;&gt;Clearing the export area&lt;/span&gt;&lt;/p&gt;&lt;p&gt;Empties the export area.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:12pt; color:#0000ff;&quot;&gt;Nettoyage de la zone d&apos;export&lt;/span&gt;&lt;/p&gt;&lt;p&gt;Efface les lignes sélectionnées de la zone d&apos;export.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:12pt; color:#0000ff;&quot;&gt;Clearing the export area&lt;/span&gt;&lt;/p&gt;&lt;p&gt;Removes the selected lines from the export area.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:12pt; color:#0000ff;&quot;&gt;Exportation des données&lt;/span&gt;&lt;/p&gt;&lt;p&gt;Les données destinées à l&apos;export pour d&apos;autres utilisateurs ou la sauvegarde sont enregistrées dans un fichier texte.&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; color:#ff0000;&quot;&gt;Expert&lt;/span&gt;&lt;/p&gt;&lt;p&gt;Les données sont enregistrées au format CSV (Comma Separated Value) que vous pouvez modifier si besoin dans un simple éditeur de texte ou mieux un tableur.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:12pt; color:#0000ff;&quot;&gt;Data export&lt;/span&gt;&lt;/p&gt;&lt;p&gt;The data to export for other users or for backup are saved in a text file.&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; color:#ff0000;&quot;&gt;Expert&lt;/span&gt;&lt;/p&gt;&lt;p&gt;The data are saved in CSV format (Comma Separated Values), which you can edit if needed in a plain text editor or, better, a spreadsheet.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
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
        <source>toolBar</source>
        <translation>toolBar</translation>
    </message>
    <message>
        <source>&amp;Mise à jour</source>
        <translation>&amp;Update</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:12pt; color:#0000ff;&quot;&gt;Extraction aéroport&lt;/span&gt;&lt;/p&gt;&lt;p&gt;Grâce à ce bouton vous pouvez extraire toutes les données concernant un aéroport (APT, COM, ILS, RWY). &lt;/p&gt;&lt;p&gt;Ne sont pas extraites les données concernant les taxiways et scènes 3D.&lt;/p&gt;&lt;p&gt;Vous pouvez utilisez le résultat pour échanger les données avec d&apos;autres utilisateurs.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:12pt; color:#0000ff;&quot;&gt;Airport extraction&lt;/span&gt;&lt;/p&gt;&lt;p&gt;With this button you can extract all the data of an airport (APT, COM, ILS, RWY). &lt;/p&gt;&lt;p&gt;Taxiway and 3D scene data are not extracted.&lt;/p&gt;&lt;p&gt;You can use the result to exchange data with other users.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>E&amp;xtraire l&apos;aéroport</source>
        <translation>E&amp;xtract airport</translation>
    </message>
    <message>
        <source>CSV Ajout/&amp;Mise à jour</source>
        <translation>CSV Add/&amp;Update</translation>
    </message>
    <message>
        <source>&amp;Nouveau</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:12pt; color:#0000ff;&quot;&gt;Nettoyage&lt;/span&gt;&lt;/p&gt;&lt;p&gt;Efface la zone de modification d&apos;un enregistrement ainsi que la zone d&apos;export en dessous.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:12pt; color:#0000ff;&quot;&gt;Clearing&lt;/span&gt;&lt;/p&gt;&lt;p&gt;Clears the record editing area and the export area below it.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Nettoy&amp;er</source>
        <translation>Cl&amp;ear</translation>
    </message>
    <message>
        <source>CSV A&amp;jout/Mise à jour</source>
        <translation>CSV A&amp;dd/Update</translation>
    </message>
    <message>
        <source>CSV &amp;Suppression</source>
        <translation>CSV &amp;Delete</translation>
    </message>
    <message>
        <source>Annule sé&amp;lection</source>
        <translation>Cancel se&amp;lection</translation>
    </message>
    <message>
        <source>Efface &amp;tout</source>
        <translation>Clear &amp;all</translation>
    </message>
    <message>
        <source>Efface l&amp;ignes</source>
        <translation>Clear l&amp;ines</translation>
    </message>
    <message>
        <source>CSV En&amp;registre</source>
        <translation>CSV &amp;Save</translation>
    </message>
    <message>
        <source>CSV &amp;Charge</source>
        <translation>CSV &amp;Load</translation>
    </message>
    <message>
        <source>CSV Exéc&amp;ute</source>
        <translation>CSV E&amp;xecute</translation>
    </message>
    <message>
        <source>CSV &amp;Wend2</source>
        <translation>CSV &amp;Wend2</translation>
    </message>
    <message>
        <source>&amp;Pays (ajouté aux clés)</source>
        <translation>&amp;Country (added to the keys)</translation>
    </message>
    <message>
        <source>Ajoute&amp;r</source>
        <translation>&amp;Add</translation>
    </message>
    <message>
        <source>P&amp;oints à convertir (collez la liste ici)</source>
        <translation>P&amp;oints to convert (paste the list here)</translation>
    </message>
    <message>
        <source>Résultat (lignes ajoutées à la liste d&apos;export)</source>
        <translation>Result (lines added to the export list)</translation>
    </message>
    <message>
        <source>Lignes non lues</source>
        <translation>Lines not read</translation>
    </message>
    <message>
        <source>&amp;Fichier</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Affichage</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>A&amp;ide</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;Mise à jour des bases…</source>
        <translation>&amp;Update the databases…</translation>
    </message>
    <message>
        <source>&amp;Charger une liste d&apos;export…</source>
        <translation>&amp;Load an export list…</translation>
    </message>
    <message>
        <source>Ctrl+O</source>
        <translation>Ctrl+O</translation>
    </message>
    <message>
        <source>&amp;Enregistrer la liste d&apos;export…</source>
        <translation>&amp;Save the export list…</translation>
    </message>
    <message>
        <source>Ctrl+S</source>
        <translation>Ctrl+S</translation>
    </message>
    <message>
        <source>&amp;Quitter</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>Ctrl+Q</source>
        <translation>Ctrl+Q</translation>
    </message>
    <message>
        <source>&amp;Guide d&apos;utilisation</source>
        <translation>User &amp;guide</translation>
    </message>
    <message>
        <source>F1</source>
        <translation>F1</translation>
    </message>
    <message>
        <source>Sélectionner le répertoire de travail</source>
        <translation>Select the working directory</translation>
    </message>
    <message>
        <source>Répertoire de travail</source>
        <translation>Work directory</translation>
    </message>
    <message>
        <source>Choisissez le répertoire de travail de Tarsel Editor.
C&apos;est là que l&apos;éditeur propose d&apos;enregistrer les listes d&apos;export et qu&apos;il cherche d&apos;abord les fichiers à charger ou à importer. Un dossier vide de vos documents convient.</source>
        <translation>Choose the work directory of Tarsel Editor.
The editor proposes to save export lists there and looks there first for the files to load or import. An empty folder among your documents will do.</translation>
    </message>
    <message>
        <source>Aucun répertoire de travail n&apos;a été choisi.
Voulez-vous en choisir un ? Sinon l&apos;éditeur vous le demandera au prochain démarrage.</source>
        <translation>No work directory was chosen.
Do you want to choose one? Otherwise the editor will ask again at the next start.</translation>
    </message>
    <message>
        <source>Tarsel Editor - Version %1</source>
        <translation>Tarsel Editor - Version %1</translation>
    </message>
    <message>
        <source>Guide d&apos;utilisation</source>
        <translation>User guide</translation>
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
        <source>(pas de répertoire de travail)</source>
        <translation>(no work directory)</translation>
    </message>
    <message>
        <source>Réglages : %1
Journal : %2
Sauvegardes : %3</source>
        <translation>Settings: %1
Log: %2
Backups: %3</translation>
    </message>
    <message>
        <source>Sélectionner le répertoire de Wend Tarsel (le dossier qui contient %1)</source>
        <translation>Select the Wend Tarsel directory (the folder that holds %1)</translation>
    </message>
    <message>
        <source>Répertoire de Wend Tarsel</source>
        <translation>Wend Tarsel directory</translation>
    </message>
    <message>
        <source>Le dossier %1 ne contient pas %2.
Choisissez le dossier où Wend Tarsel est installé.</source>
        <translation>The folder %1 does not hold %2.
Choose the folder where Wend Tarsel is installed.</translation>
    </message>
    <message>
        <source>&lt;!DOCTYPE HTML PUBLIC &quot;-//W3C//DTD HTML 4.0//EN&quot; &quot;http://www.w3.org/TR/REC-html40/strict.dtd&quot;&gt;&lt;html&gt;&lt;head&gt;&lt;meta name=&quot;qrichtext&quot; content=&quot;1&quot; /&gt;&lt;/head&gt;&lt;body&gt;&lt;p&gt;&lt;img src=&quot;:/images/paste.png&quot; /&gt;&lt;/p&gt;&lt;p style=&quot; margin-top:6px; margin-bottom:6px;&quot;&gt;&lt;span style=&quot; font-size:14pt; font-weight:600; color:#000080;&quot;&gt;Mise à jour des bases de données&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot; margin-top:0px; margin-bottom:0px;&quot;&gt;&lt;span style=&quot; font-size:12pt;&quot;&gt;Pour mettre à jour votre base de données il vous suffit de sélectionner un fichier de mise à jour grâce au bouton ci-dessous.&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot; margin-top:0px; margin-bottom:0px;&quot;&gt;&lt;span style=&quot; font-size:12pt;&quot;&gt;Ces fichiers sont de la forme xxx.CSV.&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot; margin-top:6px; margin-bottom:6px;&quot;&gt;&lt;span style=&quot; font-size:14pt; font-weight:600; color:#ff0000;&quot;&gt;Attention&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot; margin-top:0px; margin-bottom:0px;&quot;&gt;&lt;span style=&quot; font-size:12pt;&quot;&gt;Avant chaque mise à jour, un aperçu montre ce que le fichier changerait, puis l&apos;éditeur copie les bases de données qu&apos;il va modifier dans le dossier backups de votre répertoire de travail. &lt;/span&gt;&lt;/p&gt;&lt;p style=&quot; margin-top:0px; margin-bottom:0px;&quot;&gt;&lt;span style=&quot; font-size:12pt;&quot;&gt;Le bouton « Restaurer… » remet une de ces copies en place : les bases redeviennent telles qu&apos;elles étaient avant la mise à jour. Fermez Wend Tarsel pendant une mise à jour ou une restauration.&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot; margin-top:0px; margin-bottom:0px;&quot;&gt;&lt;span style=&quot; font-size:12pt;&quot;&gt;Les fichiers concernés sont &lt;/span&gt;&lt;/p&gt;&lt;p style=&quot; margin-top:0px; margin-bottom:0px;&quot;&gt;&lt;span style=&quot; font-size:12pt;&quot;&gt;&amp;nbsp;&amp;nbsp;- GEN.db pour les aéroports et navaids&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot; margin-top:0px; margin-bottom:0px;&quot;&gt;&lt;span style=&quot; font-size:12pt;&quot;&gt;&amp;nbsp;&amp;nbsp;- WPT.db pour les points de report&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot; margin-top:0px; margin-bottom:0px;&quot;&gt;&lt;span style=&quot; font-size:12pt;&quot;&gt;&amp;nbsp;&amp;nbsp;- ROUTE.db pour les routes aériennes et les procédures&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot; margin-top:0px; margin-bottom:0px;&quot;&gt;&lt;span style=&quot; font-size:12pt;&quot;&gt;&amp;nbsp;&amp;nbsp;- M3D.db pour les objets en 3D&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot; margin-top:0px; margin-bottom:0px;&quot;&gt;&lt;span style=&quot; font-size:12pt;&quot;&gt;&amp;nbsp;&amp;nbsp;- OBJ.db pour les scènes&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot; margin-top:0px; margin-bottom:0px;&quot;&gt;&lt;span style=&quot; font-size:12pt;&quot;&gt;&amp;nbsp;&amp;nbsp;- TXY.db pour les taxiways&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;!DOCTYPE HTML PUBLIC &quot;-//W3C//DTD HTML 4.0//EN&quot; &quot;http://www.w3.org/TR/REC-html40/strict.dtd&quot;&gt;&lt;html&gt;&lt;head&gt;&lt;meta name=&quot;qrichtext&quot; content=&quot;1&quot; /&gt;&lt;/head&gt;&lt;body&gt;&lt;p&gt;&lt;img src=&quot;:/images/paste.png&quot; /&gt;&lt;/p&gt;&lt;p style=&quot; margin-top:6px; margin-bottom:6px;&quot;&gt;&lt;span style=&quot; font-size:14pt; font-weight:600; color:#000080;&quot;&gt;Updating the databases&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot; margin-top:0px; margin-bottom:0px;&quot;&gt;&lt;span style=&quot; font-size:12pt;&quot;&gt;To update your database, just select an update file with the button below.&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot; margin-top:0px; margin-bottom:0px;&quot;&gt;&lt;span style=&quot; font-size:12pt;&quot;&gt;These files are named xxx.CSV.&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot; margin-top:6px; margin-bottom:6px;&quot;&gt;&lt;span style=&quot; font-size:14pt; font-weight:600; color:#ff0000;&quot;&gt;Warning&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot; margin-top:0px; margin-bottom:0px;&quot;&gt;&lt;span style=&quot; font-size:12pt;&quot;&gt;Before each update, a preview shows what the file would change, then the editor copies the databases it is about to change into the backups folder of your work directory. &lt;/span&gt;&lt;/p&gt;&lt;p style=&quot; margin-top:0px; margin-bottom:0px;&quot;&gt;&lt;span style=&quot; font-size:12pt;&quot;&gt;The “Restore…” button puts one of these copies back: the databases become again what they were before the update. Close Wend Tarsel during an update or a restore.&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot; margin-top:0px; margin-bottom:0px;&quot;&gt;&lt;span style=&quot; font-size:12pt;&quot;&gt;The files concerned are &lt;/span&gt;&lt;/p&gt;&lt;p style=&quot; margin-top:0px; margin-bottom:0px;&quot;&gt;&lt;span style=&quot; font-size:12pt;&quot;&gt;&amp;nbsp;&amp;nbsp;- GEN.db for airports and navaids&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot; margin-top:0px; margin-bottom:0px;&quot;&gt;&lt;span style=&quot; font-size:12pt;&quot;&gt;&amp;nbsp;&amp;nbsp;- WPT.db for waypoints&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot; margin-top:0px; margin-bottom:0px;&quot;&gt;&lt;span style=&quot; font-size:12pt;&quot;&gt;&amp;nbsp;&amp;nbsp;- ROUTE.db for air routes and procedures&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot; margin-top:0px; margin-bottom:0px;&quot;&gt;&lt;span style=&quot; font-size:12pt;&quot;&gt;&amp;nbsp;&amp;nbsp;- M3D.db for 3D objects&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot; margin-top:0px; margin-bottom:0px;&quot;&gt;&lt;span style=&quot; font-size:12pt;&quot;&gt;&amp;nbsp;&amp;nbsp;- OBJ.db for scenes&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot; margin-top:0px; margin-bottom:0px;&quot;&gt;&lt;span style=&quot; font-size:12pt;&quot;&gt;&amp;nbsp;&amp;nbsp;- TXY.db for taxiways&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:12pt; color:#0000ff;&quot;&gt;Importation de données&lt;/span&gt;&lt;/p&gt;&lt;p&gt;Importe des données  d&apos;échanges préalablement enregistrées au format CSV.&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; color:#ff0000;&quot;&gt;Expert&lt;/span&gt;&lt;/p&gt;&lt;p&gt;Vous pouvez ainsi modifier les données de votre base en utilisant ensuite le bouton d&apos;exécution des modifications.&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; color:#ff0000;&quot;&gt;Attention&lt;/span&gt; : ces modifications et suppressions sont écrites dans vos bases de données. Une copie de sauvegarde est prise avant chaque exécution ; « Restaurer… » (menu Fichier) la remet en place.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:12pt; color:#0000ff;&quot;&gt;Data import&lt;/span&gt;&lt;/p&gt;&lt;p&gt;Imports exchange data previously saved in CSV format.&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; color:#ff0000;&quot;&gt;Expert&lt;/span&gt;&lt;/p&gt;&lt;p&gt;You can then change the data of your database with the button that executes the changes.&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; color:#ff0000;&quot;&gt;Warning&lt;/span&gt;: these changes and deletions are written to your databases. A backup is taken before each execution; “Restore…” (File menu) puts it back.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:12pt; color:#0000ff;&quot;&gt;Importation de données : exécution de la requête (CSV)&lt;/span&gt;&lt;/p&gt;&lt;p&gt;Les données préalablement chargées sont maintenant transférées dans la base de données.&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; color:#ff0000;&quot;&gt;Expert&lt;/span&gt;&lt;/p&gt;&lt;p&gt;Les données au format CSV, que vous pouvez modifier au préalable si besoin, sont transférées et la base de données est modifiée par :&lt;/p&gt;&lt;p&gt;- ajout d&apos;enregistrement&lt;/p&gt;&lt;p&gt;- modification d&apos;enregistrement&lt;/p&gt;&lt;p&gt;- suppression d&apos;enregistrement&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; color:#ff0000;&quot;&gt;Attention&lt;/span&gt; : ces modifications et suppressions sont écrites dans vos bases de données. Une copie de sauvegarde est prise avant chaque exécution ; « Restaurer… » (menu Fichier) la remet en place.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:12pt; color:#0000ff;&quot;&gt;Data import: running the request (CSV)&lt;/span&gt;&lt;/p&gt;&lt;p&gt;The data loaded beforehand are now transferred to the database.&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; color:#ff0000;&quot;&gt;Expert&lt;/span&gt;&lt;/p&gt;&lt;p&gt;The data in CSV format, which you can edit beforehand if needed, are transferred and the database is changed by:&lt;/p&gt;&lt;p&gt;- adding records&lt;/p&gt;&lt;p&gt;- changing records&lt;/p&gt;&lt;p&gt;- deleting records&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; color:#ff0000;&quot;&gt;Warning&lt;/span&gt;: these changes and deletions are written to your databases. A backup is taken before each execution; “Restore…” (File menu) puts it back.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>À propos</source>
        <translation>About</translation>
    </message>
    <message>
        <source>À propos de Qt</source>
        <translation>About Qt</translation>
    </message>
    <message numerus="yes">
        <source>Les copies de sauvegarde prises avant chaque mise à jour y sont aussi gardées (dossier « backups », les %n plus récentes) : chacune copie les bases de données que la mise à jour modifie.</source>
        <translation>
            <numerusform>The backups taken before each update are kept there too (folder “backups”, the newest one): each copies the databases the update changes.</numerusform>
            <numerusform>The backups taken before each update are kept there too (folder “backups”, the %n newest): each copies the databases the update changes.</numerusform>
        </translation>
    </message>
    <message>
        <source>Vos bases occupent %1 : prévoyez jusqu&apos;à %2 d&apos;espace libre.</source>
        <translation>Your databases take %1: allow up to %2 of free space.</translation>
    </message>
    <message>
        <source>À propos de Tarsel Editor</source>
        <translation>About Tarsel Editor</translation>
    </message>
    <message>
        <source>Choisir le répertoire de Wend Tarsel…</source>
        <translation>Choose the Wend Tarsel directory…</translation>
    </message>
    <message>
        <source>Aucun enregistrement</source>
        <translation>No record</translation>
    </message>
    <message>
        <source>&amp;Répertoire de travail…</source>
        <translation>&amp;Work directory…</translation>
    </message>
    <message>
        <source>Répertoire de travail : %1</source>
        <translation>Work directory: %1</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;Mises à jour&lt;/b&gt; : applique aux bases de données des fichiers d&apos;échange (*.CSV) reçus d&apos;autres utilisateurs.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Aperçu&lt;/b&gt; : avant d&apos;écrire, l&apos;éditeur montre ce que le fichier ou la liste changerait (enregistrements ajoutés, modifiés, supprimés, lignes refusées) ; rien n&apos;est écrit avant que vous l&apos;acceptiez. « Voir sur la carte » montre ces changements sur la carte.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Sauvegardes&lt;/b&gt; : avant chaque mise à jour et chaque « CSV Exécute », les bases de données modifiées sont copiées dans le dossier backups du répertoire de travail. « Restaurer… » (onglet Mises à jour, menu Fichier) remet une de ces copies en place, telle que les bases étaient avant.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Modifications&lt;/b&gt; : choisissez une table, tapez une clé, un identifiant ou un nom (Ctrl+F), double-cliquez un résultat pour le voir champ par champ, modifiez-le puis ajoutez-le à la liste d&apos;export. La liste s&apos;enregistre (Ctrl+S), se charge (Ctrl+O) et s&apos;exécute sur les bases GEN et WPT.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Clavier&lt;/b&gt; : Tab passe d&apos;un panneau à l&apos;autre (recherche, résultats, champs, liste d&apos;export), Entrée ouvre le résultat choisi.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Coordonnées&lt;/b&gt; : un clic sur la valeur d&apos;une latitude ou d&apos;une longitude ouvre une fenêtre où la saisir en degrés décimaux, en degrés, minutes et secondes ou en secondes d&apos;arc.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Carte&lt;/b&gt; (Affichage &gt; Carte, Ctrl+M) : les enregistrements autour de celui que vous modifiez ; un clic sur un symbole le charge, la molette zoome.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Import&lt;/b&gt; : collez une liste de points, choisissez leur type et l&apos;écriture de leurs coordonnées, indiquez le pays puis cliquez « Ajouter » : les lignes produites vont dans la liste d&apos;export. « Données X-Plane / FlightGear… » convertit les fichiers de navigation de ces simulateurs (aéroports, navaids, points, routes) d&apos;une zone choisie en un fichier d&apos;échange, à prévisualiser puis appliquer.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Exporter mes modifications…&lt;/b&gt; (menu Fichier) : compare une sauvegarde (ou une autre installation) à vos bases et met dans la liste d&apos;export les lignes de ce qui a changé depuis, à enregistrer et partager.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Répertoire de travail…&lt;/b&gt; (menu Fichier) : où l&apos;éditeur propose d&apos;enregistrer et cherche les fichiers, et où il garde ses sauvegardes.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Ligne de commande&lt;/b&gt; : TarselEditor --help liste les commandes qui prévisualisent, appliquent, sauvegardent, restaurent et exportent sans ouvrir la fenêtre.&lt;/p&gt;&lt;p&gt;Rien n&apos;est écrit dans les bases avant « CSV Exécute » ou « Mise à jour ».&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;Updates&lt;/b&gt;: applies exchange files (*.CSV) received from other users to the databases.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Preview&lt;/b&gt;: before writing, the editor shows what the file or the list would change (records added, changed, deleted, lines rejected); nothing is written before you accept it. “Show on map” shows these changes on the map.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Backups&lt;/b&gt;: before each update and each “CSV Execute”, the databases changed are copied into the backups folder of the work directory. “Restore…” (Updates tab, File menu) puts one of these copies back, as the databases were before.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Changes&lt;/b&gt;: choose a table, type a key, an identifier or a name (Ctrl+F), double-click a result to see it field by field, change it, then add it to the export list. The list can be saved (Ctrl+S), loaded (Ctrl+O) and executed on the GEN and WPT databases.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Keyboard&lt;/b&gt;: Tab goes from pane to pane (search, results, fields, export list), Enter opens the chosen result.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Coordinates&lt;/b&gt;: a click on the value of a latitude or a longitude opens a window to enter it in decimal degrees, in degrees, minutes and seconds or in arcseconds.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Map&lt;/b&gt; (View &gt; Map, Ctrl+M): the records around the one you are editing; a click on a symbol loads it, the wheel zooms.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Import&lt;/b&gt;: paste a list of points, choose their type and how their coordinates are written, give the country, then click “Add”: the lines produced go into the export list. “X-Plane / FlightGear data…” converts the navigation files of these simulators (airports, navaids, points, routes) of a chosen area into an exchange file, to preview and then apply.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Export my changes…&lt;/b&gt; (File menu): compares a backup (or another installation) with your databases and puts into the export list the lines of what changed since, to save and share.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Work directory…&lt;/b&gt; (File menu): where the editor offers to save and looks for files first, and where it keeps its backups.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Command line&lt;/b&gt;: TarselEditor --help lists the commands that preview, apply, back up, restore and export without opening the window.&lt;/p&gt;&lt;p&gt;Nothing is written to the databases before “CSV Execute” or “Update”.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>MapController</name>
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
    <name>NavData</name>
    <message>
        <source>deux fichiers du même genre : %1 et %2</source>
        <translation>two files of the same kind: %1 and %2</translation>
    </message>
    <message>
        <source>%1 n&apos;est ni apt.dat, ni nav.dat, ni fix.dat, ni awy.dat (ni earth_nav.dat, earth_fix.dat, earth_awy.dat, .gz ou non)</source>
        <translation>%1 is neither apt.dat, nav.dat, fix.dat nor awy.dat (nor earth_nav.dat, earth_fix.dat, earth_awy.dat, .gz or not)</translation>
    </message>
    <message>
        <source>%1 n&apos;existe pas</source>
        <translation>%1 does not exist</translation>
    </message>
    <message>
        <source>aucun fichier apt.dat, nav.dat, fix.dat ni awy.dat trouvé</source>
        <translation>no apt.dat, nav.dat, fix.dat or awy.dat file found</translation>
    </message>
    <message>
        <source>code « %1 » : une ou deux lettres ou chiffres attendus</source>
        <translation>code “%1”: one or two letters or digits expected</translation>
    </message>
    <message>
        <source>zone « %1 » : sud,ouest,nord,est en degrés décimaux attendus (par exemple 42,-5,51.5,8.5)</source>
        <translation>area “%1”: south,west,north,east in decimal degrees expected (for example 42,-5,51.5,8.5)</translation>
    </message>
    <message numerus="yes">
        <source>%1 : %n enregistrement(s)</source>
        <translation>
            <numerusform>%1: %n record</numerusform>
            <numerusform>%1: %n records</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n ligne(s) de suppression</source>
        <translation>
            <numerusform>%n delete line</numerusform>
            <numerusform>%n delete lines</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n ligne(s) refusée(s)</source>
        <translation>
            <numerusform>%n row refused</numerusform>
            <numerusform>%n rows refused</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n ligne(s) ignorée(s) (codes inconnus ou non convertis)</source>
        <translation>
            <numerusform>%n row skipped (unknown or unconverted codes)</numerusform>
            <numerusform>%n rows skipped (unknown or unconverted codes)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n DME réuni(s) à leur VOR ou NDB</source>
        <translation>
            <numerusform>%n DME joined to its VOR or NDB</numerusform>
            <numerusform>%n DMEs joined to their VOR or NDB</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n enregistrement(s) hors de la zone</source>
        <translation>
            <numerusform>%n record outside the area</numerusform>
            <numerusform>%n records outside the area</numerusform>
        </translation>
    </message>
    <message>
        <source>« %1 » contient un « ; »</source>
        <translation>“%1” contains a “;”</translation>
    </message>
    <message>
        <source>« %1 » contient un caractère de contrôle</source>
        <translation>“%1” contains a control character</translation>
    </message>
    <message>
        <source>Remplacement : les régions deviennent les pays entiers %1.</source>
        <translation>Replacement: the regions become the whole countries %1.</translation>
    </message>
    <message>
        <source>Remplacement : la zone s&apos;étend aux tuiles qu&apos;elle touche.</source>
        <translation>Replacement: the area grows to the tiles it touches.</translation>
    </message>
    <message>
        <source>ligne tronquée : %1 champ(s)</source>
        <translation>truncated row: %1 field(s)</translation>
    </message>
    <message>
        <source>nombre illisible « %1 »</source>
        <translation>unreadable number “%1”</translation>
    </message>
    <message>
        <source>position %1, %2 hors limites</source>
        <translation>position %1, %2 out of range</translation>
    </message>
    <message>
        <source>élément d&apos;ILS sans aéroport</source>
        <translation>ILS component without an airport</translation>
    </message>
    <message>
        <source>le fichier %1 ne peut pas être écrit : %2</source>
        <translation>the file %1 cannot be written: %2</translation>
    </message>
    <message>
        <source>%1 : %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1 : version %2 non prise en charge</source>
        <translation>%1: version %2 is not supported</translation>
    </message>
    <message>
        <source>aéroport %1 sans position (ni piste, ni hélistation, ni point de référence)</source>
        <translation>airport %1 has no position (no runway, no helipad, no reference point)</translation>
    </message>
    <message>
        <source>aéroport sans identifiant</source>
        <translation>airport without an identifier</translation>
    </message>
    <message>
        <source>en-tête d&apos;aéroport tronqué ou illisible</source>
        <translation>airport header truncated or unreadable</translation>
    </message>
    <message>
        <source>ligne hors d&apos;un aéroport</source>
        <translation>row outside an airport</translation>
    </message>
    <message>
        <source>piste tronquée ou illisible (%1 champ(s))</source>
        <translation>runway truncated or unreadable (%1 field(s))</translation>
    </message>
    <message>
        <source>fréquence illisible « %1 »</source>
        <translation>unreadable frequency “%1”</translation>
    </message>
    <message>
        <source>balise sans identifiant</source>
        <translation>navaid without an identifier</translation>
    </message>
    <message>
        <source>position %1, %2 illisible ou hors limites</source>
        <translation>position %1, %2 unreadable or out of range</translation>
    </message>
    <message>
        <source>point %1 (%2) absent des points et balises convertis</source>
        <translation>point %1 (%2) is not among the converted fixes and navaids</translation>
    </message>
    <message>
        <source>point sans identifiant</source>
        <translation>point without an identifier</translation>
    </message>
    <message>
        <source>niveau ou altitudes illisibles</source>
        <translation>level or altitudes unreadable</translation>
    </message>
    <message>
        <source>aucun fichier à convertir</source>
        <translation>no file to convert</translation>
    </message>
    <message>
        <source>un remplacement se fait par régions ou pays, ou par zone géographique, pas les deux à la fois</source>
        <translation>a replacement works by regions or countries, or by a geographic area, not both at once</translation>
    </message>
    <message>
        <source>le fichier %1 n&apos;existe pas ou ne peut pas être lu</source>
        <translation>the file %1 does not exist or cannot be read</translation>
    </message>
    <message>
        <source>le fichier %1 ne s&apos;ouvre pas</source>
        <translation>the file %1 does not open</translation>
    </message>
    <message>
        <source>lecture impossible après la ligne %1 : %2</source>
        <translation>cannot read beyond line %1: %2</translation>
    </message>
    <message>
        <source>pas de ligne de version au début du fichier (ligne %1)</source>
        <translation>no version line at the start of the file (line %1)</translation>
    </message>
    <message>
        <source>%1 n&apos;est ni un fichier ordinaire ni un répertoire</source>
        <translation>%1 is neither a regular file nor a directory</translation>
    </message>
    <message>
        <source>le répertoire %1 ne peut pas être lu</source>
        <translation>the directory %1 cannot be read</translation>
    </message>
    <message numerus="yes">
        <source>%1 : %n enregistrement(s) de l&apos;installation remplacé(s) (même clé, même pays)</source>
        <translation>
            <numerusform>%1: %n record of the installation replaced (same key, same country)</numerusform>
            <numerusform>%1: %n records of the installation replaced (same key, same country)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 : %n ligne(s) refusée(s), la table n&apos;existe pas dans l&apos;installation</source>
        <translation>
            <numerusform>%1: %n line refused, the table does not exist in the installation</numerusform>
            <numerusform>%1: %n lines refused, the table does not exist in the installation</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n extrémité(s) de voie aérienne sans balise ni point à moins de 0,5 NM : la position d&apos;awy.dat est gardée</source>
        <translation>
            <numerusform>%n airway end without a navaid or fix within 0.5 NM: awy.dat&apos;s position is kept</numerusform>
            <numerusform>%n airway ends without a navaid or fix within 0.5 NM: awy.dat&apos;s position is kept</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 : %2 ligne(s) = %3 enregistrement(s) + %4 fusionnée(s) + %5 DME réuni(s) + %6 refusée(s) + %7 ignorée(s) + %8 hors zone</source>
        <translation>%1: %2 row(s) = %3 record(s) + %4 merged + %5 DME(s) joined + %6 refused + %7 skipped + %8 outside the area</translation>
    </message>
    <message>
        <source>Appris de l&apos;installation : %1</source>
        <translation>Learned from the installation: %1</translation>
    </message>
    <message>
        <source>le fichier a changé pendant la conversion</source>
        <translation>the file changed during the conversion</translation>
    </message>
    <message>
        <source>%1 : le fichier a changé pendant la conversion</source>
        <translation>%1: the file changed during the conversion</translation>
    </message>
    <message>
        <source>« 99 » avant la fin du fichier</source>
        <translation>“99” before the end of the file</translation>
    </message>
    <message numerus="yes">
        <source>%n enregistrement(s) sans pays : leur fichier ne donne pas de région et aucun aéroport (apt.dat ou installation) n&apos;en donne une à proximité</source>
        <translation>
            <numerusform>%n record without a country: its file gives no region and no airport nearby (apt.dat or installation) gives one</numerusform>
            <numerusform>%n records without a country: their file gives no region and no airport nearby (apt.dat or installation) gives one</numerusform>
        </translation>
    </message>
    <message>
        <source>la base %1 ne peut pas être lue : %2</source>
        <translation>the database %1 cannot be read: %2</translation>
    </message>
    <message numerus="yes">
        <source>région %1 → pays %2, d&apos;après %n aéroport(s)</source>
        <translation>
            <numerusform>region %1 → country %2, from %n airport</numerusform>
            <numerusform>region %1 → country %2, from %n airports</numerusform>
        </translation>
    </message>
    <message>
        <source>les autres régions : le code de région comme code de pays</source>
        <translation>the other regions: the region code as the country code</translation>
    </message>
    <message>
        <source>ATIS</source>
        <translation>ATIS</translation>
    </message>
    <message>
        <source>unicom</source>
        <translation>unicom</translation>
    </message>
    <message>
        <source>délivrance</source>
        <translation>delivery</translation>
    </message>
    <message>
        <source>sol</source>
        <translation>ground</translation>
    </message>
    <message>
        <source>tour</source>
        <translation>tower</translation>
    </message>
    <message>
        <source>approche</source>
        <translation>approach</translation>
    </message>
    <message>
        <source>départ</source>
        <translation>departure</translation>
    </message>
    <message numerus="yes">
        <source>fréquences %1 → type %2, d&apos;après %n fréquence(s)</source>
        <translation>
            <numerusform>%1 frequencies → type %2, from %n frequency</numerusform>
            <numerusform>%1 frequencies → type %2, from %n frequencies</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>balises %1 → type %2, d&apos;après %n balise(s)</source>
        <translation>
            <numerusform>%1 navaids → type %2, from %n navaid</numerusform>
            <numerusform>%1 navaids → type %2, from %n navaids</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>clés des nouveaux aéroports : pays et numéro à %1 chiffres, d&apos;après %n aéroport(s)</source>
        <translation>
            <numerusform>keys of new airports: country and a %1-digit number, from %n airport</numerusform>
            <numerusform>keys of new airports: country and a %1-digit number, from %n airports</numerusform>
        </translation>
    </message>
    <message>
        <source>valeur hors limites (altitude %1, fréquence %2, portée %3, %4)</source>
        <translation>value out of range (elevation %1, frequency %2, range %3, %4)</translation>
    </message>
    <message>
        <source>ligne de plus de %1 octets</source>
        <translation>line of more than %1 bytes</translation>
    </message>
    <message>
        <source>octet nul dans la ligne</source>
        <translation>NUL byte in the line</translation>
    </message>
</context>
<context>
    <name>NavDataCommand</name>
    <message>
        <source>%1, ligne %2 : %3</source>
        <translation>%1, line %2: %3</translation>
    </message>
    <message>
        <source>%1 attend une valeur.</source>
        <translation>%1 expects a value.</translation>
    </message>
    <message>
        <source>--convert navdata attend des fichiers ou un répertoire.</source>
        <translation>--convert navdata expects files or a directory.</translation>
    </message>
    <message>
        <source>--convert navdata attend --out FICHIER.</source>
        <translation>--convert navdata expects --out FILE.</translation>
    </message>
    <message>
        <source>Lu : %1</source>
        <translation>Read: %1</translation>
    </message>
    <message>
        <source>Écrit : %1</source>
        <translation>Written: %1</translation>
    </message>
    <message>
        <source>
Conversion des données X-Plane / FlightGear :
  TarselEditor [--sim DIR] --convert navdata CHEMIN... --out FICHIER
               [--regions LF,EB] [--countries FR] [--bbox S,O,N,E] [--replace]
      CHEMIN : apt.dat, nav.dat (earth_nav.dat), fix.dat (earth_fix.dat),
      awy.dat (earth_awy.dat), .gz ou non, ou un répertoire qui les contient.
      --regions : codes de région OACI ; --countries : codes de pays ;
      --bbox : zone en degrés décimaux ; --replace : supprime d&apos;abord ce que
      la zone contenait (les tables entières pour le monde).
      L&apos;installation de Wend Tarsel (--sim) : chaque aéroport, balise ou
      point qu&apos;elle contient déjà garde sa clé et son pays ; ses codes de pays,
      de types et de clés servent aux nouveaux.
      Le fichier écrit s&apos;applique avec --preview puis --apply.
</source>
        <translation>
Conversion of X-Plane / FlightGear data:
  TarselEditor [--sim DIR] --convert navdata PATH... --out FILE
               [--regions LF,EB] [--countries FR] [--bbox S,W,N,E] [--replace]
      PATH: apt.dat, nav.dat (earth_nav.dat), fix.dat (earth_fix.dat),
      awy.dat (earth_awy.dat), .gz or not, or a directory that holds them.
      --regions: ICAO region codes; --countries: country codes;
      --bbox: area in decimal degrees; --replace: first deletes what the
      area held (the whole tables for the world).
      The Wend Tarsel installation (--sim): every airport, navaid or fix it
      already holds keeps its key and country; its country, type and key
      codes serve the new ones.
      The written file is applied with --preview, then --apply.
</translation>
    </message>
    <message>
        <source>Aucune installation de Wend Tarsel trouvée (--sim DIR) : clés et codes par défaut, sans rapprochement avec des enregistrements existants.</source>
        <translation>No Wend Tarsel installation found (--sim DIR): default keys and codes, nothing matched to existing records.</translation>
    </message>
    <message>
        <source>Installation : %1</source>
        <translation>Installation: %1</translation>
    </message>
</context>
<context>
    <name>NavDataDialog</name>
    <message>
        <source>Données X-Plane / FlightGear</source>
        <translation>X-Plane / FlightGear data</translation>
    </message>
    <message>
        <source>Fichiers apt.dat, nav.dat, fix.dat et awy.dat (ou earth_nav.dat, earth_fix.dat, earth_awy.dat), compressés (.gz) ou non, ou le répertoire qui les contient :</source>
        <translation>apt.dat, nav.dat, fix.dat and awy.dat files (or earth_nav.dat, earth_fix.dat, earth_awy.dat), compressed (.gz) or not, or the directory that holds them:</translation>
    </message>
    <message>
        <source>Fichiers…</source>
        <translation>Files…</translation>
    </message>
    <message>
        <source>Répertoire…</source>
        <translation>Directory…</translation>
    </message>
    <message>
        <source>Vider la liste</source>
        <translation>Clear the list</translation>
    </message>
    <message>
        <source>Le monde entier</source>
        <translation>The whole world</translation>
    </message>
    <message>
        <source>Régions OACI :</source>
        <translation>ICAO regions:</translation>
    </message>
    <message>
        <source>par exemple LF,EB</source>
        <translation>for example LF,EB</translation>
    </message>
    <message>
        <source>Pays :</source>
        <translation>Countries:</translation>
    </message>
    <message>
        <source>par exemple FR,BE</source>
        <translation>for example FR,BE</translation>
    </message>
    <message>
        <source>Zone (sud, ouest, nord, est en degrés) :</source>
        <translation>Area (south, west, north, east in degrees):</translation>
    </message>
    <message>
        <source>Zone affichée sur la carte</source>
        <translation>Area shown on the map</translation>
    </message>
    <message>
        <source>Remplacer : supprimer d&apos;abord ce que la zone contenait (les tables entières pour le monde entier)</source>
        <translation>Replace: first delete what the area held (the whole tables for the whole world)</translation>
    </message>
    <message>
        <source>Convertir</source>
        <translation>Convert</translation>
    </message>
    <message>
        <source>Fichiers X-Plane / FlightGear</source>
        <translation>X-Plane / FlightGear files</translation>
    </message>
    <message>
        <source>Données de navigation (*.dat *.dat.gz);;Tous (*)</source>
        <translation>Navigation data (*.dat *.dat.gz);;All files (*)</translation>
    </message>
    <message>
        <source>Répertoire des données X-Plane / FlightGear</source>
        <translation>X-Plane / FlightGear data directory</translation>
    </message>
    <message>
        <source>Choisissez les fichiers ou le répertoire des données.</source>
        <translation>Choose the data files or directory.</translation>
    </message>
</context>
<context>
    <name>OutputFile</name>
    <message>
        <source>Aucun fichier à écrire n&apos;est indiqué.</source>
        <translation>No file to write was given.</translation>
    </message>
    <message>
        <source>%1 est un répertoire : indiquez le nom du fichier à écrire.</source>
        <translation>%1 is a directory: give the name of the file to write.</translation>
    </message>
    <message>
        <source>%1 n&apos;est pas un fichier ordinaire (périphérique, tube ou socket) : il ne sera pas remplacé.</source>
        <translation>%1 is not a regular file (device, pipe or socket): it will not be replaced.</translation>
    </message>
    <message>
        <source>%1 est un lien symbolique qui ne mène à aucun fichier : il ne sera pas remplacé.</source>
        <translation>%1 is a symbolic link that leads to no file: it will not be replaced.</translation>
    </message>
    <message>
        <source>%1 est un fichier que la commande lit : il ne sera pas remplacé par ce qu&apos;elle écrit.</source>
        <translation>%1 is a file the command reads: it will not be replaced by what the command writes.</translation>
    </message>
    <message>
        <source>Le répertoire %1 n&apos;existe pas : le fichier %2 ne peut pas y être écrit.</source>
        <translation>The directory %1 does not exist: the file %2 cannot be written there.</translation>
    </message>
    <message>
        <source>Le fichier %1 ne peut pas être écrit : accès refusé.</source>
        <translation>The file %1 cannot be written: access denied.</translation>
    </message>
    <message>
        <source>Le fichier %1 existe déjà.</source>
        <translation>The file %1 already exists.</translation>
    </message>
</context>
<context>
    <name>PreviewChangesModel</name>
    <message>
        <source>Table</source>
        <translation>Table</translation>
    </message>
    <message>
        <source>Ligne</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>Clé</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>Champ</source>
        <translation>Field</translation>
    </message>
    <message>
        <source>Ancienne valeur</source>
        <translation>Old value</translation>
    </message>
    <message>
        <source>Nouvelle valeur</source>
        <translation>New value</translation>
    </message>
</context>
<context>
    <name>PreviewDialog</name>
    <message>
        <source>Aperçu des modifications</source>
        <translation>Preview of the changes</translation>
    </message>
    <message>
        <source>Table</source>
        <translation>Table</translation>
    </message>
    <message>
        <source>Ajoutés</source>
        <translation>Added</translation>
    </message>
    <message>
        <source>Modifiés</source>
        <translation>Changed</translation>
    </message>
    <message>
        <source>Inchangés</source>
        <translation>Unchanged</translation>
    </message>
    <message>
        <source>Supprimés</source>
        <translation>Deleted</translation>
    </message>
    <message>
        <source>Lignes vidées</source>
        <translation>Rows emptied</translation>
    </message>
    <message>
        <source>Attention : ces tables seront entièrement vidées (nombre de lignes) : %1.</source>
        <translation>Warning: these tables will be emptied completely (number of rows): %1.</translation>
    </message>
    <message>
        <source>Raison</source>
        <translation>Reason</translation>
    </message>
    <message>
        <source>Avertissement</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Tables</source>
        <translation>Tables</translation>
    </message>
    <message>
        <source>Modifications (%1)</source>
        <translation>Changes (%1)</translation>
    </message>
    <message>
        <source>Lignes refusées (%1)</source>
        <translation>Rejected lines (%1)</translation>
    </message>
    <message>
        <source>Avertissements (%1)</source>
        <translation>Warnings (%1)</translation>
    </message>
    <message>
        <source>Appliquer</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Voir sur la carte</source>
        <translation>Show on map</translation>
    </message>
    <message>
        <source>Aucune base de données de ce fichier n&apos;est ouverte : il ne peut pas être appliqué. Choisissez le répertoire de Wend Tarsel (menu Fichier), ou fermez le programme qui verrouille ses bases, puis recommencez.</source>
        <translation>No database of this file is open: it cannot be applied. Choose the Wend Tarsel directory (File menu), or close the program that locks its databases, then try again.</translation>
    </message>
    <message numerus="yes">
        <source>%n avertissement(s)</source>
        <translation>
            <numerusform>%n warning</numerusform>
            <numerusform>%n warnings</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 : %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1 ; %2</source>
        <translation>%1; %2</translation>
    </message>
</context>
<context>
    <name>PreviewMessagesModel</name>
    <message>
        <source>Ligne</source>
        <translation>Line</translation>
    </message>
</context>
<context>
    <name>RestoreDialog</name>
    <message>
        <source>Restaurer une sauvegarde</source>
        <translation>Restore a backup</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Appliqué</source>
        <translation>Applied</translation>
    </message>
    <message>
        <source>Lignes</source>
        <translation>Lines</translation>
    </message>
    <message>
        <source>Bases de données</source>
        <translation>Databases</translation>
    </message>
    <message>
        <source>Aucune sauvegarde.</source>
        <translation>No backup.</translation>
    </message>
    <message>
        <source>Restaurer</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>Remettre les bases de données %1 dans l&apos;état où elles étaient le %2 ?
Toutes les modifications faites depuis dans ces bases seront perdues.</source>
        <translation>Put the databases %1 back as they were on %2?
Every change made to these databases since then will be lost.</translation>
    </message>
    <message>
        <source>Les bases de données %1 ont été restaurées.</source>
        <translation>The databases %1 were restored.</translation>
    </message>
    <message>
        <source>Autre installation…</source>
        <translation>Other installation…</translation>
    </message>
    <message>
        <source>Répertoire d&apos;une installation ou de bases de données</source>
        <translation>Directory of an installation or of database files</translation>
    </message>
    <message>
        <source>Mise à jour</source>
        <translation>Update</translation>
    </message>
</context>
<context>
    <name>RunBackup</name>
    <message>
        <source>Le répertoire de travail &quot;%1&quot; n&apos;existe pas : la sauvegarde des bases de données ne peut pas être faite, rien n&apos;a été modifié.</source>
        <translation>The work directory &quot;%1&quot; does not exist: the databases cannot be backed up, nothing was changed.</translation>
    </message>
    <message>
        <source>La sauvegarde des bases de données a échoué, rien n&apos;a été modifié.
%1</source>
        <translation>The backup of the databases failed, nothing was changed.
%1</translation>
    </message>
    <message>
        <source>Le dossier des sauvegardes %1 ne peut pas être écrit.</source>
        <translation>The backup folder %1 cannot be written.</translation>
    </message>
    <message>
        <source>Une autre mise à jour est en cours sur ces bases de données (programme %1, processus %2) : attendez qu&apos;elle soit finie, puis recommencez. Rien n&apos;a été modifié.</source>
        <translation>Another update is running on these databases (program %1, process %2): wait until it has finished, then try again. Nothing was changed.</translation>
    </message>
    <message>
        <source>inconnu</source>
        <translation>unknown</translation>
    </message>
    <message>
        <source>La base de données %1 est verrouillée par un autre programme (%2) : rien n&apos;a été modifié. Fermez ce programme ou attendez qu&apos;il ait fini, puis recommencez.</source>
        <translation>The database %1 is locked by another program (%2): nothing was changed. Close that program or wait until it has finished, then try again.</translation>
    </message>
</context>
<context>
    <name>SearchController</name>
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
        <source>Tarsel Editor</source>
        <translation>Tarsel Editor</translation>
    </message>
    <message>
        <source>La base de données %1 n&apos;est pas ouverte : la recherche est impossible.
Choisissez le répertoire de Wend Tarsel (celui qui contient %2) par « Choisir le répertoire de Wend Tarsel… » dans le menu Fichier.</source>
        <translation>The %1 database is not open: searching is not possible.
Choose the Wend Tarsel directory (the one holding %2) with “Choose the Wend Tarsel directory…” in the File menu.</translation>
    </message>
    <message>
        <source>%1 %2 : n&apos;existe plus</source>
        <translation>%1 %2: no longer exists</translation>
    </message>
    <message>
        <source>L&apos;enregistrement %1 %2 n&apos;existe plus dans la base de données. Chargez un enregistrement (ou « Nouveau ») pour l&apos;ajouter à la liste d&apos;export.</source>
        <translation>The record %1 %2 no longer exists in the database. Load a record (or “New”) to add it to the export list.</translation>
    </message>
    <message>
        <source>Aucun enregistrement</source>
        <translation>No record</translation>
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
        <source>%1 : La version attendue est %2.
La version trouvée est %3.
Le programme va s&apos;arrêter.</source>
        <translation>%1: The expected version is %2.
The version found is %3.
The program will stop.</translation>
    </message>
    <message>
        <source>SQL Error</source>
        <translation>SQL Error</translation>
    </message>
</context>
<context>
    <name>StateDiff</name>
    <message>
        <source>Le fichier %1 ne peut pas être lu : %2</source>
        <translation>The file %1 cannot be read: %2</translation>
    </message>
    <message>
        <source>Les lignes n&apos;ont pas pu être écrites.</source>
        <translation>The lines could not be written.</translation>
    </message>
    <message numerus="yes">
        <source>%1 : %n enregistrement(s) de l&apos;ancien état à supprimer ou modifier, mais la table n&apos;a pas de ligne de suppression : non écrit(s).</source>
        <translation>
            <numerusform>%1: %n record of the old state to delete or change, but the table has no delete line: not written.</numerusform>
            <numerusform>%1: %n records of the old state to delete or change, but the table has no delete line: not written.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 : %n enregistrement(s) écrit(s) avec une valeur vide à la place de NULL (par exemple dans %2) : les lignes d&apos;échange ne portent pas NULL.</source>
        <translation>
            <numerusform>%1: %n record written with an empty value instead of NULL (for example in %2): exchange lines do not carry NULL.</numerusform>
            <numerusform>%1: %n records written with an empty value instead of NULL (for example in %2): exchange lines do not carry NULL.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 : la table manque dans le nouvel état ; non comparée.</source>
        <translation>%1: the table is missing from the new state; not compared.</translation>
    </message>
    <message>
        <source>l&apos;ancien état</source>
        <translation>the old state</translation>
    </message>
    <message>
        <source>le nouvel état</source>
        <translation>the new state</translation>
    </message>
    <message>
        <source>%1 : colonne(s) %2 non portée(s) par les lignes d&apos;échange : leurs différences ne sont pas écrites.</source>
        <translation>%1: column(s) %2 not carried by exchange lines: their differences are not written.</translation>
    </message>
    <message numerus="yes">
        <source>%1 : la table diffère (%n enregistrement(s)), mais les lignes d&apos;échange ne peuvent pas l&apos;écrire.</source>
        <translation>
            <numerusform>%1: the table differs (%n record), but exchange lines cannot write it.</numerusform>
            <numerusform>%1: the table differs (%n records), but exchange lines cannot write it.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 : la base de données manque dans le nouvel état ; non comparée.</source>
        <translation>%1: the database is missing from the new state; not compared.</translation>
    </message>
    <message>
        <source>%1 : la base de données manque dans l&apos;ancien état ; non comparée.</source>
        <translation>%1: the database is missing from the old state; not compared.</translation>
    </message>
    <message>
        <source>La sauvegarde %1 n&apos;existe pas dans %2.</source>
        <translation>The backup %1 does not exist in %2.</translation>
    </message>
    <message>
        <source>Aucune base de données dans l&apos;installation %1.</source>
        <translation>No database in the installation %1.</translation>
    </message>
    <message>
        <source>Aucune base de données dans le répertoire %1.</source>
        <translation>No database in the directory %1.</translation>
    </message>
    <message>
        <source>Le fichier %1 ne peut pas être écrit : %2</source>
        <translation>The file %1 cannot be written: %2</translation>
    </message>
    <message>
        <source>aucune clé</source>
        <translation>no key</translation>
    </message>
    <message>
        <source>une ligne de suppression ne peut pas nommer leur %1 (par exemple : %2)</source>
        <translation>a delete line cannot name their %1 (for example: %2)</translation>
    </message>
    <message numerus="yes">
        <source>les fréquences de %n aéroport(s) ont changé mais ne peuvent pas être exportées : %1.</source>
        <translation>
            <numerusform>the frequencies of %n airport have changed but cannot be exported: %1.</numerusform>
            <numerusform>the frequencies of %n airports have changed but cannot be exported: %1.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>les pistes de %n aéroport(s) ont changé mais ne peuvent pas être exportées : %1.</source>
        <translation>
            <numerusform>the runways of %n airport have changed but cannot be exported: %1.</numerusform>
            <numerusform>the runways of %n airports have changed but cannot be exported: %1.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>les ILS de %n aéroport(s) ont changé mais ne peuvent pas être exportés : %1.</source>
        <translation>
            <numerusform>the ILS of %n airport have changed but cannot be exported: %1.</numerusform>
            <numerusform>the ILS of %n airports have changed but cannot be exported: %1.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n groupe(s) d&apos;enregistrements de même %1 ont changé mais ne peuvent pas être exportés en entier : %2.</source>
        <translation>
            <numerusform>%n group of records sharing a %1 has changed but cannot be exported whole: %2.</numerusform>
            <numerusform>%n groups of records sharing a %1 have changed but cannot be exported whole: %2.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n suppression(s) ne peuvent pas être exportées : %1.</source>
        <translation>
            <numerusform>%n deletion cannot be exported: %1.</numerusform>
            <numerusform>%n deletions cannot be exported: %1.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 : %n enregistrement(s) non écrit(s) : une valeur ne peut pas être écrite dans une ligne d&apos;échange (par exemple %2).</source>
        <translation>
            <numerusform>%1: %n record not written: a value cannot be written into an exchange line (for example %2).</numerusform>
            <numerusform>%1: %n records not written: a value cannot be written into an exchange line (for example %2).</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 : %n enregistrement(s) écrit(s) avec une valeur binaire en texte hexadécimal (par exemple dans %2, une colonne qui n&apos;est pas binaire) : appliquée, elle devient du texte.</source>
        <translation>
            <numerusform>%1: %n record written with a binary value as hexadecimal text (for example in %2, a column that is not binary): applied, it becomes text.</numerusform>
            <numerusform>%1: %n records written with a binary value as hexadecimal text (for example in %2, a column that is not binary): applied, it becomes text.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 : colonne(s) %2 absente(s) de %3 ; table non comparée, ses modifications ne sont pas exportées.</source>
        <translation>%1: column(s) %2 missing from %3; table not compared, its changes are not exported.</translation>
    </message>
    <message>
        <source>%1 : la table manque dans l&apos;ancien état ; non comparée, ses enregistrements ne sont pas exportés.</source>
        <translation>%1: the table is missing from the old state; not compared, its records are not exported.</translation>
    </message>
    <message>
        <source>%1 : l&apos;ancien état identifie les enregistrements par %2, le nouvel état par %3 ; comparés par la clé du nouvel état.</source>
        <translation>%1: the old state identifies its records by %2, the new state by %3; compared by the new state&apos;s key.</translation>
    </message>
    <message numerus="yes">
        <source>%1 : %2 ajouté(s), %3 modifié(s), %4 supprimé(s) ; %n ligne(s)</source>
        <translation>
            <numerusform>%1: %2 added, %3 changed, %4 deleted; %n line</numerusform>
            <numerusform>%1: %2 added, %3 changed, %4 deleted; %n lines</numerusform>
        </translation>
    </message>
    <message>
        <source>Aucune modification.</source>
        <translation>No changes.</translation>
    </message>
    <message numerus="yes">
        <source>Total : %1 ajouté(s), %2 modifié(s), %3 supprimé(s) ; %n ligne(s)</source>
        <translation>
            <numerusform>Total: %1 added, %2 changed, %3 deleted; %n line</numerusform>
            <numerusform>Total: %1 added, %2 changed, %3 deleted; %n lines</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 (le journal %2 d&apos;une écriture interrompue l&apos;accompagne : ouvrez la base avec le simulateur ou l&apos;éditeur pour la remettre en état, puis comparez à nouveau)</source>
        <translation>%1 (the journal %2 of an interrupted write lies beside it: open the database with the simulator or the editor to bring it back in order, then compare again)</translation>
    </message>
    <message>
        <source>%1 est un lien symbolique qui ne mène à aucun fichier (lien cassé ou en boucle).</source>
        <translation>%1 is a symbolic link that leads to no file (broken or looping).</translation>
    </message>
    <message>
        <source>%1 n&apos;est pas un répertoire : indiquez le répertoire qui contient les bases de données, ou l&apos;identifiant d&apos;une sauvegarde.</source>
        <translation>%1 is not a directory: give the directory that holds the databases, or the ID of a backup.</translation>
    </message>
    <message>
        <source>Le répertoire %1 n&apos;existe pas.</source>
        <translation>The directory %1 does not exist.</translation>
    </message>
</context>
<context>
    <name>UpdatesController</name>
    <message numerus="yes">
        <source>%n ligne(s) enregistrée(s) dans %1.</source>
        <translation>
            <numerusform>%n line saved to %1.</numerusform>
            <numerusform>%n lines saved to %1.</numerusform>
        </translation>
    </message>
    <message>
        <source>Aucune modification à exporter.</source>
        <translation>No change to export.</translation>
    </message>
    <message>
        <source>Ces différences ne peuvent pas être écrites en lignes d&apos;échange :
%1</source>
        <translation>These differences cannot be written as exchange lines:
%1</translation>
    </message>
    <message numerus="yes">
        <source>... et %n autre(s).</source>
        <translation>
            <numerusform>... and %n other.</numerusform>
            <numerusform>... and %n others.</numerusform>
        </translation>
    </message>
    <message>
        <source>Restaurer…</source>
        <translation>Restore…</translation>
    </message>
    <message>
        <source>Fichier</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Aperçu avant chaque mise à jour</source>
        <translation>Preview before each update</translation>
    </message>
    <message>
        <source>Exporter mes modifications…</source>
        <translation>Export my changes…</translation>
    </message>
    <message>
        <source>Exporter mes modifications</source>
        <translation>Export my changes</translation>
    </message>
    <message>
        <source>Comparer</source>
        <translation>Compare</translation>
    </message>
    <message>
        <source>Enregistrer les modifications sous</source>
        <translation>Save the changes as</translation>
    </message>
    <message>
        <source>Le fichier %1 ne peut pas être écrit : %2</source>
        <translation>The file %1 cannot be written: %2</translation>
    </message>
    <message numerus="yes">
        <source>%n ligne(s) ajoutée(s) à la liste d&apos;export.</source>
        <translation>
            <numerusform>%n line added to the export list.</numerusform>
            <numerusform>%n lines added to the export list.</numerusform>
        </translation>
    </message>
</context>
</TS>
