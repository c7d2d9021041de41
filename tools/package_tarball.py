#!/usr/bin/env python3
"""Packs the staged Octave package into its tarball, the same bytes wherever it is
built: the target octave_package writes it, and the release ships that file.

    tools/package_tarball.py FOLDER TARBALL YYYY-MM-DD

The tree of FOLDER goes in as mexplugins/..., folders before their files, in name
order, owner 0, modes 0644 and 0755 (folders), gzip without a name or time. Every
entry is stamped with the release date (midnight UTC), which comes with the
version, not with the last commit: the tarball is remade only when what it holds
changes, so a commit's time could be stale in it.
"""
import calendar
import gzip
import io
import os
import sys
import tarfile
import time


def write_tar_gz(path, folder, top, epoch):
    """The tree of folder as top/..., folders before their files, in name order."""
    buffer = io.BytesIO()
    with tarfile.open(fileobj=buffer, mode="w", format=tarfile.USTAR_FORMAT) as archive:
        def add(name, full):
            info = archive.gettarinfo(full, name)
            info.uid = info.gid = 0
            info.uname = info.gname = ""
            info.mtime = epoch
            info.mode = 0o755 if info.isdir() else 0o644
            if info.isdir():
                archive.addfile(info)
            else:
                with open(full, "rb") as data:
                    archive.addfile(info, data)

        add(top, folder)
        for root, dirs, names in os.walk(folder):
            dirs.sort()
            rel = os.path.relpath(root, folder)
            for name in sorted(dirs) + sorted(names):
                inner = name if rel == "." else os.path.join(rel, name)
                add(os.path.join(top, inner), os.path.join(root, name))
    with open(path, "wb") as out:
        with gzip.GzipFile(filename="", mode="wb", fileobj=out, mtime=0) as packed:
            packed.write(buffer.getvalue())



def main():
    folder, tarball, date = sys.argv[1:4]
    write_tar_gz(tarball, folder, "mexplugins", calendar.timegm(time.strptime(date, "%Y-%m-%d")))


if __name__ == "__main__":
    main()
