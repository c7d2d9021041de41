#!/usr/bin/env python3
"""Gathers a release from the files that the CI jobs deliver, each job's files in a
folder of their own (as actions/download-artifact lays them out), into one folder
with one SHA256SUMS over everything.

    tools/gather-release.py --source SRC --artifacts DIR --out DIR
                            [--tag vX.Y.Z] [--download-url URL]
                            [--toolbox-folder DIR] [--with-toolbox]

The release of version V (the project's, CMakeLists.txt) is the MATLAB archives
mexplugins-V-matlab-{glnxa64,win64,maci64,maca64}.zip, the Octave package
mexplugins-V.tar.gz and its index entry mexplugins.yaml, and, --with-toolbox, the
MATLAB toolbox mexplugins-V.mltbx. Refuses a file missing, a file beyond these, a
file delivered twice, and a file that its job's SHA256SUMS gives another checksum.
--tag refuses a tag other than v<V>. --download-url refuses an index entry whose
link to the tarball is not URL/mexplugins-V.tar.gz, where the release will hold it
(a GitHub release: <repository>/releases/download/<tag>). --toolbox-folder unpacks the four archives into
DIR/mexplugins, every platform's plug-ins side by side, for the toolbox's packaging
(packaging/matlab/package_toolbox.m); the files that they share (help files,
Contents.m, mexplugins.m, LICENSE) must be the same bytes in each.
"""
import argparse
import hashlib
import os
import re
import shutil
import sys
import zipfile

PACKAGE = "mexplugins"
PLATFORMS = ("glnxa64", "win64", "maci64", "maca64")


def project_version(source):
    with open(os.path.join(source, "CMakeLists.txt")) as f:
        found = re.search(r"project\(\s*mexplugins\s+VERSION\s+([\d.]+)", f.read())
    if not found:
        sys.exit(f"gather-release: no project version in {source}/CMakeLists.txt")
    return found.group(1)


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


# tools/release.py writes the index entry only when both settings are given.
INDEX_HINT = {f"{PACKAGE}.yaml": "; the release job needs -DMEX_REPOSITORY_URL and -DMEX_CONTACT"}


def expected_files(version, with_toolbox):
    names = {f"{PACKAGE}-{version}-matlab-{p}.zip" for p in PLATFORMS}
    names |= {f"{PACKAGE}-{version}.tar.gz", f"{PACKAGE}.yaml"}
    if with_toolbox:
        names.add(f"{PACKAGE}-{version}.mltbx")
    return names


def delivered(artifacts, problems):
    """Every file delivered, by name: its path; each job's SHA256SUMS checked and left out."""
    files = {}
    for root, dirs, names in os.walk(artifacts):
        dirs.sort()
        for name in sorted(names):
            path = os.path.join(root, name)
            if name == "SHA256SUMS":
                check_job_sums(path, problems)
            elif name in files:
                problems.append(f"{name}: delivered twice, {files[name]} and {path}")
            else:
                files[name] = path
    return files


def check_job_sums(path, problems):
    folder = os.path.dirname(path)
    with open(path) as f:
        for line in f:
            digest, name = line.split()
            listed = os.path.join(folder, name)
            if os.path.exists(listed) and sha256(listed) != digest:
                problems.append(f"{listed}: not the checksum that {path} gives it")


def check_index_link(files, version, download_url, problems):
    """The index entry's link to the tarball: where the release will hold it."""
    tarball = f"{PACKAGE}-{version}.tar.gz"
    with open(files[f"{PACKAGE}.yaml"]) as f:
        links = re.findall(r'^\s+url: "([^"]*/' + re.escape(tarball) + r')"$', f.read(), re.M)
    wanted = f"{download_url.rstrip('/')}/{tarball}"
    if links != [wanted]:
        problems.append(f"{PACKAGE}.yaml: its link to the tarball is {links}, not {wanted}")


def unpack_toolbox(files, version, folder, problems):
    """The four archives' mexplugins/ folders in one, README.txt (one a platform) left out."""
    top = os.path.join(folder, PACKAGE)
    if os.path.isdir(top):
        shutil.rmtree(top)
    os.makedirs(top)
    origin = {}
    for platform in PLATFORMS:
        archive = files[f"{PACKAGE}-{version}-matlab-{platform}.zip"]
        with zipfile.ZipFile(archive) as z:
            for entry in sorted(z.namelist()):
                if not entry.startswith(PACKAGE + "/") or entry.endswith("/README.txt"):
                    continue
                data = z.read(entry)
                target = os.path.join(folder, entry)
                if entry in origin:
                    with open(target, "rb") as f:
                        if f.read() != data:
                            problems.append(f"{entry}: differs between the {origin[entry]} "
                                            f"and {platform} archives")
                    continue
                origin[entry] = platform
                with open(target, "wb") as f:
                    f.write(data)
    return len(origin)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    parser.add_argument("--artifacts", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--tag")
    parser.add_argument("--download-url")
    parser.add_argument("--toolbox-folder")
    parser.add_argument("--with-toolbox", action="store_true")
    args = parser.parse_args()
    version = project_version(args.source)
    if args.tag is not None and args.tag != f"v{version}":
        sys.exit(f"gather-release: the tag {args.tag} is not v{version}, the project's version")

    problems = []
    files = delivered(args.artifacts, problems)
    wanted = expected_files(version, args.with_toolbox)
    for name in sorted(wanted - set(files)):
        problems.append(f"{name}: missing (no job delivered it)" + INDEX_HINT.get(name, ""))
    for name in sorted(set(files) - wanted):
        problems.append(f"{name}: not a file of release {version} ({files[name]})")
    if not problems and args.download_url:
        check_index_link(files, version, args.download_url, problems)
    if not problems and args.toolbox_folder:
        unpacked = unpack_toolbox(files, version, args.toolbox_folder, problems)
    if problems:
        print("gather-release: refused:", file=sys.stderr)
        for problem in problems:
            print("  " + problem, file=sys.stderr)
        return 1

    os.makedirs(args.out, exist_ok=True)
    for old in os.listdir(args.out):
        os.remove(os.path.join(args.out, old))
    for name in sorted(wanted):
        shutil.copyfile(files[name], os.path.join(args.out, name))
    sums = "".join(f"{sha256(os.path.join(args.out, n))}  {n}\n" for n in sorted(wanted))
    with open(os.path.join(args.out, "SHA256SUMS"), "w") as f:
        f.write(sums)
    print(f"gather-release: {len(wanted)} files of release {version} and SHA256SUMS in {args.out}")
    if args.toolbox_folder:
        print(f"gather-release: {unpacked} files of the toolbox in "
              f"{os.path.join(args.toolbox_folder, PACKAGE)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
