#!/usr/bin/python3
"""A random session with a program on the X display in DISPLAY, by xdotool.

Sends EVENTS events with a fixed seed: keys of the grids and the editor,
short typing, clicks anywhere in the window but on "Konec", pastes of 1 MB
texts (digits, and mixed scripts), resizes, and minimise/restore. After each
paste it measures how long the program keeps the processor busy. At the end
it closes any message box that is up and asks the window to close (through
the window manager, as the close box does) and measures how long the program
takes to end.

    random_session.py PROGRAM [EVENTS [SEED]]

Prints the figures; exits with 1 when the program died during the session
or did not end within a second of the close request.
"""

import os
import random
import subprocess
import sys
import tempfile
import time

program = sys.argv[1]
events = int(sys.argv[2]) if len(sys.argv) > 2 else 5000
seed = int(sys.argv[3]) if len(sys.argv) > 3 else 13
rng = random.Random(seed)
ticks = os.sysconf("SC_CLK_TCK")


def xdotool(*args):
    return subprocess.run(["xdotool", *map(str, args)], capture_output=True, text=True).stdout


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / ticks


def busy_after(pid, quiet=0.1, limit=30.0):
    """Seconds until the program has used no processor time for `quiet`."""
    start = time.time()
    used = cpu_seconds(pid)
    while time.time() - start < limit:
        time.sleep(quiet)
        now = cpu_seconds(pid)
        if now - used < 0.01:
            return time.time() - start - quiet
        used = now
    return limit


def mixed(length):
    pieces = ["7", "Řešení ", "Жёлтый ", "αβγ ", "שלום ", "مرحبا ", "中文 ", "e\u0301",
              "\U0001F600", "-1,5E+10 "]
    text, i = [], 0
    total = 0
    while total < length:
        piece = pieces[i % len(pieces)]
        text.append(piece)
        total += len(piece)
        i += 1
    return "".join(text)[:length]


texts = [("1 MB of digits", "7" * 1_000_000), ("1 MB of mixed scripts", mixed(1_000_000)),
         ("1 MB of words", ("abc " * 250_000))]
files = []
for _, text in texts:
    handle = tempfile.NamedTemporaryFile("w", encoding="utf-8", suffix=".txt", delete=False)
    handle.write(text)
    handle.close()
    files.append(handle.name)

clipboard = None


def set_clipboard(path):
    global clipboard
    if clipboard is not None:
        clipboard.kill()
        clipboard.wait()
    clipboard = subprocess.Popen(["xclip", "-selection", "clipboard", "-loops", "0", "-i", path])
    time.sleep(0.05)


def start():
    started = subprocess.Popen([program], stderr=subprocess.DEVNULL)
    for _ in range(100):
        found = xdotool("search", "--onlyvisible", "--pid", started.pid).split()
        if found:
            time.sleep(0.5)
            return started, found[0]
        time.sleep(0.1)
    sys.exit("the window did not appear")


process, window = start()
restarts = 0

keys = ["Up", "Down", "Left", "Right", "Home", "End", "ctrl+Home", "ctrl+End", "Prior", "Next",
        "Tab", "shift+Tab", "Return", "F2", "BackSpace", "Delete", "Escape", "shift+Down",
        "shift+Right", "ctrl+a", "ctrl+c", "ctrl+z", "space", "minus", "comma", "e", "7", "1"]
counts = {"key": 0, "type": 0, "click": 0, "paste": 0, "resize": 0, "minimise": 0}
paste_busy = []
session_start = time.time()
for event in range(events):
    if process.poll() is not None:
        # Tab can bring the focus to "Konec", and Space or Enter then ends the
        # program, as it should; anything but status 0 is a failure.
        if process.returncode != 0:
            sys.exit(f"the program failed with status {process.returncode} at event {event}")
        restarts += 1
        process, window = start()
    choice = rng.random()
    geometry = dict(line.split("=") for line in xdotool("getwindowgeometry", "--shell",
                                                        window).split())
    width, height = int(geometry.get("WIDTH", 300)), int(geometry.get("HEIGHT", 300))
    if choice < 0.45:
        xdotool("key", rng.choice(keys))
        counts["key"] += 1
    elif choice < 0.55:
        xdotool("type", "--delay", "1", rng.choice(["12", "-3,5", "1e400", "abc", "0", " 7"]))
        counts["type"] += 1
    elif choice < 0.85:
        x, y = rng.randrange(max(width, 1)), rng.randrange(max(height, 1))
        if 279 <= x < 345 and 112 <= y < 153:  # "Konec"
            continue
        xdotool("mousemove", "--window", window, x, y, "click", "1")
        counts["click"] += 1
    elif choice < 0.90:
        which = rng.randrange(len(files))
        set_clipboard(files[which])
        xdotool("key", "ctrl+v")
        busy = busy_after(process.pid)
        paste_busy.append((texts[which][0], busy))
        counts["paste"] += 1
    elif choice < 0.97:
        xdotool("windowsize", window, rng.randrange(150, 900), rng.randrange(120, 700))
        counts["resize"] += 1
    else:
        xdotool("windowminimize", window)
        time.sleep(0.05)
        xdotool("windowactivate", window)
        counts["minimise"] += 1
session = time.time() - session_start

busy = busy_after(process.pid)
# A message box may be up, as after any press of "Řešit"; it is closed first,
# as a user would, with a close request of its own.
left_open = []

def managed_windows(pid):
    """The program's windows the window manager knows, minimised ones too."""
    listing = subprocess.run(["wmctrl", "-l", "-p"], capture_output=True, text=True).stdout
    return [(int(fields[0], 16), " ".join(fields[4:])) for fields in
            (line.split() for line in listing.splitlines()) if int(fields[2]) == pid]


for _ in range(5):
    boxes = [(w, name) for w, name in managed_windows(process.pid) if w != int(window)]
    if not boxes:
        break
    for box, name in boxes:
        left_open.append(name)
        subprocess.run(["wmctrl", "-i", "-a", hex(box)])  # a minimised box comes back
        subprocess.run(["wmctrl", "-i", "-c", hex(box)])
    time.sleep(0.3)
# The close request, as the close box sends it: through the window manager.
asked = time.time()
subprocess.run(["wmctrl", "-i", "-c", window])
try:
    process.wait(timeout=10)
    answer = time.time() - asked
except subprocess.TimeoutExpired:
    process.kill()
    answer = None
if clipboard is not None:
    clipboard.kill()
for path in files:
    os.unlink(path)

print(f"program {os.path.basename(program)}, seed {seed}")
print(f"events sent: {sum(counts.values())} in {session:.1f} s: " +
      ", ".join(f"{n} {kind}" for kind, n in counts.items()))
if paste_busy:
    worst = max(paste_busy, key=lambda p: p[1])
    mean = sum(b for _, b in paste_busy) / len(paste_busy)
    print(f"busy after a 1 MB paste: mean {mean * 1000:.0f} ms, "
          f"worst {worst[1] * 1000:.0f} ms ({worst[0]})")
print(f"message boxes open at the end, closed first: {left_open or 'none'}")
print(f"busy after the last event: {busy * 1000:.0f} ms; ended by \"Konec\" from the "
      f"keyboard and restarted: {restarts} times")
if answer is None:
    sys.exit("no answer to the close request within 10 s")
print(f"close request answered (program ended, status {process.returncode}) "
      f"in {answer * 1000:.0f} ms")
sys.exit(0 if answer < 1.0 and process.returncode == 0 else 1)
