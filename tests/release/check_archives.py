#!/usr/bin/env python3
"""check_archives.py RELEASE PLUGINS NM READELF PE_TABLE SOURCE REPOSITORY URL_BASE CONTACT
Fails unless the release folder holds exactly the expected files, SHA256SUMS lists
each with its checksum, the Octave package is the build's own tarball (target
octave_package, in the folder above RELEASE), each MATLAB archive holds exactly its
plug-ins, their help files, Contents.m, mexplugins.m, LICENSE and README.txt, and
each binary, unpacked, passes the export check of its platform
(tests/linux/check_elf.sh, tests/windows/check_pe.sh); and the package index entry
parses as YAML with every field it needs, its sha256 that of the tarball and its id
the version, its links in REPOSITORY and its contact CONTACT. The links
(README.txt's, the entry's) are the build's settings REPOSITORY and URL_BASE (empty:
none), never a placeholder; without REPOSITORY or CONTACT the release has no entry.
"""
import hashlib
import os
import re
import subprocess
import sys
import tempfile
import zipfile

import yaml

release, plugins, nm, readelf, pe_table, source, repository, url_base, contact = sys.argv[1:10]
plugins = plugins.split(",")
failures = []


def fail(text):
    failures.append(text)
    print("FAIL " + text)


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


sums = {}
with open(os.path.join(release, "SHA256SUMS")) as f:
    for line in f:
        digest, name = line.split()
        sums[name] = digest
tarballs = [n for n in sums if re.fullmatch(r"mexplugins-[\d.]+\.tar\.gz", n)]
version = tarballs[0][len("mexplugins-"):-len(".tar.gz")] if len(tarballs) == 1 else None
if version is None:
    fail(f"not one Octave package in SHA256SUMS: {sorted(sums)}")
    sys.exit(1)
expected = {f"mexplugins-{version}-matlab-{p}.zip" for p in ("glnxa64", "win64")}
expected |= {f"mexplugins-{version}.tar.gz"} | ({"mexplugins.yaml"} if repository and contact else set())
if set(sums) != expected:
    fail(f"SHA256SUMS lists {sorted(sums)}, expected {sorted(expected)}")
present = set(os.listdir(release)) - {"SHA256SUMS"}
if present != expected:
    fail(f"the release holds {sorted(present)}, expected {sorted(expected)}")
for name, digest in sums.items():
    if os.path.exists(os.path.join(release, name)) and sha256(os.path.join(release, name)) != digest:
        fail(f"{name}: its sha256 is not the one in SHA256SUMS")
built = os.path.join(os.path.dirname(os.path.abspath(release)), f"mexplugins-{version}.tar.gz")
if not os.path.exists(built) or sha256(built) != sums.get(f"mexplugins-{version}.tar.gz"):
    fail(f"the release's Octave package is not the build's {built}")

checks = {".mexa64": ["sh", os.path.join(source, "tests/linux/check_elf.sh"), nm, readelf],
          ".mexw64": ["sh", os.path.join(source, "tests/windows/check_pe.sh"), pe_table]}
for platform, suffix in (("glnxa64", ".mexa64"), ("win64", ".mexw64")):
    archive = os.path.join(release, f"mexplugins-{version}-matlab-{platform}.zip")
    want = {f"mexplugins/{p}{e}" for p in plugins for e in (suffix, ".m")}
    want |= {f"mexplugins/{n}" for n in ("Contents.m", "mexplugins.m", "LICENSE", "README.txt")}
    with zipfile.ZipFile(archive) as z, tempfile.TemporaryDirectory() as unpacked:
        names = set(z.namelist())
        if names != want:
            fail(f"{platform}: holds {sorted(names ^ want)} beyond or short of what it should")
        z.extractall(unpacked)
        for binary in sorted(n for n in names if n.endswith(suffix)):
            check = subprocess.run(checks[suffix] + [os.path.join(unpacked, binary)],
                                   capture_output=True, text=True)
            if check.returncode != 0:
                fail(f"{platform}: {binary}\n{check.stdout}{check.stderr}")
        text = open(os.path.join(unpacked, "mexplugins/README.txt")).read()
        if f"mexplugins {version}" not in text or "addpath" not in text:
            fail(f"{platform}: README.txt names no version or no addpath")
        links = re.findall(r"https?://\S+", text)
        if links != ([repository] if repository else []):
            fail(f"{platform}: README.txt links {links}, the build's repository is '{repository}'")


def check_index_entry(path):
    """The entry's fields, links, contact and link to the tarball."""
    with open(path) as f:
        documents = [d for d in yaml.safe_load_all(f) if d is not None]
    entry = documents[0] if len(documents) == 1 else {}
    for field in ("layout", "permalink", "description", "icon", "links", "maintainers", "versions"):
        if field not in entry:
            fail(f"mexplugins.yaml has no '{field}'")
    if entry.get("layout") != "package" or entry.get("permalink") != "mexplugins/":
        fail("mexplugins.yaml: layout or permalink")
    links = entry.get("links") or []
    labels = {link.get("label") for link in links}
    for label in ("BSD-3-Clause", "repository", "report a problem"):
        if label not in labels:
            fail(f"mexplugins.yaml has no link '{label}'")
    if any(not str(link.get("url")).startswith(repository.rstrip("/") + "/") for link in links):
        fail(f"mexplugins.yaml links {[link.get('url') for link in links]}, the build's "
             f"repository is '{repository}'")
    release_entry = (entry.get("versions") or [{}])[0]
    for field in ("id", "date", "sha256", "depends") + (("url",) if url_base else ()):
        if not release_entry.get(field):
            fail(f"mexplugins.yaml's version has no '{field}'")
    if release_entry.get("id") != version:
        fail(f"mexplugins.yaml's id {release_entry.get('id')} is not {version}")
    if release_entry.get("sha256") != sums.get(f"mexplugins-{version}.tar.gz"):
        fail("mexplugins.yaml's sha256 is not the tarball's")
    depends = release_entry.get("depends") or []
    if "pkg" not in depends or not any(re.fullmatch(r"octave \(>= [\d.]+\)", d) for d in depends):
        fail(f"mexplugins.yaml's depends: {depends}")
    download = f"{url_base.rstrip('/')}/v{version}/mexplugins-{version}.tar.gz" if url_base else None
    if release_entry.get("url") != download:
        fail(f"mexplugins.yaml's url is {release_entry.get('url')}, expected {download}")
    if (entry.get("maintainers") or [{}])[0].get("contact") != contact:
        fail(f"mexplugins.yaml's contact is not the build's '{contact}'")


if repository and contact:
    check_index_entry(os.path.join(release, "mexplugins.yaml"))

print(f"{len(failures)} failures" if failures else "ok: the release's files, archives and index entry")
sys.exit(1 if failures else 0)
