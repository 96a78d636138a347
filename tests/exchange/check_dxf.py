"""Reads a DXF file written by the program with ezdxf and checks it: strict
loading succeeds, recovery and audit find nothing, the file is release 12 in
Windows-1250, and the entities per layer and type and the texts are those the drawings hold.
Usage: check_dxf.py WRITER OUT_PREFIX [WRITER_ARGS...]: runs
WRITER OUT_PREFIX.dxf OUT_PREFIX.expected [WRITER_ARGS...] first."""
import collections
import os
import subprocess
import sys

import ezdxf
from ezdxf import recover


def main(dxf_path, expected_path):
    problems = []
    doc = ezdxf.readfile(dxf_path)  # raises on a structural error
    if doc.dxfversion != "AC1009":
        problems.append(f"version {doc.dxfversion}")
    if doc.encoding != "cp1250":
        problems.append(f"encoding {doc.encoding}")

    auditor = doc.audit()
    for entry in auditor.errors + auditor.fixes:
        problems.append(f"audit: {entry.message}")
    _, recovered = recover.readfile(dxf_path)
    for entry in recovered.errors + recovered.fixes:
        problems.append(f"recover: {entry.message}")

    found = collections.Counter((e.dxf.layer, e.dxftype()) for e in doc.modelspace())
    expected = collections.Counter()
    expected_texts = collections.Counter()
    with open(expected_path, encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split("\t")
            if fields[0] == "COUNT":
                expected[(fields[1], fields[2])] = int(fields[3])
            else:
                expected_texts[fields[1]] += 1
    if found != expected:
        problems.append(f"entities per layer: found {dict(found)}, expected {dict(expected)}")
    texts = collections.Counter(e.dxf.text for e in doc.modelspace().query("TEXT"))
    if texts != expected_texts:
        problems.append(f"texts differ: {dict(texts - expected_texts)} / {dict(expected_texts - texts)}")

    for p in problems:
        print(p)
    print(f"{sum(found.values())} entities on {len({k[0] for k in found})} layers, {sum(texts.values())} texts checked")
    return 1 if problems else 0


if __name__ == "__main__":
    writer, prefix = sys.argv[1], sys.argv[2]
    os.makedirs(os.path.dirname(os.path.abspath(prefix)), exist_ok=True)
    subprocess.run([writer, prefix + ".dxf", prefix + ".expected"] + sys.argv[3:], check=True)
    sys.exit(main(prefix + ".dxf", prefix + ".expected"))
