#!/usr/bin/env bash
# The pictures of the documentation and of the metainfo files, made again
# from the build in build/ (bash scripts/run.sh or scripts/test.sh):
#   docs/images/Kivo_Pro.png, docs/images/Ternova.png   both windows after "Řešit"
#   data/screenshots/Kivo_Pro.png, data/screenshots/Ternova.png   the same
#   docs/images/protocol-example.png   the HTML protocol of the example system
#   docs/images/protocol-stops.png     the same of two systems that stop in Ternova
#   docs/images/protocol-stops-pdf-page-1.png   page 1 of the latter printed to PDF
#   docs/images/classroom-sheet.png    page 1 of an exercise sheet printed to PDF
#   docs/images/classroom-key.png      page 1 of its answer key printed to PDF
# Look at them before committing them.
#   bash scripts/doc-images.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
bash scripts/install-deps.sh chromium poppler-utils
gauss4=build/bin/gauss4
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p docs/images data/screenshots

# The windows at a device pixel ratio of 1, on a private display with title bars.
bash scripts/screenshots.sh "$scratch/windows" >/dev/null
for program in Kivo_Pro Ternova; do
  cp "$scratch/windows/$program-1-solved.png" docs/images/$program.png
  cp "$scratch/windows/$program-1-solved.png" data/screenshots/$program.png
done

# The protocol pages. Chromium writes the page as a 900 px wide screen, and
# prints it to A4; pdftoppm renders the first printed page at 70 dpi.
chromium_flags=(--headless --disable-gpu --no-first-run --disable-background-networking
                --hide-scrollbars)
[ "$(id -u)" -ne 0 ] || chromium_flags+=(--no-sandbox)
cd "$scratch"
printf -- '-1\t1\t3\t2\t10\n3\t2\t1\t-1\t0\n2\t3\t-1\t1\t0\n1\t-1\t2\t3\t15\n' >example.tsv
# A singular system (column 2 has no usable pivot after step 1), and a
# regular one whose first column lies wholly below the threshold.
printf '1\t2\t3\t4\t1\n2\t4\t1\t1\t2\n3\t6\t2\t2\t3\n1\t2\t0\t5\t4\n\n' >stops.tsv
printf '1e-9\t1\t0\t0\t1\n-1e-9\t0\t1\t0\t1\n5e-9\t0\t0\t1\t1\n0\t1\t1\t1\t1\n' >>stops.tsv
"$root/$gauss4" --html --separator , example.tsv >example.html
"$root/$gauss4" --html --separator . --variant ternova stops.tsv >stops.html
shoot() {  # shoot PAGE PNG HEIGHT
  chromium "${chromium_flags[@]}" --window-size=900,"$3" --screenshot="$2" "file://$PWD/$1" \
    >/dev/null 2>&1
}
shoot example.html "$root/docs/images/protocol-example.png" 1000
shoot stops.html "$root/docs/images/protocol-stops.png" 1300
chromium "${chromium_flags[@]}" --no-pdf-header-footer --print-to-pdf=stops.pdf "file://$PWD/stops.html" \
  >/dev/null 2>&1
pdftoppm -png -r 70 -f 1 -l 1 -singlefile stops.pdf page
cp page.png "$root/docs/images/protocol-stops-pdf-page-1.png"

# The exercise sheet and its answer key, as docs/classroom.md makes them.
options=(--seed 42 --count 6 --solution fraction --hand --exchange once --separator ,)
"$root/$gauss4" generate "${options[@]}" --sheet >sheet.html
"$root/$gauss4" generate "${options[@]}" --key >key.html
for page in sheet key; do
  chromium "${chromium_flags[@]}" --no-pdf-header-footer --print-to-pdf=$page.pdf \
    "file://$PWD/$page.html" >/dev/null 2>&1
  pdftoppm -png -r 70 -f 1 -l 1 -singlefile $page.pdf $page
  cp $page.png "$root/docs/images/classroom-$page.png"
done
echo "Pictures in docs/images/ and data/screenshots/"
