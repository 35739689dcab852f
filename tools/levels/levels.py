#!/usr/bin/env python3
"""Measures the campaign with the bot and sets the levels' moves and stars from what it measured.

  tools/levels/levels.py tune A-B [--plays N]    moves from plays on a generous budget, toward each level's aim
  tools/levels/levels.py table [A-B] [--plays N] plays the levels as they are, sets their stars from the won plays'
                                                 scores and writes their rows of the table (docs/levels.md)
Levels are a range, A-B, or a list of ranges such as 4-5,9,12; all of them when left out.

The bot never looks at the moves left, so one set of plays on a generous budget tells how many moves each play
needed: a level given M moves is won by the plays that needed M or fewer. A level's aim follows its first comment
line: levels 1 to 10 are won 96% of the time, a breather 82%, a level that brings something new 72%, a hard one
35%, any other 55%. Stars: one for any win (the first threshold under the lowest winning score), two from the
median, three from the best quarter of the won plays' scores. Run from the project's root, after a build.
"""
import json
import math
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
LEVELS = os.path.join(ROOT, "content", "Levels")
PLAYTEST = os.path.join(ROOT, "build", "playtest")
GENEROUS = 60


def level_path(n):
    return os.path.join(LEVELS, f"Level_{n}.yaml")


def read(n):
    with open(level_path(n)) as f:
        return f.read()


def idea(text):
    lines = []
    for line in text.splitlines():
        if not line.startswith("#"):
            break
        if not line.startswith("# New: "):
            lines.append(line[1:].strip())
    return " ".join(lines)


def novelty(text):
    m = re.search(r"^# New: (.*)$", text, re.M)
    return m.group(1).strip().rstrip(".") if m else ""


def aim(n, text):
    about = idea(text).lower()
    if n <= 10:
        return 0.96
    if "a breather" in about:
        return 0.82
    if "a hard one" in about:
        return 0.35
    if novelty(text):
        return 0.72
    return 0.55


def bot(first, last, plays, content=None):
    command = [PLAYTEST]
    if content:
        command += ["--content", content]
    command += ["bot", "--levels", f"{first}-{last}", "--plays", str(plays), "--jobs", "3"]
    run = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    return {line["level"]: line for line in map(json.loads, run.stdout.splitlines()) if "level" in line}


def set_field(n, key, value):
    text = re.sub(rf"^{key}: .*$", f"{key}: {value}", read(n), count=1, flags=re.M)
    with open(level_path(n), "w") as f:
        f.write(text)


def moves_for(tally, share):
    """The fewest moves with which about `share` of the ended plays would have been won."""
    ended = tally["plays"] - tally["left"]
    if ended <= 0 or not tally.get("spent"):
        return None
    won = tally["wins"] / ended
    within = min(1.0, share / won) if won > 0 else 1.0
    deciles = tally["spent"]  # the won plays' needs, least to most, in tenths
    at = within * 10
    low = int(math.floor(at))
    if low >= 10:
        return deciles[10]
    return math.ceil(deciles[low] + (deciles[low + 1] - deciles[low]) * (at - low))


def span(arg):
    a, _, b = arg.partition("-")
    return int(a), int(b or a)


def count_levels():
    return len([f for f in os.listdir(LEVELS) if re.fullmatch(r"Level_\d+\.yaml", f)])


def tune(first, last, plays):
    with tempfile.TemporaryDirectory() as overlay:
        os.makedirs(os.path.join(overlay, "Levels"))
        for n in range(first, last + 1):
            with open(os.path.join(overlay, "Levels", f"Level_{n}.yaml"), "w") as f:
                f.write(re.sub(r"^moves: .*$", f"moves: {GENEROUS}", read(n), count=1, flags=re.M))
        tallies = bot(first, last, plays, overlay)
    for n in range(first, last + 1):
        moves = moves_for(tallies[n], aim(n, read(n))) if n in tallies else None
        if moves:
            set_field(n, "moves", max(5, moves))
        print(n, tallies.get(n, {}).get("spent"), "->", moves)


def table(first, last, plays):
    tallies = bot(first, last, plays)
    rows = []
    for n in range(first, last + 1):
        t = tallies.get(n)
        text = read(n)
        if t and t.get("scores"):
            s = t["scores"]
            one = max(100, int(s["min"] * 0.8) // 100 * 100)
            two = max(one + 100, round(s["median"], -2))
            three = max(two + 100, round(s["q3"], -2))
            set_field(n, "stars", f"[{one}, {two}, {three}]")
        moves = re.search(r"^moves: (\d+)", text, re.M).group(1)
        rate = f"{t['win_rate']}%" if t else "-"
        trouble = f"{t['stuck']} / {t['errors']}" if t else "-"
        rows.append(f"| {n} | {novelty(text) or '-'} | {moves} | {rate} | {trouble} | {idea(text).replace('|', '/')} |")
    doc = os.path.join(ROOT, "docs", "levels.md")
    os.makedirs(os.path.dirname(doc), exist_ok=True)
    # Rows of levels not played this time stay as they were.
    kept = {}
    if os.path.exists(doc):
        for line in open(doc):
            m = re.match(r"\| (\d+) \|", line)
            if m and not first <= int(m.group(1)) <= last:
                kept[int(m.group(1))] = line.rstrip("\n")
    measured = {int(re.match(r"\| (\d+) \|", row).group(1)): row for row in rows}
    rows = [measured.get(n) or kept[n] for n in sorted(set(kept) | set(measured))]
    with open(doc, "w") as f:
        f.write("# The levels\n\n")
        f.write(f"Made by `tools/levels/levels.py table --plays {plays}` (levels such as `41-60` or `4,9-10` replay "
                "only those rows): the bot's plays of each level without boosters, on fixed seeds. The win rate "
                "counts the plays played to their end (a sixth of the bot's plays leave midway on purpose); stuck "
                "and errors count plays that never ended and plays that logged an error. How to write a level: "
                "`content/Levels/README.md`.\n\n")
        f.write("| level | new | moves | won | stuck / errors | idea |\n|---|---|---|---|---|---|\n")
        f.write("\n".join(rows) + "\n")


def main(argv):
    if len(argv) < 2 or argv[1] not in ("tune", "table"):
        print(__doc__)
        return 2
    plays = int(argv[argv.index("--plays") + 1]) if "--plays" in argv else 100
    # Levels as a range (A-B) or a list of ranges (3,7-9,12); each run of levels is played on its own.
    given = [a for a in argv[2:] if re.fullmatch(r"\d+(-\d+)?(,\d+(-\d+)?)*", a) and a != str(plays)]
    spans = [span(part) for part in given[0].split(",")] if given else [(1, count_levels())]
    for first, last in spans:
        (tune if argv[1] == "tune" else table)(first, last, plays)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
