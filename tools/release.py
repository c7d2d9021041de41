#!/usr/bin/env python3
"""Writes a release from a build: the MATLAB archives of each platform built, the
Octave package, the package index's entry and SHA256SUMS.

    tools/release.py --build BUILD --out OUT --version V --date YYYY-MM-DD
                     --source SRC --octave-min V --url-base=[URL] --repository=[URL]
                     --contact=[ADDRESS]
                     --matlab-suffix .mexa64|.mexmaca64|.mexmaci64 [--macos-min V]
                     [--pe-table PROGRAM]

Run by the CMake target `release` (`make release`). Every archive is reproducible:
entries sorted, each stamped with one time (SOURCE_DATE_EPOCH, else the date of the
last commit), owner 0, modes 0644 and 0755 (folders), gzip without a name or time.
The Octave package is the build's own tarball (target octave_package,
tools/package_tarball.py), copied. A link whose address the build
does not set (an empty --repository or --url-base) is left out. The package index's
entry needs the repository and a maintainer's contact: without either, the release
has no entry, and says which setting gives it.
"""
import argparse
import hashlib
import os
import re
import shutil
import subprocess
import sys
import textwrap
import time
import urllib.parse
import zipfile

PACKAGE = "mexplugins"
# MATLAB's name of each platform that a build here or on a Mac makes plug-ins for.
PLATFORMS = {".mexa64": "glnxa64", ".mexmaca64": "maca64", ".mexmaci64": "maci64"}


def write_zip(path, entries, epoch):
    """entries: (name in the archive, bytes), written in name order."""
    stamp = time.gmtime(max(epoch, 315532800))[:6]  # zip dates start in 1980
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, data in sorted(entries):
            info = zipfile.ZipInfo(name, stamp)
            info.external_attr = 0o100644 << 16
            info.create_system = 3  # Unix, so that the modes above are read
            info.compress_type = zipfile.ZIP_DEFLATED
            archive.writestr(info, data)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def sha256(path):
    return hashlib.sha256(read(path)).hexdigest()


def newest_glibc(binaries):
    """The newest GLIBC_x.y symbol version that the ELF files need."""
    versions = set()
    for binary in binaries:
        table = subprocess.run(["objdump", "-T", binary], check=True, capture_output=True,
                               text=True).stdout
        versions.update(re.findall(r"GLIBC_(\d+(?:\.\d+)+)", table))
    return max(versions, key=lambda v: tuple(int(p) for p in v.split("."))) if versions else None


def windows_imports(pe_table, binaries):
    """The DLLs that the PE files import, besides the host's libmx and libmex."""
    dlls = set()
    for binary in binaries:
        table = subprocess.run([pe_table, binary], check=True, capture_output=True,
                               text=True).stdout
        dlls.update(line.split()[1] for line in table.splitlines() if line.startswith("import "))
    return sorted(d for d in dlls if d.lower() not in ("libmx.dll", "libmex.dll"))


def system_line(args, suffix, binaries):
    """What the plug-ins of this build need besides MATLAB, for README.txt."""
    platform = PLATFORMS[suffix]
    if suffix == ".mexa64":
        return f"Linux x86-64 with glibc {newest_glibc(binaries)} or later (MATLAB's {platform})"
    chip = "Apple silicon (arm64)" if suffix == ".mexmaca64" else "Intel (x86-64)"
    return f"macOS {args.macos_min} or later on {chip} (MATLAB's {platform})"


def package_description(args):
    """The Description field of the build's Octave package: the plug-ins, each with
    its help file's summary."""
    with open(os.path.join(args.build, "package", PACKAGE, "DESCRIPTION")) as f:
        found = re.search(r"^Description: (.*)$", f.read(), re.MULTILINE)
    if not found:
        sys.exit("release: the build's package DESCRIPTION has no Description field")
    return found.group(1)


def plugin_lines(args):
    """The build's Contents.m lines of the plug-ins, "<name> - <summary>" each."""
    with open(os.path.join(args.build, "Contents.m")) as f:
        return re.findall(r"^%\s+(\w+\s+- .*)$", f.read(), re.MULTILINE)


def readme(args, platform, system_line):
    source = (f"Source, and how to build for another system: {args.repository}\n"
              if args.repository else "")
    listing = "".join(f"  {line}\n" for line in plugin_lines(args))
    return f"""{PACKAGE} {args.version} ({args.date}) for MATLAB on {platform}

Compiled MEX plug-ins:
{listing}
Install: unpack this archive, then in MATLAB
    addpath('<where you unpacked it>/{PACKAGE}')
    help {PACKAGE}
lists the plug-ins; `help <plug-in>` shows how to call each.

Built for: {system_line}
The plug-ins use MATLAB's MEX API with 32-bit dimensions (what
`mex -compatibleArrayDims` builds), which MATLAB still loads; they are tested in
GNU Octave and in a stand-in host of the project's own, not in MATLAB itself.
{source}License: BSD-3-Clause (LICENSE).
""".encode()


def matlab_zip(args, platform, suffix, folder, system_line):
    """The plug-ins of one platform with their help files, Contents.m, LICENSE, README.txt."""
    names = sorted(n for n in os.listdir(folder) if n.endswith(suffix))
    if not names:
        sys.exit(f"release: no {suffix} files in {folder}")
    entries = [(f"{PACKAGE}/{n}", read(os.path.join(folder, n))) for n in names]
    entries += [(f"{PACKAGE}/{n[:-len(suffix)]}.m", read(os.path.join(folder, n[:-len(suffix)] + ".m")))
                for n in names]
    for listing in ("Contents.m", f"{PACKAGE}.m"):
        entries.append((f"{PACKAGE}/{listing}", read(os.path.join(args.build, listing))))
    entries.append((f"{PACKAGE}/LICENSE", read(os.path.join(args.source, "LICENSE"))))
    entries.append((f"{PACKAGE}/README.txt", readme(args, platform, system_line)))
    path = os.path.join(args.out, f"{PACKAGE}-{args.version}-matlab-{platform}.zip")
    write_zip(path, entries, args.epoch)
    return path


