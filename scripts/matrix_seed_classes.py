#!/usr/bin/python3
"""Sorts the breaks scripts/matrix_seeds.sh printed into classes.

usage: scripts/matrix_seeds.sh 1-300 6 > out.txt; scripts/matrix_seed_classes.py out.txt

Each break line ("  invariant | generator | BROKE: text") is put in the first
class whose test matches it (the generator and the text); prints, per class,
how many breaks and how many seeds it holds, the seeds failing on that class
alone, and one example, then the seeds run and clean.
"""
import re
import sys

CLASSES = [
    ("stair: roof open over the stair hall (3D)",
     lambda g, t: g == "3D model" and "open to the sky" in t and re.search(r"type 1[23] ", t)),
    ("room open to the sky (3D)", lambda g, t: g == "3D model" and "open to the sky" in t),
    ("roof face inside a room (3D)", lambda g, t: g == "3D model" and "inside the room" in t),
    ("stair: roof data unframed over the stair hall",
     lambda g, t: g == "roof data" and "no rafter over" in t and re.search(r"type 1[23] ", t)),
    ("roof data: no rafter over a room", lambda g, t: g == "roof data" and "no rafter over" in t),
    ("roof data: member inside a room above", lambda g, t: g == "roof data" and "inside a room of floor" in t),
    ("roof data area against the plan", lambda g, t: "the roof data's roof area" in t),
    ("take-off 屋根面積 against the plan", lambda g, t: "屋根面積 listed" in t),
    ("roof plan: a ridge the storey above rises along", lambda g, t: "a ridge along which the storey above rises" in t),
    ("roof plan: other eave/verge kinds", lambda g, t: g == "roof plan"),
    ("3D: wall with no roof over it", lambda g, t: g == "3D model" and ("with no roof over" in t or "no roof and no storey" in t)),
    ("3D: wall above its roof", lambda g, t: g == "3D model" and "above the roof" in t),
    ("3D: wall open below its roof", lambda g, t: g == "3D model" and ": open at (" in t),
    ("elevations: free post", lambda g, t: g == "elevations" and "free post" in t),
    ("elevations: floor line / other", lambda g, t: g == "elevations"),
    ("opening not shown", lambda g, t: "no opening" in t or "no fitting" in t or "stands in it" in t),
    ("hidden lines", lambda g, t: "points behind a face" in t or "lost points" in t),
]


def main():
    text = open(sys.argv[1], encoding="utf-8").read().splitlines()
    seed = None
    per_class = {}
    seeds_of = {}
    classes_of_seed = {}
    example = {}
    run = clean = None
    for line in text:
        m = re.match(r"seed (\d+) FAILED:", line)
        if m:
            seed = int(m.group(1))
            classes_of_seed.setdefault(seed, set())
            continue
        m = re.match(r"(\d+) seeds run, (\d+) clean", line)
        if m:
            run, clean = int(m.group(1)), int(m.group(2))
            continue
        m = re.match(r"\s+([^|]+) \| ([^|]+) \| (BROKE|KNOWN[^:]*): (.*)", line)
        if not m or seed is None:
            if seed is not None and line.strip():
                classes_of_seed[seed].add("other (see the log)")
                per_class["other (see the log)"] = per_class.get("other (see the log)", 0) + 1
                seeds_of.setdefault("other (see the log)", set()).add(seed)
                example.setdefault("other (see the log)", "%d: %s" % (seed, line.strip()))
            continue
        gen, brk = m.group(2).strip(), m.group(4)
        name = next((n for n, test in CLASSES if test(gen, brk)), "other: " + m.group(1).strip() + " / " + gen)
        per_class[name] = per_class.get(name, 0) + 1
        seeds_of.setdefault(name, set()).add(seed)
        classes_of_seed[seed].add(name)
        example.setdefault(name, "%d: %s" % (seed, brk))
    for name in sorted(per_class, key=lambda n: -len(seeds_of[n])):
        alone = sorted(s for s in seeds_of[name] if classes_of_seed[s] == {name})
        print("%-50s %5d breaks %5d seeds (%d alone)" % (name, per_class[name], len(seeds_of[name]), len(alone)))
        print("    e.g. " + example[name][:200])
    if run is not None:
        print("%d seeds run, %d clean" % (run, clean))


if __name__ == "__main__":
    main()
