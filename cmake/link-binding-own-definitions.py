#!/usr/bin/env python3
"""Links a shared library or plug-in so it binds its own non-weak definitions.

    link-binding-own-definitions.py NM COMMAND...

Runs the link COMMAND. When it makes a shared object (-shared), it reads the
weak data objects the object defines (templates' static members, inline
functions' static variables, type descriptions of classes without a key
function: nm's V and u), writes them to a dynamic list under the build
folder's CMakeFiles (never beside the output: the plug-in folder holds only
plug-ins, and the program tries every file it finds there) and links again
with it. The linker then binds the library's references to all
its other definitions (its virtual tables, type descriptions, meta-objects,
constants) when it links, instead of leaving them for the runtime linker to
look up by name through every loaded library at start, while the listed
objects stay one copy for the whole program. Any other link is run as it is.
"""

import os
import subprocess
import sys


def main():
    nm, command = sys.argv[1], sys.argv[2:]
    status = subprocess.call(command)
    if status != 0 or "-shared" not in command or "-o" not in command:
        return status
    output = command[command.index("-o") + 1]
    listed = subprocess.run([nm, "-D", "--defined-only", "-P", output], check=True, capture_output=True,
                            text=True).stdout
    weak_objects = sorted({fields[0] for fields in (line.split() for line in listed.splitlines())
                           if len(fields) >= 2 and fields[1] in ("V", "u")})
    lists = os.path.join("CMakeFiles", "dynamic-lists")
    os.makedirs(lists, exist_ok=True)
    dynamic_list = os.path.join(lists, output.replace(os.sep, "_") + ".dynamic-list")
    with open(dynamic_list, "w", encoding="utf-8") as out:
        out.write("{\n" + "".join(f"  {name};\n" for name in weak_objects) + "};\n")
    return subprocess.call(command + [f"-Wl,--dynamic-list={os.path.abspath(dynamic_list)}"])


if __name__ == "__main__":
    sys.exit(main())
