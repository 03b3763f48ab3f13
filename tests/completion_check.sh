#!/usr/bin/env bash
# The bash completion of TarselEditor, without bash-completion installed:
# its helpers are stood in for, and the program is a stand-in that lists two
# backups (and says which --sim and --work it was given).
#   completion_check.sh COMPLETION_FILE
set -euo pipefail
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

_init_completion() {
    words=("${COMP_WORDS[@]}")
    cword=$COMP_CWORD
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD - 1]}
}
_filedir() { COMPREPLY=(FILES); }
complete() { :; }
# shellcheck disable=SC1090
source "$1"

cat >"$dir/TarselEditor" <<'PROGRAM'
#!/usr/bin/env bash
echo "$*" >"$(dirname "$0")/arguments"
echo "20261215-091502-123  15/12/2026 09:15  update.CSV (3 lignes)  GEN"
echo "20261214-080000-001  14/12/2026 08:00  liste d'export (1 ligne)  WPT"
PROGRAM
chmod +x "$dir/TarselEditor"

complete_line() {
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _tarseleditor
    echo "${COMPREPLY[*]}"
}

got=$(complete_line "$dir/TarselEditor" --res)
[ "$got" = "--restore" ] || { echo "options: '$got'"; exit 1; }
got=$(complete_line "$dir/TarselEditor" --sim /games/wt --work /w --restore "")
[ "$got" = "20261215-091502-123 20261214-080000-001 --yes" ] || { echo "backup IDs: '$got'"; exit 1; }
[ "$(cat "$dir/arguments")" = "--sim /games/wt --work /w --list-backups" ] ||
    { echo "listed with: $(cat "$dir/arguments")"; exit 1; }
got=$(complete_line "$dir/TarselEditor" --restore 2026121)
[ "$got" = "20261215-091502-123 20261214-080000-001" ] || { echo "ID prefix: '$got'"; exit 1; }
got=$(complete_line "$dir/TarselEditor" --export "")
[ "$got" = "NAV WPT M3D OBJ" ] || { echo "export kinds: '$got'"; exit 1; }
got=$(complete_line "$dir/TarselEditor" --apply "")
[ "$got" = "FILES" ] || { echo "files: '$got'"; exit 1; }
got=$(complete_line "$dir/TarselEditor" --convert navdata "")
[ "$got" = "FILES" ] || { echo "navdata files: '$got'"; exit 1; }
got=$(complete_line "$dir/TarselEditor" --convert navdata apt.dat "")
[ "$got" = "FILES" ] || { echo "navdata files after one: '$got'"; exit 1; }
got=$(complete_line "$dir/TarselEditor" --convert navdata apt.dat --reg)
[ "$got" = "--regions" ] || { echo "navdata options: '$got'"; exit 1; }
echo "completion check passed"
