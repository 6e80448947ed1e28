#!/usr/bin/env python3
"""Runs Qt's moc through a cache shared by every clone on the machine.

moc reads every header the file includes, Qt's and the standard library's
among them, so one run costs seconds, and a fresh build folder runs it for
every header with a Q_OBJECT again. The compiler cache does not cover it.

Usage (written by CMake into the build folder):
    moc-cache.py <real moc> <source root> <build root> <moc arguments...>

An entry is found by the moc release, the arguments (with the source and
build roots replaced by place-holders, so a clone in another folder finds the
same entries), the path from the output to the input and the input's text.
It then holds the files moc read: the project's own ones (below either root)
are compared by content before the entry is used, as the compiler cache does
in its direct mode; system headers are trusted, as the compiler cache's
"system_headers" sloppiness already does for compiles. The output, the
dependency file moc writes beside it and what moc printed are kept.

PELMORA_MOC_CACHE=0 runs moc directly. The cache lives in
$PELMORA_MOC_CACHE_DIR, or pelmora-moc in $XDG_CACHE_HOME (~/.cache);
deleting that folder clears it.
"""

import hashlib
import json
import os
import random
import subprocess
import sys
import tempfile
import time

SRC_MARK = "@PELMORA_SOURCE@"
BLD_MARK = "@PELMORA_BUILD@"
# Entries unused for this long go when the cache tidies itself.
MAX_AGE_DAYS = 30


def cache_dir():
    explicit = os.environ.get("PELMORA_MOC_CACHE_DIR")
    if explicit:
        return explicit
    base = os.environ.get("XDG_CACHE_HOME") or os.path.join(os.path.expanduser("~"), ".cache")
    return os.path.join(base, "pelmora-moc")


class Roots:
    def __init__(self, src, bld):
        self.src = os.path.realpath(src)
        self.bld = os.path.realpath(bld)

    def hide(self, text):
        # The build root may lie inside the source root: replace it first.
        return text.replace(self.bld, BLD_MARK).replace(self.src, SRC_MARK)

    def show(self, text):
        return text.replace(BLD_MARK, self.bld).replace(SRC_MARK, self.src)

    def is_own(self, path):
        return path.startswith(self.src + os.sep) or path.startswith(self.bld + os.sep)


def file_digest(path):
    h = hashlib.sha256()
    try:
        with open(path, "rb") as f:
            h.update(f.read())
    except OSError:
        return None
    return h.hexdigest()


def parse_arguments(args):
    """Returns (output, input, depfile) or None when the call is not one we cache."""
    output = None
    inputs = []
    depfile = False
    i = 0
    while i < len(args):
        a = args[i]
        if a == "-o" and i + 1 < len(args):
            output = args[i + 1]
            i += 2
            continue
        if a == "--output-dep-file":
            depfile = True
        elif a.startswith("--dep-file-path") or a.startswith("--dep-file-rule-name") or a.startswith("@"):
            return None  # forms CMake does not use here; run moc as it is
        elif a in ("--include", "-I", "-D", "-U", "-f", "-b", "-M"):
            i += 2
            continue
        elif not a.startswith("-"):
            inputs.append(a)
        i += 1
    if output is None or len(inputs) != 1:
        return None
    return output, inputs[0], depfile


def dependencies(depfile_text):
    """The files named in a make-style dependency file, the target left out."""
    body = depfile_text.replace("\\\n", " ")
    _, _, deps = body.partition(": ")
    return [d for d in deps.split() if d]


def write_atomically(path, data):
    folder = os.path.dirname(path) or "."
    os.makedirs(folder, exist_ok=True)
    fd, tmp = tempfile.mkstemp(dir=folder, prefix=".moc-cache-")
    try:
        with os.fdopen(fd, "wb") as f:
            f.write(data)
        os.replace(tmp, path)
    except BaseException:
        try:
            os.unlink(tmp)
        except OSError:
            pass
        raise


def entry_key(moc, roots, args, output, source):
    h = hashlib.sha256()
    st = os.stat(moc)
    h.update(f"moc-cache 1\0{moc}\0{st.st_size}\0{int(st.st_mtime)}\0".encode())
    for a in args:
        h.update(roots.hide(a).encode() + b"\0")
    h.update(os.path.relpath(os.path.realpath(source), os.path.dirname(os.path.realpath(output))).encode() + b"\0")
    with open(source, "rb") as f:
        h.update(f.read())
    return h.hexdigest()


def try_hit(entry_path, roots, output, depfile):
    try:
        with open(entry_path, "r", encoding="utf-8") as f:
            entry = json.load(f)
    except (OSError, ValueError):
        return False
    for path, digest in entry["own"]:
        if file_digest(roots.show(path)) != digest:
            return False
    if depfile != (entry.get("depfile") is not None):
        return False
    write_atomically(output, roots.show(entry["output"]).encode("utf-8"))
    if depfile:
        write_atomically(output + ".d", roots.show(entry["depfile"]).encode("utf-8"))
    if entry.get("stderr"):
        sys.stderr.write(roots.show(entry["stderr"]))
    try:
        os.utime(entry_path)  # keeps a used entry from being tidied away
    except OSError:
        pass
    return True


def store(entry_path, roots, output, depfile, stderr_text):
    try:
        with open(output, "r", encoding="utf-8") as f:
            out_text = f.read()
        dep_text = None
        own = []
        if depfile:
            with open(output + ".d", "r", encoding="utf-8") as f:
                dep_text = f.read()
            for dep in dependencies(dep_text):
                real = os.path.realpath(dep)
                if roots.is_own(real):
                    digest = file_digest(dep)
                    if digest is None:
                        return
                    own.append([roots.hide(real), digest])
        entry = {"output": roots.hide(out_text), "depfile": roots.hide(dep_text) if dep_text is not None else None,
                 "own": own, "stderr": roots.hide(stderr_text)}
        write_atomically(entry_path, json.dumps(entry).encode("utf-8"))
    except (OSError, UnicodeDecodeError):
        return  # nothing kept; the build itself is unaffected


def tidy(root):
    limit = time.time() - MAX_AGE_DAYS * 86400
    for folder, _, files in os.walk(root):
        for name in files:
            path = os.path.join(folder, name)
            try:
                if os.stat(path).st_mtime < limit:
                    os.unlink(path)
            except OSError:
                pass


def main(argv):
    if len(argv) < 4:
        sys.stderr.write("usage: moc-cache.py <moc> <source root> <build root> <arguments...>\n")
        return 2
    moc, src, bld, args = argv[0], argv[1], argv[2], argv[3:]
    parsed = parse_arguments(args)
    if os.environ.get("PELMORA_MOC_CACHE") == "0" or parsed is None:
        return subprocess.call([moc] + args)
    output, source, depfile = parsed
    roots = Roots(src, bld)
    root = cache_dir()
    try:
        key = entry_key(moc, roots, args, output, source)
    except OSError:
        return subprocess.call([moc] + args)
    entry_path = os.path.join(root, key[:2], key + ".json")
    if try_hit(entry_path, roots, output, depfile):
        return 0
    run = subprocess.run([moc] + args, stderr=subprocess.PIPE, text=True)
    sys.stderr.write(run.stderr)
    if run.returncode == 0:
        store(entry_path, roots, output, depfile, run.stderr)
        if random.random() < 0.002:
            tidy(root)
    return run.returncode


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
