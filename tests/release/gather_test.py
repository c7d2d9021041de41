#!/usr/bin/env python3
"""gather_test.py GATHER SOURCE RELEASE MACOS PLUGINS
tools/gather-release.py on the files laid out as the CI's jobs deliver them:
the release of this build (RELEASE, as the Linux release job uploads it, its
SHA256SUMS with it) and the maca64 and maci64 archives that release_macos_archives
keeps in MACOS/release-<platform>/. It must write every file and a SHA256SUMS over
all of them, unpack the toolbox's folder with each plug-in for the four platforms,
and refuse a missing archive, an extra file, a file delivered twice, a file that its
job's SHA256SUMS contradicts, a missing index entry (saying which settings give
it), a missing toolbox, a tag of another version and an
index entry that links the tarball elsewhere.
"""
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile

gather, source, release, macos, plugins = sys.argv[1:6]
plugins = plugins.split(",")
failures = 0


def fail(text):
    global failures
    failures += 1
    print("FAIL " + text)


def lay_out(artifacts):
    """The artifacts as download-artifact writes them, one folder a job."""
    shutil.copytree(release, os.path.join(artifacts, "release"))
    for platform in ("maca64", "maci64"):
        shutil.copytree(os.path.join(macos, f"release-{platform}"),
                        os.path.join(artifacts, f"release-{platform}"))


def run(artifacts, out, *extra):
    done = subprocess.run([sys.executable, gather, "--source", source, "--artifacts", artifacts,
                           "--out", out, *extra], capture_output=True, text=True)
    return done.returncode, done.stdout + done.stderr


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def only(name):
    """The one file of the release folder whose name ends so."""
    found = [n for n in os.listdir(release) if n.endswith(name)]
    assert len(found) == 1, f"{release} holds {found} for {name}"
    return found[0]


with tempfile.TemporaryDirectory() as work:
    artifacts, out, toolbox = (os.path.join(work, d) for d in ("artifacts", "out", "toolbox"))
    lay_out(artifacts)
    status, text = run(artifacts, out, "--toolbox-folder", toolbox)
    print(text, end="")
    version = only(".tar.gz")[len("mexplugins-"):-len(".tar.gz")]
    wanted = {f"mexplugins-{version}-matlab-{p}.zip" for p in ("glnxa64", "win64", "maci64", "maca64")}
    wanted |= {f"mexplugins-{version}.tar.gz", "mexplugins.yaml"}
    if status != 0:
        fail(f"refused a complete release ({status})")
    else:
        with open(os.path.join(out, "SHA256SUMS")) as f:
            sums = dict(reversed(line.split()) for line in f)
        if set(sums) != wanted or set(os.listdir(out)) != wanted | {"SHA256SUMS"}:
            fail(f"SHA256SUMS lists {sorted(sums)}, the folder holds {sorted(os.listdir(out))}")
        for name, digest in sums.items():
            if name in os.listdir(out) and sha256(os.path.join(out, name)) != digest:
                fail(f"{name}: not the checksum of SHA256SUMS")
        unpacked = set(os.listdir(os.path.join(toolbox, "mexplugins")))
        want = {p + e for p in plugins for e in (".m", ".mexa64", ".mexw64", ".mexmaci64", ".mexmaca64")}
        want |= {"Contents.m", "mexplugins.m", "LICENSE"}
        if unpacked != want:
            fail(f"the toolbox folder holds {sorted(unpacked ^ want)} beyond or short of what it should")
        print(open(os.path.join(out, "SHA256SUMS")).read(), end="")

    maci64 = f"mexplugins-{version}-matlab-maci64.zip"
    tarball = only(".tar.gz")
    # Each: what is done to the complete layout, what the refusal must say, extra options.
    cases = [
        ("the maci64 archive missing", lambda a: os.remove(os.path.join(a, "release-maci64", maci64)),
         f"{maci64}: missing", []),
        ("an extra file", lambda a: open(os.path.join(a, "release-maca64", "notes.txt"), "w").close(),
         "notes.txt: not a file of release", []),
        ("the tarball delivered twice",
         lambda a: shutil.copy(os.path.join(a, "release", tarball), os.path.join(a, "release-maca64")),
         f"{tarball}: delivered twice", []),
        ("a file changed after its job's SHA256SUMS",
         lambda a: open(os.path.join(a, "release", "mexplugins.yaml"), "a").write("\n"),
         "mexplugins.yaml: not the checksum", []),
        ("the index entry missing", lambda a: os.remove(os.path.join(a, "release", "mexplugins.yaml")),
         "mexplugins.yaml: missing (no job delivered it); the release job needs -DMEX_REPOSITORY_URL", []),
        ("the toolbox missing", lambda a: None, f"mexplugins-{version}.mltbx: missing", ["--with-toolbox"]),
        ("a tag of another version", lambda a: None, "is not v" + version, ["--tag", "v0.0.0-other"]),
        ("an index entry that links elsewhere", lambda a: None, "mexplugins.yaml: its link",
         ["--download-url", "https://example.invalid/elsewhere"]),
    ]
    for what, change, message, extra in cases:
        shutil.rmtree(artifacts)
        lay_out(artifacts)
        change(artifacts)
        status, text = run(artifacts, os.path.join(work, "refused"), *extra)
        print(f"-- {what}:\n{text}", end="")
        if status == 0 or message not in text:
            fail(f"{what}: exit {status}, expected a refusal saying '{message}'")
        if os.path.exists(os.path.join(work, "refused")):
            fail(f"{what}: wrote its output folder though it refused")

    # With the toolbox delivered by its job, the sums cover it too.
    shutil.rmtree(artifacts)
    lay_out(artifacts)
    os.makedirs(os.path.join(artifacts, "toolbox"))
    with open(os.path.join(artifacts, "toolbox", f"mexplugins-{version}.mltbx"), "wb") as f:
        f.write(b"PK stand-in")
    # A build configured without the repository's address has no link to check.
    with open(os.path.join(release, "mexplugins.yaml")) as f:
        link = next((line for line in f if line.strip().startswith("url:") and tarball in line), None)
    checked = ["--download-url", link.split('"')[1].rsplit("/", 1)[0]] if link else []
    status, text = run(artifacts, out, "--with-toolbox", "--tag", "v" + version, *checked)
    listed = open(os.path.join(out, "SHA256SUMS")).read() if status == 0 else ""
    if status != 0 or f"mexplugins-{version}.mltbx" not in listed or len(listed.splitlines()) != 7:
        fail(f"with the toolbox: exit {status}\n{text}{listed}")

print(f"{failures} failures" if failures else "ok: the release gathered, and each fault refused")
sys.exit(1 if failures else 0)
