#!/bin/sh
# Runs a window test where the system offers no face but DejaVu: FONTCONFIG_FILE
# names a configuration of that one folder. Checks first that fontconfig
# really offers DejaVu Sans and no FreeSans there, so that the test sees the
# face the programs carry in their resources and not the system's.
#   FONTCONFIG_FILE=CONF only_dejavu.sh TEST [ARGS...]
set -eu
[ -n "$(fc-list 'DejaVu Sans' family)" ] || { echo "only_dejavu: no DejaVu Sans under $FONTCONFIG_FILE" >&2; exit 1; }
[ -z "$(fc-list FreeSans family)" ] || { echo "only_dejavu: FreeSans is offered under $FONTCONFIG_FILE" >&2; exit 1; }
exec "$@"
