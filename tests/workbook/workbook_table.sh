#!/usr/bin/env bash
# The workbook table: each form of the same systems that a spreadsheet saves
# (make_workbooks.sh) gives gauss4 the same reports, as text and as JSON,
# under a C and a Czech locale, as the TSV of those systems:
# - .xlsx and .ods hold numbers, shown with the locale's separator, so they
#   read as the TSV saved in that locale's form;
# - a CSV says its separator (';', or ',' with the decimal comma quoted: the
#   comma; ',' with unquoted full stops: the full stop), so it reads under
#   either locale as the TSV of its own form read with that separator.
# Only the file's name differs. Every file has a header row (a merged title),
# blank rows and a row of empty cells between the systems, formulas (=1/3)
# and cells whose format rounds what is shown.
#   bash tests/workbook/workbook_table.sh GAUSS4 LOCALES_DIR
set -euo pipefail
gauss4=$(realpath "$1")
locales=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bash "$here/make_workbooks.sh" "$work/files" >/dev/null
cd "$work/files"

run() {  # LOCALE FILE [OPTION...] -> the text and JSON reports and stderr, the name replaced
  local locale=$1 file=$2
  shift 2
  {
    LC_ALL=$locale LOCPATH=$locales "$gauss4" "$@" "$file" 2>&1 || echo "status $?"
    LC_ALL=$locale LOCPATH=$locales "$gauss4" --json "$@" "$file" 2>&1 || echo "status $?"
  } | sed "s|$file|FILE|g"
}

failures=0
check() {  # LOCALE FILE REFERENCE [OPTION...]: the reference's options
  local locale=$1 file=$2 reference=$3
  shift 3
  if ! diff <(run "$locale" "$reference" "$@") <(run "$locale" "$file") >"$work/diff"; then
    echo "FAIL: $file under $locale differs from $reference $*:"
    head -20 "$work/diff"
    failures=$((failures + 1))
  else
    echo "ok:   $file under $locale = $reference $*"
  fi
}

for locale in C cs_CZ.UTF-8; do
  native=en.tsv
  [ "$locale" = C ] || native=cs.tsv
  for file in systems.xlsx systems.ods; do check "$locale" "$file" "$native"; done
  for file in cs-semicolon.csv cs-comma.csv cs-bom-crlf.csv; do
    check "$locale" "$file" cs.tsv --separator ,
  done
  for file in en.csv en-bom-crlf.csv; do check "$locale" "$file" en.tsv --separator .; done
done

# The reference itself is no empty agreement: five systems, one of them
# singular, the rest solved, and the header named once.
summary=$(LC_ALL=C "$gauss4" en.tsv 2>&1 | grep -E '^(System|gauss4)' || true)
expected="gauss4: en.tsv:1: the line is taken for a header: none of its cells is a number
System 1 (en.tsv:2): completed
System 2 (en.tsv:7): completed
System 3 (en.tsv:12): stopped at back-substitution
System 4 (en.tsv:17): completed
System 5 (en.tsv:22): completed"
if [ "$summary" != "$expected" ]; then
  echo "FAIL: the reference run is not the five systems:"
  echo "$summary"
  failures=$((failures + 1))
fi
# The cells whose format rounds what is shown are read as shown: 0.13 and
# 2.68, not 0.125 and 2.675.
if ! grep -q '^0	1	0.13	1	0$' en.tsv || ! grep -q '^0	0	1	1000000	2.68$' en.tsv; then
  echo "FAIL: LibreOffice did not save the shown texts"
  failures=$((failures + 1))
fi
# The way back: the results as an .xlsx sheet, opened by LibreOffice and
# saved as CSV, hold the same numbers (as numbers: a text cell would keep
# the Czech comma) as gauss4's own --csv rows, under either locale.
for locale in C cs_CZ.UTF-8; do
  LC_ALL=$locale LOCPATH=$locales "$gauss4" --csv en.tsv cs-semicolon.csv \
    >results.csv 2>/dev/null || true
  LC_ALL=$locale LOCPATH=$locales "$gauss4" --xlsx results.xlsx en.tsv cs-semicolon.csv \
    2>/dev/null || true
  LC_ALL=C.UTF-8 soffice --headless --norestore "-env:UserInstallation=file://$PWD/profile-back" \
    --convert-to "csv:Text - txt - csv (StarCalc):44,34,76,1,,1033,false,false,true" \
    --outdir back results.xlsx >/dev/null 2>&1
  delimiter=,  # of --csv: ';' where the decimal separator is the comma
  [ "$locale" = C ] || delimiter=';'
  if ! python3 "$here/same_numbers.py" results.csv back/results.csv "$delimiter" , >"$work/same"; then
    echo "FAIL: the .xlsx results under $locale, saved again by LibreOffice:"
    head -20 "$work/same"
    failures=$((failures + 1))
  else
    echo "ok:   the .xlsx results under $locale: $(tail -1 "$work/same")"
  fi
done
exit $((failures > 0))
