"""The folder list of scripts/folders for the Python scripts beside it."""
import os

FOLDERS_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "folders")


def read_folders():
    """Every folder in order, with the set of folders it may include besides
    itself, or None for a folder that may include any."""
    folders = {}
    with open(FOLDERS_FILE, encoding="utf-8") as f:
        for line in f:
            words = line.split()
            if not words or words[0].startswith("#"):
                continue
            folders[words[0]] = None if words[1:] == ["*"] else set(words[1:])
    return folders


def program_folders():
    """The program's own folders, lowest layer first."""
    return [name for name, uses in read_folders().items() if uses is not None]
