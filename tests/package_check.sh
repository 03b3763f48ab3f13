#!/usr/bin/env bash
# The Debian package: builds it with CPack from BUILD_DIR into WORK_DIR,
# checks that it holds what a desktop program installs, and that every
# library the installed program loads (its NEEDED entries, and those of the
# SQLite driver it loads at run time) comes from a package it declares in
# Depends, from one of their dependencies, or from the base system.
#   package_check.sh BUILD_DIR WORK_DIR
set -euo pipefail
build=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
cd "$work"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >cpack.log 2>&1; then
    cat cpack.log >&2
    fail "cpack -G DEB"
fi
deb=$(ls "$work"/out/*.deb)
echo "package: $deb"

# What the package holds.
listing=$(dpkg-deb -c "$deb" | awk '{print $NF}')
for f in ./usr/bin/TarselEditor \
         ./usr/share/tarseleditor/translations/tarseleditor_en.qm \
         ./usr/share/applications/tarseleditor.desktop \
         ./usr/share/icons/hicolor/48x48/apps/tarseleditor.png \
         ./usr/share/icons/hicolor/scalable/apps/tarseleditor.svg \
         ./usr/share/man/man1/TarselEditor.1.gz \
         ./usr/share/man/fr/man1/TarselEditor.1.gz \
         ./usr/share/bash-completion/completions/TarselEditor \
         ./usr/share/metainfo/org.tarseleditor.TarselEditor.metainfo.xml; do
    grep -qxF "$f" <<<"$listing" || fail "the package lacks $f"
done

# The declared dependencies: package names, alternatives included, without
# versions or architectures.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
declared=$(tr ',|' '\n\n' <<<"$depends" | sed -e 's/(.*)//' -e 's/:.*//' -e 's/[[:space:]]//g' | grep -v '^$' | sort -u)
for needed in libqt5sql5-sqlite qttranslations5-l10n; do
    grep -qxF "$needed" <<<"$declared" || fail "Depends lacks $needed"
done

# Everything the declared packages pull in, as installed here.
declare -A closure=()
queue=($declared)
while [ ${#queue[@]} -gt 0 ]; do
    p=${queue[0]}
    queue=("${queue[@]:1}")
    [ -n "${closure[$p]:-}" ] && continue
    closure[$p]=1
    more=$(dpkg-query -W -f='${Depends}, ${Pre-Depends}\n' "$p" 2>/dev/null || true)
    for q in $(tr ',|' '\n\n' <<<"$more" | sed -e 's/(.*)//' -e 's/:.*//' -e 's/[[:space:]]//g' | grep -v '^$'); do
        [ -z "${closure[$q]:-}" ] && queue+=("$q")
    done
done
# The base system: essential and required packages.
base=$(dpkg-query -W -f='${Package} ${Essential} ${Priority}\n' | awk '$2 == "yes" || $3 == "required" {print $1}')

# The package that holds a library file (merged /usr: try both spellings).
owner() {
    local path=$1 alt
    alt=${path#/usr}
    [ "$alt" = "$path" ] && alt=/usr$path
    { dpkg -S "$path" 2>/dev/null || dpkg -S "$alt" 2>/dev/null || true; } | head -n1 | cut -d: -f1
}

check_needed() {
    local binary=$1
    local resolved
    resolved=$(ldd "$binary")
    for lib in $(objdump -p "$binary" | awk '$1 == "NEEDED" {print $2}'); do
        path=$(awk -v l="$lib" '$1 == l && $2 == "=>" {print $3}' <<<"$resolved")
        [ -n "$path" ] && [ "$path" != "not" ] || fail "$binary: $lib not found"
        pkg=$(owner "$(readlink -f "$path")")
        [ -n "$pkg" ] || pkg=$(owner "$path")
        [ -n "$pkg" ] || fail "$binary: no package holds $path"
        if [ -n "${closure[$pkg]:-}" ]; then
            echo "  $lib: $pkg (declared)"
        elif grep -qxF "$pkg" <<<"$base"; then
            echo "  $lib: $pkg (base system)"
        else
            fail "$binary needs $lib from $pkg, which the package does not declare"
        fi
    done
}

dpkg-deb -x "$deb" root
echo "the program:"
check_needed root/usr/bin/TarselEditor
plugin=$(dpkg -L libqt5sql5-sqlite | grep '/libqsqlite\.so$' | head -n1)
[ -n "$plugin" ] || fail "the SQLite driver of Qt is not installed"
echo "the SQLite driver ($plugin):"
check_needed "$plugin"
echo "package check passed"
