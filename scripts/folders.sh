# The folder list of scripts/folders for shell scripts; source it.
#   program_folders: the program's own folders, lowest layer first
#   source_folders:  those and the folders that test, measure and fuzz them
# Each prints the names one a line.
folders_file="$(dirname "${BASH_SOURCE[0]}")/folders"
program_folders() { awk '!/^#/ && NF && $2 != "*" { print $1 }' "$folders_file"; }
source_folders() { awk '!/^#/ && NF { print $1 }' "$folders_file"; }
