#!/usr/bin/python3
"""Writes every asset the game names into --out: runs each generator module of the fixed list."""
import argparse
import importlib
import json
import os
import pathlib
import sys
import time
import traceback

HERE = pathlib.Path(__file__).resolve().parent
MODULES = ["skeletons", "textures", "sounds", "strings", "fonts", "manifests"]


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--out", required=True, type=pathlib.Path)
    ap.add_argument("--key", required=True, type=int, help="XOR key byte of the skeleton files (0-255)")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    ap.add_argument("--only", nargs="+", choices=MODULES, help="run only these modules")
    ap.add_argument("--inventory", type=pathlib.Path, default=HERE / "inventory.json")
    args = ap.parse_args(argv)
    if not 0 <= args.key <= 255:
        ap.error("--key must be a byte (0-255)")
    sys.path.insert(0, str(HERE))
    inventory = json.loads(args.inventory.read_text(encoding="utf-8"))
    args.out.mkdir(parents=True, exist_ok=True)
    failed = []
    for name in MODULES:
        if args.only and name not in args.only:
            continue
        if not (HERE / "assetgen" / f"{name}.py").is_file():
            print(f"assetgen: {name}: no module yet, skipped", flush=True)
            continue
        t0 = time.monotonic()
        try:
            mod = importlib.import_module(f"assetgen.{name}")
            mod.build(inventory, args.out, args.key, max(1, args.jobs))
        except Exception:  # one module's fault must not hide the others'
            traceback.print_exc()
            failed.append(name)
            print(f"assetgen: {name}: FAILED", flush=True)
            continue
        print(f"assetgen: {name}: done in {time.monotonic() - t0:.1f} s", flush=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