def missing_index_settings(args):
    """The build's settings that the index entry needs and that are empty."""
    return [option for option, value in (("MEX_REPOSITORY_URL", args.repository),
                                         ("MEX_CONTACT", args.contact)) if not value]


def index_entry(args, tarball):
    """The package index's entry for this release (its file is <name>.md there);
    without a download address it has no url."""
    repo = args.repository.rstrip("/")
    links = [("far fa-copyright", "BSD-3-Clause", f"{repo}/blob/main/LICENSE"),
             ("fas fa-rss", "news", f"{repo}/blob/main/NEWS"),
             ("fas fa-code-branch", "repository", f"{repo}/"),
             ("fas fa-book", "package documentation", f"{repo}/blob/main/README.md"),
             ("fas fa-bug", "report a problem", f"{repo}/issues")]
    lines = ["---", 'layout: "package"', f'permalink: "{PACKAGE}/"', "description: >-"]
    lines += textwrap.wrap(package_description(args), 78, initial_indent="  ",
                           subsequent_indent="  ", break_on_hyphens=False)
    lines += ['icon: ""', "links:"]
    for icon, label, link in links:
        lines += [f'- icon: "{icon}"', f'  label: "{label}"', f'  url: "{link}"']
    lines += ["maintainers:", '- name: "The mexplugins developers"', f'  contact: "{args.contact}"',
              "versions:", f'- id: "{args.version}"', f'  date: "{args.date}"',
              f'  sha256: "{sha256(tarball)}"']
    if args.url_base:
        url = f"{args.url_base.rstrip('/')}/v{args.version}/{os.path.basename(tarball)}"
        lines.append(f'  url: "{url}"')
    lines += ["  depends:",
              f'  - "octave (>= {args.octave_min})"', '  - "pkg"', "---", ""]
    path = os.path.join(args.out, f"{PACKAGE}.yaml")
    with open(path, "w") as f:
        f.write("\n".join(lines))
    return path


def release_epoch(args):
    """SOURCE_DATE_EPOCH when set, else the date of the source's last commit, else
    the release date at midnight UTC."""
    if "SOURCE_DATE_EPOCH" in os.environ:
        return int(os.environ["SOURCE_DATE_EPOCH"])
    commit = subprocess.run(["git", "-C", args.source, "log", "-1", "--format=%ct"],
                            capture_output=True, text=True)
    if commit.returncode == 0 and commit.stdout.strip():
        return int(commit.stdout)
    return int(time.mktime(time.strptime(args.date + " UTC", "%Y-%m-%d %Z")) - time.timezone)


def main():
    parser = argparse.ArgumentParser()
    for option in ("build", "source", "out", "version", "date", "octave-min", "url-base",
                   "repository", "contact", "matlab-suffix", "macos-min", "pe-table"):
        parser.add_argument("--" + option, required=option not in ("macos-min", "pe-table"))
    args = parser.parse_args()
    # A build folder configured before these links were left unset by default may
    # still hold the old placeholder: it must not ship.
    for option, address in (("MEX_REPOSITORY_URL", args.repository),
                            ("MEX_RELEASE_URL_BASE", args.url_base)):
        if (urllib.parse.urlsplit(address).hostname or "").endswith(".invalid"):
            sys.exit(f"release: {option} is a placeholder, {address}: set the real address "
                     f"with -D{option}=..., or an empty one to leave its links out")
    args.epoch = release_epoch(args)
    os.makedirs(args.out, exist_ok=True)
    for old in os.listdir(args.out):
        os.remove(os.path.join(args.out, old))

    made = []
    suffix = args.matlab_suffix
    native = os.path.join(args.build, "matlab")
    binaries = [os.path.join(native, n) for n in os.listdir(native) if n.endswith(suffix)]
    made.append(matlab_zip(args, PLATFORMS[suffix], suffix, native,
                           system_line(args, suffix, binaries)))
    windows = os.path.join(args.build, "windows")
    if os.path.isdir(windows) and args.pe_table:
        pe = [os.path.join(windows, n) for n in os.listdir(windows) if n.endswith(".mexw64")]
        needs = ", ".join(windows_imports(args.pe_table, pe))
        made.append(matlab_zip(args, "win64", ".mexw64", windows,
                               f"Windows x86-64 (MATLAB's win64); besides MATLAB it needs only "
                               f"Windows' own {needs}: no other runtime"))
    tarball = os.path.join(args.out, f"{PACKAGE}-{args.version}.tar.gz")
    shutil.copyfile(os.path.join(args.build, os.path.basename(tarball)), tarball)
    made.append(tarball)
    missing = missing_index_settings(args)
    if missing:
        print("release: no mexplugins.yaml (the entry for Octave's package index), which "
              "needs the repository and a contact: set "
              + " and ".join(f"-D{option}=..." for option in missing))
    else:
        made.append(index_entry(args, tarball))

    sums = "".join(f"{sha256(p)}  {os.path.basename(p)}\n" for p in sorted(made))
    with open(os.path.join(args.out, "SHA256SUMS"), "w") as f:
        f.write(sums)
    print(f"release: {len(made) + 1} files in {args.out}")


if __name__ == "__main__":
    main()
