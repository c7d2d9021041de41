#!/usr/bin/env python3
"""macos_archive_test.py RELEASE_PY SOURCE PLUGINS BUILD VERSION DATE KEEP
tools/release.py on the build folder that a Mac makes (no Mac here: a folder laid out
as one, its plug-ins stand-in bytes, its help files and listings those of BUILD),
for each of the two architectures: the archive is named for MATLAB's platform, holds
that platform's plug-ins with their help files, and its README.txt names the oldest
macOS and the chip. The index entry is written when the repository and a contact
are given; without either, release.py says which setting to give and writes none.
Each archive is kept in KEEP/release-<platform>/, as the macOS
jobs of the CI deliver it, for the gathering test (gather_test.py).
"""
import os
import shutil
import subprocess
import sys
import tempfile
import zipfile

release_py, source, plugins = sys.argv[1], sys.argv[2], sys.argv[3].split(",")
build, version, date, keep = sys.argv[4:8]
failures = 0
REPOSITORY = "https://example.org/mexplugins"
# suffix, platform, oldest macOS, README.txt's system line, repository, contact, the
# settings that release.py names as missing.
cases = [(".mexmaca64", "maca64", "11.0", "macOS 11.0 or later on Apple silicon (arm64)",
          REPOSITORY, "maintainers@example.org", []),
         (".mexmaci64", "maci64", "10.9", "macOS 10.9 or later on Intel (x86-64)",
          REPOSITORY, "", ["MEX_CONTACT"]),
         (".mexmaca64", "maca64", "11.0", "macOS 11.0 or later on Apple silicon (arm64)",
          "", "", ["MEX_REPOSITORY_URL", "MEX_CONTACT"])]


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


for suffix, platform, oldest, system, repository, contact, missing in cases:
    with tempfile.TemporaryDirectory() as mac:
        for plugin in plugins:
            write(os.path.join(mac, "matlab", plugin + suffix), b"\xcf\xfa\xed\xfe" + plugin.encode())
            shutil.copyfile(os.path.join(build, "matlab", plugin + ".m"),
                            os.path.join(mac, "matlab", plugin + ".m"))
        for listing in ("Contents.m", "mexplugins.m"):
            shutil.copyfile(os.path.join(build, listing), os.path.join(mac, listing))
        write(os.path.join(mac, f"mexplugins-{version}.tar.gz"), b"\x1f\x8b")
        with open(os.path.join(build, "package", "mexplugins", "DESCRIPTION"), "rb") as f:
            write(os.path.join(mac, "package", "mexplugins", "DESCRIPTION"), f.read())
        out = os.path.join(mac, "release")
        run = subprocess.run(
            [sys.executable, release_py, "--build", mac, "--source", source, "--out", out,
             "--version", version, "--date", date, "--octave-min", "7.0.0",
             "--url-base=", f"--repository={repository}", f"--contact={contact}",
             "--matlab-suffix", suffix, "--macos-min", oldest],
            capture_output=True, text=True, env=dict(os.environ, SOURCE_DATE_EPOCH="1767312000"))
        if run.returncode != 0:
            failures += 1
            print(f"FAIL {platform}: release.py exited {run.returncode}\n{run.stdout}{run.stderr}")
            continue
        archive = f"mexplugins-{version}-matlab-{platform}.zip"
        made = sorted(os.listdir(out))
        want = sorted([archive, f"mexplugins-{version}.tar.gz", "SHA256SUMS"]
                      + ([] if missing else ["mexplugins.yaml"]))
        if made != want:
            failures += 1
            print(f"FAIL {platform}: the release holds {made}, expected {want}")
            continue
        said = " and ".join(f"-D{option}=..." for option in missing)
        if missing and said not in run.stdout:
            failures += 1
            print(f"FAIL {platform}: release.py does not say to set {said}:\n{run.stdout}")
        if not missing and f'  contact: "{contact}"' not in open(os.path.join(out, "mexplugins.yaml")).read():
            failures += 1
            print(f"FAIL {platform}: the index entry has not the contact {contact}")
        with zipfile.ZipFile(os.path.join(out, archive)) as z:
            names = set(z.namelist())
            expected = {f"mexplugins/{p}{e}" for p in plugins for e in (suffix, ".m")}
            expected |= {f"mexplugins/{n}" for n in ("Contents.m", "mexplugins.m", "LICENSE", "README.txt")}
            if names != expected:
                failures += 1
                print(f"FAIL {platform}: beyond or short of what it should: {sorted(names ^ expected)}")
            readme = z.read("mexplugins/README.txt").decode()
            if f"{system} (MATLAB's {platform})" not in readme:
                failures += 1
                print(f"FAIL {platform}: README.txt does not say '{system}':\n{readme}")
        kept = os.path.join(keep, f"release-{platform}")
        shutil.rmtree(kept, ignore_errors=True)
        os.makedirs(kept)
        shutil.copyfile(os.path.join(out, archive), os.path.join(kept, archive))

print(f"{failures} failures" if failures else "ok: the maca64 and maci64 archives")
sys.exit(1 if failures else 0)
