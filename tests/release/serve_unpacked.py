#!/usr/bin/env python3
"""serve_unpacked.py [--path-prefix PREFIX] ARCHIVE SUFFIX PLUGIN=PROGRAM... [-- RUNNER...]
Unpacks a MATLAB archive of the release into a new folder, as a user does, and runs
each plug-in's host test program (its help examples among its cases) on the unpacked
file, through RUNNER if given (Wine). PREFIX goes before the unpacked path (Z: under
Wine, whose drive Z: is the Unix root). Each program is first given a file that does
not exist, which it must refuse: so a pass is known to have tested the unpacked copy.
"""
import os
import subprocess
import sys
import tempfile
import zipfile

args = sys.argv[1:]
runner = args[args.index("--") + 1:] if "--" in args else []
args = args[:args.index("--")] if "--" in args else args
prefix = ""
if args[:1] == ["--path-prefix"]:
    prefix, args = args[1], args[2:]
archive, suffix, pairs = args[0], args[1], args[2:]
failures = 0


def run(program, plugin_file, *options):
    env = dict(os.environ, MEX_PLUGIN_UNDER_TEST=prefix + plugin_file)
    return subprocess.run(runner + [program, *options], env=env, capture_output=True,
                          text=True, errors="replace")


def fail(text, result):
    global failures
    failures += 1
    tail = (result.stdout + result.stderr).splitlines()[-15:]
    print("FAIL " + text + "".join("\n  " + line for line in tail))


with tempfile.TemporaryDirectory() as unpacked:
    with zipfile.ZipFile(archive) as z:
        z.extractall(unpacked)
    for pair in pairs:
        plugin, program = pair.split("=", 1)
        plugin_file = os.path.join(unpacked, "mexplugins", plugin + suffix)
        missing = run(program, plugin_file + ".absent", "--gtest_filter=*HelpExample*")
        if missing.returncode == 0:
            fail(f"{plugin}: {os.path.basename(program)} passed on a plug-in that does not exist",
                 missing)
            continue
        served = run(program, plugin_file, "--gtest_brief=1")
        if served.returncode != 0:
            fail(f"{plugin}: the host test on the unpacked {plugin}{suffix}", served)

name = os.path.basename(archive)
print(f"{failures} failures in {name}" if failures
      else f"ok: {len(pairs)} plug-ins of {name} pass their host tests unpacked")
sys.exit(1 if failures else 0)
