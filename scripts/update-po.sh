#!/usr/bin/env bash
# Makes the catalogues' template po/gauss4.pot from the sources po/POTFILES
# names (xgettext of GNU gettext, the keywords Tr, Msgid and Bilingual of
# core/messages.h) and merges it into every po/<language>.po (msgmerge), so
# that a translator sees each new or changed text as untranslated or fuzzy.
#
#   bash scripts/update-po.sh           # rewrite po/gauss4.pot and po/*.po
#   bash scripts/update-po.sh --check   # change nothing; fail, with the
#                                       # difference, if the template is stale
#
# The template names each text's file but not its line, so that an edit
# elsewhere in a file leaves it as it is; the creation date is the one line
# --check does not compare.
set -euo pipefail
cd "$(dirname "$0")/.."
check=false
[ "${1:-}" = --check ] && check=true

template=$(mktemp)
trap 'rm -f "$template" "$template".*' EXIT
grep -v '^#' po/POTFILES | grep . >"$template".files
xgettext --language=C++ --from-code=UTF-8 --keyword=Tr --keyword=Msgid --keyword=Bilingual \
  --add-comments=TRANSLATORS: --add-location=file --package-name=gauss4 \
  --msgid-bugs-address=https://gauss4.example/ --copyright-holder="the authors of gauss4" \
  --files-from="$template".files -o "$template"

if $check; then
  if ! diff -u -I '^"POT-Creation-Date: ' po/gauss4.pot "$template"; then
    echo "po/gauss4.pot is not up to date with the sources: run bash scripts/update-po.sh" >&2
    exit 1
  fi
  echo "po/gauss4.pot: up to date with the sources"
  exit 0
fi
if [ -f po/gauss4.pot ] && diff -q -I '^"POT-Creation-Date: ' po/gauss4.pot "$template" >/dev/null; then
  echo "po/gauss4.pot: unchanged"
else
  cp "$template" po/gauss4.pot
  echo "po/gauss4.pot: written"
fi
for po in po/*.po; do
  msgmerge --quiet --update --backup=none --add-location=file "$po" po/gauss4.pot
  echo "$po: merged"
done
