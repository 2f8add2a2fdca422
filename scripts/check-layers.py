#!/usr/bin/env python3
"""Checks the layer rule of a source tree: python3 check-layers.py <src folder>.

The tree's CMakeLists files define the layers. src/CMakeLists.txt and the
folders it adds (recursively, in the order CMake reads them) define the
targets in layer order; a folder is the home of the targets its own
CMakeLists defines, and of every source file below it that no deeper folder
claims. Each folder that builds something opens with a line

    # Uses: foundation_data, platform_db, Qt6::Widgets.

which may run over several comment lines up to its final full stop. Entries
are separated by commas; text in parentheses is a remark; "nothing" (or
"nothing of ours") names no entry. An entry is one of the tree's own targets
or an imported target (a name with "::").

The rule, each point reported with the file and line it concerns:
- every #include of a file in another folder names a part the including
  folder's Uses: line names, and the line names nothing the folder does not
  include (it is exact);
- the line names no aggregate (an INTERFACE library) and only targets
  defined before the folder's own;
- the folder's targets link none of the tree's targets beyond that line;
- screens (folders whose line names Qt6::Widgets) stand above every core;
- among the cores, each top-level folder's targets stand together, and no
  top-level folder includes from one listed after it.

Exits 0 when the rule holds, 1 with one line per violation when it does not,
2 when the tree cannot be read.
"""

import os
import re
import sys

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c", ".inc")
INCLUDE_LINE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
CALL = re.compile(r"\b(add_subdirectory|ledrix_library|add_library|add_executable|target_link_libraries)\s*\(([^)]*)\)",
                  re.S)
LINK_KEYWORDS = {"PUBLIC", "PRIVATE", "INTERFACE"}
LIBRARY_KINDS = {"STATIC", "SHARED", "MODULE", "OBJECT", "INTERFACE"}
SCREEN_MARK = "Qt6::Widgets"


class TreeError(Exception):
    pass


class Folder:
    def __init__(self, path, cmake_file):
        self.path = path  # relative to the tree, "/" separated; "" for the root
        self.cmake_file = cmake_file
        self.targets = []  # (name, kind) in definition order
        self.links = set()  # what its targets link
        self.uses = None  # None when the folder has no Uses: line
        self.uses_line = 0
        self.position = None  # position of its first target in the layer order

    @property
    def part(self):
        """The target an include of one of the folder's files stands for."""
        for name, kind in self.targets:
            if kind != "executable":
                return name
        return self.targets[0][0] if self.targets else None

    @property
    def is_aggregate(self):
        return bool(self.targets) and all(kind == "INTERFACE" for _, kind in self.targets)

    @property
    def top(self):
        return self.path.split("/")[0]

    @property
    def is_screen(self):
        return bool(self.uses) and SCREEN_MARK in self.uses


def strip_cmake_comments(text):
    return "\n".join(line.split("#", 1)[0] for line in text.splitlines())


def read_uses(cmake_file):
    """The entries of the file's Uses: line, with its line number; (None, 0) without one."""
    with open(cmake_file, encoding="utf-8") as f:
        lines = f.read().splitlines()
    for number, line in enumerate(lines, 1):
        m = re.match(r"\s*#\s*Uses:(.*)", line)
        if not m:
            continue
        text = m.group(1).strip()
        following = number
        while not text.endswith(".") and following < len(lines):
            more = re.match(r"\s*#(.*)", lines[following])
            if not more:
                break
            text += " " + more.group(1).strip()
            following += 1
        text = re.sub(r"\([^)]*\)", "", text).strip().rstrip(".")
        entries = [entry.strip() for entry in text.split(",") if entry.strip()]
        if entries in (["nothing"], ["nothing of ours"]):
            entries = []
        return entries, number
    return None, 0


def read_layers(root):
    """Folders in the order CMake reads them, and every target in definition order."""
    folders = {}
    order = []  # target names in definition order
    owner = {}  # target name -> Folder

    def visit(path):
        directory = os.path.join(root, path) if path else root
        cmake_file = os.path.join(directory, "CMakeLists.txt")
        if not os.path.isfile(cmake_file):
            raise TreeError(f"{cmake_file}: no such file (added by add_subdirectory)")
        if path in folders:
            raise TreeError(f"{cmake_file}: added twice")
        folder = Folder(path, cmake_file)
        folders[path] = folder
        folder.uses, folder.uses_line = read_uses(cmake_file)
        with open(cmake_file, encoding="utf-8") as f:
            text = strip_cmake_comments(f.read())
        for call in CALL.finditer(text):
            command, arguments = call.group(1), call.group(2).split()
            if not arguments:
                continue
            if command == "add_subdirectory":
                visit(os.path.normpath(os.path.join(path, arguments[0])).replace(os.sep, "/"))
                continue
            name = arguments[0]
            if command == "target_link_libraries":
                if name in owner and owner[name] is folder and dict(folder.targets)[name] != "INTERFACE":
                    folder.links.update(a for a in arguments[1:] if a not in LINK_KEYWORDS)
                continue
            if command == "ledrix_library":
                kind = "STATIC"
                if "DEPS" in arguments:
                    folder.links.update(arguments[arguments.index("DEPS") + 1:])
            elif command == "add_library":
                kind = arguments[1] if len(arguments) > 1 and arguments[1] in LIBRARY_KINDS else "STATIC"
            else:
                kind = "executable"
            if name in owner:
                raise TreeError(f"{cmake_file}: target {name} defined twice")
            owner[name] = folder
            folder.targets.append((name, kind))
            if folder.position is None:
                folder.position = len(order)
            order.append(name)

    visit("")
    return folders, order, owner


