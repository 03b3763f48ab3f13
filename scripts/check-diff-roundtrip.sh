#!/bin/bash
# "Exporter mes modifications" checked by a reader the editor did not write:
# a large demo installation keyed like a real one (frequencies by airport and
# key, runways by airport and sequence), a mixed exchange file applied with
# its backup, hand edits in every editor table, --diff from the backup, the
# lines applied to an untouched copy; then "sqldiff --primarykey" (Debian's
# sqlite3-tools) must find no difference in any database. Prints the times
# of --diff, of sqldiff on the same two states, and of applying the lines.
#
#   scripts/check-diff-roundtrip.sh [BUILD_DIR] [WORK_DIR]
#   (WAYPOINTS=200000 by default; sqlite3, sqldiff and GNU time on the PATH)
set -e
B=$(realpath "${1:-build-rel}")
T=$(realpath -m "${2:-/tmp/tarsel-diff-roundtrip}")
ED=$B/source/TarselEditor
[ -x $ED ] || ED=$(find $B -name TarselEditor -type f -perm -u+x | head -1)
rm -rf $T; mkdir -p $T/work $T/work2
$B/tools/tarsel-makedemo $T/sim --waypoints ${WAYPOINTS:-200000} --navaids 20000 > /dev/null
rekey() { # db table keyclause
  cols=$(sqlite3 "$1" "SELECT group_concat('\"'||name||'\" '||type, ', ') FROM pragma_table_info('$2')")
  sqlite3 "$1" "BEGIN; ALTER TABLE $2 RENAME TO ${2}_old; CREATE TABLE $2 ($cols, $3); INSERT OR IGNORE INTO $2 SELECT * FROM ${2}_old; DROP TABLE ${2}_old; COMMIT;"
}
rekey $T/sim/SQL/GEN.db COM "PRIMARY KEY (capt, ckey)"
rekey $T/sim/SQL/GEN.db RWY "PRIMARY KEY (rapt, nseq)"
sqlite3 $T/sim/SQL/GEN.db ".schema COM" ".schema RWY"
cp -r $T/sim $T/untouched
# A mixed exchange file: waypoints and navaids changed and deleted, some
# frequencies and runways changed, an ILS deleted by airport.
$ED --sim $T/sim --export WPT $T/wpt.CSV > /dev/null
$ED --sim $T/sim --export NAV $T/nav.CSV > /dev/null
{
  awk -F';' 'NR > 1 && NR % 20 == 0 { OFS=";"; $7 = $7 "X"; print }' $T/wpt.CSV
  awk -F';' 'NR > 1 && NR % 97 == 0 { print "WPT;WPT;-;ukey;" $6 }' $T/wpt.CSV
  awk -F';' 'NR > 1 && NR % 7 == 0 { OFS=";"; $7 = $7 " B"; print }' $T/nav.CSV
  sqlite3 -separator ';' $T/sim/SQL/GEN.db "SELECT 'GEN','COM','+',tile,ckey,capt,cnam,ctyp,frq1+0.025,frq2,frq3,frq4,frq5,clat,clon FROM COM WHERE rowid % 3 = 0"
  sqlite3 -separator ';' $T/sim/SQL/GEN.db "SELECT 'GEN;RWY;-;rapt;' || rapt FROM (SELECT DISTINCT rapt FROM RWY WHERE rowid % 4 = 0)"
  sqlite3 -separator ';' $T/sim/SQL/GEN.db "SELECT 'GEN;ILS;-;iapt;' || iapt FROM (SELECT DISTINCT iapt FROM ILS WHERE rowid % 2 = 0)"
} > $T/mixed.CSV
wc -l $T/mixed.CSV
$ED --sim $T/sim --work $T/work --apply $T/mixed.CSV --yes > $T/apply1.log 2>&1 || echo "apply exit $?"
tail -3 $T/apply1.log
# Hand edits in every editor table.
sqlite3 $T/sim/SQL/GEN.db "UPDATE RWY SET rlen = rlen + 300 WHERE rapt = (SELECT rapt FROM RWY ORDER BY rowid LIMIT 1 OFFSET 5);
 UPDATE COM SET frq1 = 121.5 WHERE rowid IN (SELECT rowid FROM COM LIMIT 3 OFFSET 2);
 UPDATE APT SET name = name || ' NEW' WHERE rowid % 3 = 0;
 DELETE FROM APT WHERE rowid = (SELECT max(rowid) FROM APT);
 UPDATE ILS SET freq = freq + 0.05 WHERE rowid % 3 = 1;
 UPDATE NAV SET nalt = nalt + 1 WHERE rowid % 4 = 0;
 INSERT INTO NAV SELECT tile, ukey || 'Z', iden, name, nfrq, nmdv, nsvr, ctry, stat, ntyp, ncls, nuse, nlat, nlon, nalt, npow, nrgn FROM NAV WHERE rowid % 5 = 0;"
sqlite3 $T/sim/SQL/WPT.db "UPDATE WPT SET walt = walt + 10 WHERE rowid % 211 = 0; DELETE FROM WPT WHERE rowid % 499 = 0;"
ID=$($ED --sim $T/sim --work $T/work --list-backups | head -1 | awk '{print $1}')
echo "backup $ID"
command time -f "diff %e s %M kB" $ED --sim $T/sim --work $T/work --diff $ID --out $T/changes.CSV > $T/diff.log 2>&1 || echo "diff exit $?"
cat $T/diff.log | tail -12
BK=$T/work/backups/$ID
start=$(date +%s.%N)
for c in GEN WPT; do sqldiff --primarykey $BK/$c-$c.db $T/sim/SQL/$c.db > /dev/null; done
end=$(date +%s.%N); echo "sqldiff backup vs live: $(echo "$end - $start" | bc) s"
ls $BK
command time -f "apply of the diff %e s" $ED --sim $T/untouched --work $T/work2 --apply $T/changes.CSV --yes > $T/apply2.log 2>&1 || echo "apply2 exit $?"
tail -3 $T/apply2.log
echo "== sqldiff untouched+changes vs live"
for f in $T/sim/SQL/*.db; do
  n=$(sqldiff --primarykey $T/untouched/SQL/$(basename $f) $f | wc -l)
  echo "$(basename $f): $n difference line(s)"
done
