#!/usr/bin/env python3
"""Renders every line the characters say to speech, for children who cannot read yet.

Reads the scenes under ASSETS/scenes (every "Typewritter" component's "Dialogues") and writes one
WAV file per line into OUT, named by the FNV-1a 64-bit hash of the line's UTF-8 text in hex
(the game finds a line's file the same way), with espeak-ng in a child-friendly voice: higher
pitch, slower rate. Files already there are kept, so a build renders only new lines; a change of
voice settings renders them all again. Without espeak-ng it says so once and writes nothing: the
game then plays the dialogue silently.

Usage: make_voice.py ASSETS OUT [--stamp FILE]
"""
import argparse
import glob
import json
import os
import shutil
import subprocess
import sys

# espeak-ng settings: an American English female variant, pitch 72 of 99, 135 words a minute.
VOICE = ["-v", "en-us+f4", "-p", "72", "-s", "135"]


def fnv1a64(text):
    h = 0xCBF29CE484222325
    for b in text.encode("utf-8"):
        h ^= b
        h = (h * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
    return "%016x" % h


def lines_of(node, out):
    """Collects the Dialogues of every Typewritter component below a JSON node."""
    if isinstance(node, dict):
        if node.get("type") == "Typewritter":
            for line in node.get("Dialogues", []):
                if isinstance(line, str) and line.strip():
                    out.append(line)
        for v in node.values():
            lines_of(v, out)
    elif isinstance(node, list):
        for v in node:
            lines_of(v, out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0], epilog=__doc__.split("\n\n", 1)[1],
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("assets", help="the game's assets folder")
    parser.add_argument("out", help="folder the WAV files go into")
    parser.add_argument("--stamp", help="file touched when the folder is up to date")
    args = parser.parse_args()

    lines = []
    for path in sorted(glob.glob(os.path.join(args.assets, "scenes", "**", "*.json"), recursive=True)):
        try:
            with open(path, encoding="utf-8") as f:
                lines_of(json.load(f), lines)
        except (OSError, ValueError) as e:
            # Broken scene files are reported by the game's own check; the voice just skips them.
            print("make_voice: %s skipped (%s)" % (path, e), file=sys.stderr)

    espeak = shutil.which("espeak-ng")
    os.makedirs(args.out, exist_ok=True)
    if not espeak:
        print("make_voice: espeak-ng is not installed; the dialogue will have no voice")
    else:
        settings = os.path.join(args.out, "voice.txt")
        wanted = " ".join(VOICE) + "\n"
        old = open(settings).read() if os.path.exists(settings) else ""
        if old != wanted:
            for f in glob.glob(os.path.join(args.out, "*.wav")):
                os.remove(f)
            with open(settings, "w") as f:
                f.write(wanted)
        made = 0
        for line in sorted(set(lines)):
            wav = os.path.join(args.out, fnv1a64(line) + ".wav")
            if os.path.exists(wav):
                continue
            # The text goes to espeak-ng on its standard input, never through a shell.
            subprocess.run([espeak, *VOICE, "-w", wav + ".tmp", "--stdin"], input=line.encode("utf-8"), check=True)
            os.replace(wav + ".tmp", wav)
            made += 1
        if made:
            print("make_voice: %d new spoken line%s in %s" % (made, "" if made == 1 else "s", args.out))
    if args.stamp:
        with open(args.stamp, "w") as f:
            f.write("%d lines\n" % len(set(lines)))


if __name__ == "__main__":
    main()