def source_files(root):
    for directory, subdirectories, files in os.walk(root):
        subdirectories.sort()
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.join(directory, name)


def home_of(relative_path, folders):
    """The folder that builds a file: its nearest enclosing folder with targets."""
    path = os.path.dirname(relative_path)
    while True:
        folder = folders.get(path)
        if folder is not None and folder.targets:
            return folder
        if not path:
            return None
        path = os.path.dirname(path)


def resolve(root, including_file, written, quoted):
    """The tree-relative path of an included file of the tree, or None."""
    candidates = [os.path.join(root, written)]
    if quoted:
        candidates.insert(0, os.path.join(os.path.dirname(including_file), written))
    for candidate in candidates:
        if os.path.isfile(candidate):
            relative = os.path.relpath(os.path.normpath(candidate), root)
            if not relative.startswith(".."):
                return relative.replace(os.sep, "/")
    return None


def check(root):
    """The violations of the layer rule in the tree at root, and a summary line."""
    root = os.path.abspath(root)
    folders, order, owner = read_layers(root)
    position = {name: index for index, name in enumerate(order)}
    problems = []
    included = {path: {} for path in folders}  # folder -> part -> first include

    def place(folder):
        return os.path.relpath(folder.cmake_file, root)

    cross = 0
    for file in source_files(root):
        relative = os.path.relpath(file, root).replace(os.sep, "/")
        home = home_of(relative, folders)
        if home is None:
            problems.append(f"{relative}: no folder's CMakeLists builds this file")
            continue
        with open(file, encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE_LINE.match(line)
                if not m:
                    continue
                target_file = resolve(root, file, m.group(2), m.group(1) == '"')
                if target_file is None:
                    continue
                there = home_of(target_file, folders)
                if there is None or there is home:
                    continue
                cross += 1
                where = f"{relative}:{number}"
                included[home.path].setdefault(there.part, where)
                if home.uses is None:
                    continue
                if there.part not in home.uses:
                    problems.append(f'{where}: includes "{m.group(2)}" of {there.part}, '
                                    f"which the Uses: line of {place(home)} does not name")
                if not home.is_screen and not there.is_screen and home.top != there.top:
                    included[home.path].setdefault(("top", there.top), where)

    for folder in folders.values():
        if not folder.targets or folder.is_aggregate:
            continue
        own = {name for name, _ in folder.targets}
        at = f"{place(folder)}:{folder.uses_line}"
        if folder.uses is None:
            problems.append(f"{place(folder)}: has no Uses: line")
            continue
        for entry in folder.uses:
            if "::" in entry:
                continue
            if entry not in owner:
                problems.append(f"{at}: Uses: names {entry}, which is no target of the tree")
            elif owner[entry].is_aggregate:
                problems.append(f"{at}: Uses: names the aggregate {entry}; name the parts it gathers")
            elif entry in own:
                problems.append(f"{at}: Uses: names the folder's own target {entry}")
            elif position[entry] > folder.position:
                problems.append(f"{at}: Uses: names {entry}, which src/CMakeLists.txt lists after "
                                f"{folder.part}")
            elif entry not in included[folder.path]:
                problems.append(f"{at}: Uses: names {entry}, but no file of {folder.path} includes it")
        for link in sorted(folder.links):
            if link in owner and link not in own and link not in folder.uses:
                problems.append(f"{place(folder)}: links {link}, which its Uses: line does not name")

    # The top-level folders in the order their cores start; screens sit above
    # every core, so they take no part in it.
    built = sorted((f for f in folders.values() if f.targets and not f.is_aggregate), key=lambda f: f.position)
    cores = [f for f in built if not f.is_screen]
    screens = [f for f in built if f.is_screen]
    if cores and screens and screens[0].position < cores[-1].position:
        problems.append(f"{place(screens[0])}: a screen ({screens[0].part}) is listed before the core "
                        f"{cores[-1].part}; screens stand above every core")
    top_rank = {}
    for folder in cores:
        if folder.top in top_rank and top_rank[folder.top] != len(top_rank) - 1:
            problems.append(f"{place(folder)}: the cores of the top-level folder {folder.top}/ do not stand "
                            f"together in src/CMakeLists.txt ({folder.part} comes after another top-level folder)")
        top_rank.setdefault(folder.top, len(top_rank))
    for folder in cores:
        for key, where in included[folder.path].items():
            if isinstance(key, tuple) and top_rank.get(key[1], -1) > top_rank[folder.top]:
                problems.append(f"{where}: the top-level folder {folder.top}/ includes from {key[1]}/, "
                                f"which src/CMakeLists.txt lists after it")

    summary = f"{len(built)} folders, {cross} includes across folders"
    return problems, summary


def main(argv):
    if len(argv) != 2:
        print("usage: check-layers.py <src folder>", file=sys.stderr)
        return 2
    try:
        problems, summary = check(argv[1])
    except (TreeError, OSError) as error:
        print(f"check-layers: {error}", file=sys.stderr)
        return 2
    for problem in problems:
        print(problem)
    if problems:
        print(f"layer rule broken: {len(problems)} violation(s) ({summary})")
        return 1
    print(f"layer rule holds: {summary}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
