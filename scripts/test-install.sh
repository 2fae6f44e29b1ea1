#!/usr/bin/env bash
# Installs an already built tree into a temporary prefix the way a packager
# does (DESTDIR and --prefix) and checks what lands there: the list of files,
# the desktop entries (desktop-file-validate), the metainfo files (appstreamcli
# validate --no-net), gauss4's man page against its --help, and --version of
# every installed program, run from the prefix.
#   bash scripts/test-install.sh [build-dir]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
prefix=/opt/gauss4
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
top=$root$prefix
failures=0
fail() {
  echo "test-install: $*" >&2
  failures=$((failures + 1))
}

DESTDIR=$root cmake --install "$build" --prefix "$prefix" >/dev/null

# Everything the programs need on a desktop, and nothing else.
expected="bin/Kivo_Pro
bin/Ternova
bin/gauss4
share/applications/cz.gauss4.Kivo_Pro.desktop
share/applications/cz.gauss4.Ternova.desktop
share/bash-completion/completions/gauss4
share/doc/gauss4/changelog.gz
share/doc/gauss4/copyright
share/doc/gauss4/schemas/gauss4-check.schema.json
share/doc/gauss4/schemas/gauss4-protocol.schema.json
share/doc/gauss4/schemas/gauss4-record.schema.json
share/icons/hicolor/128x128/apps/gauss4.png
share/icons/hicolor/16x16/apps/gauss4.png
share/icons/hicolor/24x24/apps/gauss4.png
share/icons/hicolor/256x256/apps/gauss4.png
share/icons/hicolor/32x32/apps/gauss4.png
share/icons/hicolor/48x48/apps/gauss4.png
share/icons/hicolor/64x64/apps/gauss4.png
share/icons/hicolor/scalable/apps/gauss4.svg
share/locale/cs/LC_MESSAGES/gauss4.mo
share/man/cs/man1/gauss4.1.gz
share/man/man1/Kivo_Pro.1.gz
share/man/man1/Ternova.1.gz
share/man/man1/gauss4.1.gz
share/metainfo/cz.gauss4.Kivo_Pro.metainfo.xml
share/metainfo/cz.gauss4.Ternova.metainfo.xml"
expected=$(sed "s|^|${prefix#/}/|" <<<"$expected")
installed=$(cd "$root" && find . ! -type d -printf '%P\n' | LC_ALL=C sort)
[ "$installed" = "$expected" ] ||
  fail "installed files differ from the expected list:"$'\n'"$(diff <(echo "$expected") <(echo "$installed"))"

# Each PNG is the size its folder names (width and height at bytes 16 to 23).
for png in "$top"/share/icons/hicolor/*x*/apps/gauss4.png; do
  size=${png%/apps/*}
  size=${size##*/}
  read -r width height < <(od -An -tu1 -j16 -N8 "$png" |
    awk '{print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8}')
  [ "${width}x$height" = "$size" ] || fail "$png is ${width}x$height"
done

# The installed programs run from the prefix alone: no run path into the
# build tree, and each answers --version with the project's version.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
for program in Kivo_Pro Ternova gauss4; do
  if readelf -d "$top/bin/$program" | grep -qE 'R(UN)?PATH'; then
    fail "$program has a run path: $(readelf -d "$top/bin/$program" | grep -E 'R(UN)?PATH')"
  fi
  answer=$("$top/bin/$program" --version) || fail "$program --version failed"
  [ "$answer" = "$program $version" ] || fail "$program --version says '$answer', not '$program $version'"
done
# A window program started from the prefix keeps running until it is stopped.
for program in Kivo_Pro Ternova; do
  status=0
  QT_QPA_PLATFORM=offscreen timeout 2 "$top/bin/$program" >/dev/null 2>&1 || status=$?
  [ "$status" -eq 124 ] || fail "$program from the prefix ended with status $status"
done

# desktop-file-validate says nothing at all: no error, no warning and no
# hint (such as one about an entry in two main categories, which would show
# the program twice in a menu).
for entry in "$top"/share/applications/*.desktop; do
  report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate failed on $entry"
  [ -z "$report" ] || fail "desktop-file-validate: $report"
done

# Each entry starts its program, names the installed icon, and expects the
# window class the program gives its windows (its name).
for program in Kivo_Pro Ternova; do
  entry=$top/share/applications/cz.gauss4.$program.desktop
  for line in "Exec=$program" "Icon=gauss4" "StartupWMClass=$program"; do
    grep -qxF "$line" "$entry" || fail "${entry##*/} lacks the line $line"
  done
done

