#!/usr/bin/env bash
# Has LibreOffice (headless) save the systems of fixtures/systems.fods in
# every form a teacher's spreadsheet saves them, into OUT_DIR:
#   en.tsv, en.csv      an English LibreOffice: TAB, and ',' with the full stop
#   cs.tsv, cs-semicolon.csv, cs-comma.csv
#                       a Czech one: TAB, ';' and ',' (numbers with the decimal
#                       comma quoted), all with the decimal comma
#   en-bom-crlf.csv, cs-bom-crlf.csv
#                       the same as en.csv and cs-semicolon.csv with a UTF-8
#                       byte-order mark and CRLF line ends, as "CSV UTF-8" of
#                       a Windows spreadsheet has them
#   systems.xlsx, systems.ods
# Every cell is saved as the sheet shows it. Each conversion runs with a
# profile of its own, all at once, so the whole takes one start of
# LibreOffice's time (about 2 s).
#   bash tests/workbook/make_workbooks.sh OUT_DIR
set -euo pipefail
out=$1
source_table=$(cd "$(dirname "$0")" && pwd)/fixtures/systems.fods
mkdir -p "$out"
cp "$source_table" "$out/systems.fods"
cd "$out"

# LibreOffice's CSV filter: delimiter, quote, UTF-8, from line 1, (cell
# formats), language, quote all text (no), detect numbers (no), save as shown.
filter() { echo "csv:Text - txt - csv (StarCalc):$1,34,76,1,,$2,false,false,true"; }
convert() {  # NAME LOCALE TARGET EXTENSION
  local name=$1 locale=$2 target=$3 extension=$4
  mkdir -p "work-$name"
  LC_ALL=$locale LANG=$locale soffice --headless --norestore \
    "-env:UserInstallation=file://$PWD/profile-$name" \
    --convert-to "$target" --outdir "work-$name" systems.fods >"work-$name/log" 2>&1
  mv "work-$name/systems.$extension" "$name"
}
convert en.tsv C.UTF-8 "$(filter 9 1033)" csv &
convert en.csv C.UTF-8 "$(filter 44 1033)" csv &
convert cs.tsv cs_CZ.UTF-8 "$(filter 9 1029)" csv &
convert cs-semicolon.csv cs_CZ.UTF-8 "$(filter 59 1029)" csv &
convert cs-comma.csv cs_CZ.UTF-8 "$(filter 44 1029)" csv &
convert systems.xlsx C.UTF-8 xlsx xlsx &
convert systems.ods C.UTF-8 ods ods &
wait
for pair in en.csv:en-bom-crlf.csv cs-semicolon.csv:cs-bom-crlf.csv; do
  { printf '\xEF\xBB\xBF'; sed 's/$/\r/' "${pair%%:*}"; } >"${pair##*:}"
done
rm -rf work-* profile-*