# appstreamcli: each metainfo file, and the tree with its desktop entries.
for metainfo in "$top"/share/metainfo/*.metainfo.xml; do
  report=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli validate: $report"
  if grep -qE '^[EW]: ' <<<"$report"; then fail "appstreamcli validate: $report"; fi
done
report=$(appstreamcli validate-tree --no-net "$top" 2>&1) || fail "appstreamcli validate-tree: $report"

# gauss4's man page names exactly the options its --help names.
options_of_help=$(LC_ALL=C "$top/bin/gauss4" --help |
  sed -n '/^Options:/,/^$/p' | grep -oE '(^|[ ,])--?[a-z][a-z-]*' | tr -d ' ,' | LC_ALL=C sort -u)
options_of_man=$(zcat "$top/share/man/man1/gauss4.1.gz" | sed -n '/^\.SH OPTIONS/,/^\.SH /p' |
  grep -A1 '^\.TP' | grep -oE '\\-(\\-)?[a-z][a-z-]*' | sed 's/\\//g' | LC_ALL=C sort -u)
[ -n "$options_of_help" ] || fail "gauss4 --help lists no options"
[ "$options_of_man" = "$options_of_help" ] ||
  fail "gauss4.1 and gauss4 --help name different options:"$'\n'"$(diff <(echo "$options_of_man") <(echo "$options_of_help"))"
# The Czech page names the same options, and the same commands and exit
# statuses.
for section in '\.SH VOLBY' '\.SH PŘÍKAZY' '\.SH NÁVRATOVÝ KÓD'; do
  [ -n "$(zcat "$top/share/man/cs/man1/gauss4.1.gz" | grep -x "$section")" ] ||
    fail "the Czech gauss4.1 has no section ${section#\\.SH }"
done
options_of_cs_man=$(zcat "$top/share/man/cs/man1/gauss4.1.gz" | sed -n '/^\.SH VOLBY/,/^\.SH /p' |
  grep -A1 '^\.TP' | grep -oE '\\-(\\-)?[a-z][a-z-]*' | sed 's/\\//g' | LC_ALL=C sort -u)
[ "$options_of_cs_man" = "$options_of_man" ] ||
  fail "the Czech and the English gauss4.1 name different options:"$'\n'"$(diff <(echo "$options_of_cs_man") <(echo "$options_of_man"))"
statuses() { sed -n "/^\.SH $1/,/^\.SH /p" | grep -A1 '^\.TP' | grep -v '^\.TP\|^--'; }
[ "$(zcat "$top/share/man/cs/man1/gauss4.1.gz" | statuses 'NÁVRATOVÝ KÓD')" = \
  "$(zcat "$top/share/man/man1/gauss4.1.gz" | statuses 'EXIT STATUS')" ] ||
  fail "the Czech and the English gauss4.1 list different exit statuses"
# Both pages set without a warning of groff.
if command -v groff >/dev/null && command -v preconv >/dev/null; then
  for page in man1/gauss4.1.gz cs/man1/gauss4.1.gz; do
    warnings=$(zcat "$top/share/man/$page" | preconv | groff -man -Tutf8 -ww -z 2>&1)
    [ -z "$warnings" ] || fail "groff warns of $page: $warnings"
  done
fi
# The installed gauss4 finds its catalogues in the prefix it runs from: Czech
# under the Czech locale the build compiled for its tests, English under C.
locales=$build/tests/core/locales
if [ -d "$locales/cs_CZ.UTF-8" ]; then
  usage=$(LOCPATH=$locales LC_ALL=cs_CZ.UTF-8 "$top/bin/gauss4" --help | sed -n 2p)
  [ "$usage" = "Použití: gauss4 [VOLBY] [SOUBOR...] [PODPŘÍKAZ]" ] ||
    fail "the installed gauss4 --help under cs_CZ.UTF-8 begins '$usage'"
else
  echo "test-install: no compiled Czech locale in $locales; the installed catalogue is not tried" >&2
fi
usage=$(LC_ALL=C "$top/bin/gauss4" --help | sed -n 2p)
[ "$usage" = "Usage: gauss4 [OPTIONS] [FILE...] [SUBCOMMAND]" ] ||
  fail "the installed gauss4 --help under C begins '$usage'"
# The window programs' pages name their one option.
for program in Kivo_Pro Ternova; do
  zcat "$top/share/man/man1/$program.1.gz" | sed -n '/^\.SH OPTIONS/,/^\.SH /p' | grep -q '\\-\\-version' ||
    fail "$program.1 does not name --version"
done

# The bash completion, loaded as bash-completion loads it, completes an
# option, a value of one, and a subcommand.
if [ -f /usr/share/bash-completion/bash_completion ]; then
  complete_gauss4() {
    bash -c 'source /usr/share/bash-completion/bash_completion
      source "$1"; shift
      COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
      _gauss4 gauss4 "${COMP_WORDS[-1]}" "${COMP_WORDS[-2]}"; echo "${COMPREPLY[*]}"' \
      _ "$top/share/bash-completion/completions/gauss4" "$@"
  }
  [ "$(complete_gauss4 gauss4 --var)" = "--variant" ] || fail "no completion of --var"
  [ "$(complete_gauss4 gauss4 --variant t)" = "ternova" ] || fail "no completion of a variant"
  [ "$(complete_gauss4 gauss4 gen)" = "generate" ] || fail "no completion of generate"
  [ "$(complete_gauss4 gauss4 generate --deli)" = "--delimiter" ] ||
    fail "no completion of generate's --delimiter"
  [ "$(complete_gauss4 gauss4 check --rep)" = "--reports" ] || fail "no completion of check's --reports"
fi

if [ "$failures" -gt 0 ]; then
  echo "test-install: $failures check(s) failed" >&2
  exit 1
fi
echo "Install: $(wc -l <<<"$installed") files into DESTDIR$prefix; desktop entries, metainfo, man page" \
  "options and --version ($version) checked"
