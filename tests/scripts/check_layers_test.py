"""The layer checker (scripts/check-layers.py) on small planted trees: a tree
that keeps the rule passes, and each way of breaking it fails with a line
that names the place."""

import contextlib
import importlib.util
import io
import os
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-layers.py")
_spec = importlib.util.spec_from_file_location("check_layers", CHECKER)
check_layers = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(check_layers)

# base < core/text < core/data < app, with core/ gathering its folders in the
# aggregate "core", and core/screens (a screen) above them all.
CLEAN_TREE = {
    "CMakeLists.txt": "add_subdirectory(base)\nadd_subdirectory(core)\nadd_subdirectory(app)\n"
                      "add_subdirectory(core/screens)\n",
    "base/CMakeLists.txt": "# Uses: nothing of ours (the standard library).\nledrix_library(base SOURCES Base.cpp)\n",
    "base/Base.h": "#include <string>\nint Base();\n",
    "base/Base.cpp": '#include "base/Base.h"\nint Base() { return 1; }\n',
    "core/CMakeLists.txt": "add_subdirectory(text)\nadd_subdirectory(data)\n"
                           "add_library(core INTERFACE)\ntarget_link_libraries(core INTERFACE core_data)\n",
    "core/text/CMakeLists.txt": "# Uses: base.\nledrix_library(core_text SOURCES Text.cpp DEPS base)\n",
    "core/text/Text.h": '#include "base/Base.h"\nint Text();\n',
    "core/text/Text.cpp": '#include "core/text/Text.h"\nint Text() { return Base(); }\n',
    "core/data/CMakeLists.txt": "# The data,\n# over the text.\n# Uses: core_text,\n# base.\n"
                                "ledrix_library(core_data SOURCES Data.cpp\n  DEPS core_text base)\n",
    "core/data/Data.h": "int Data();\n",
    "core/data/Data.cpp": '#include "Data.h"\n#include "core/text/Text.h"\n#include "base/Base.h"\n'
                          "int Data() { return Text() + Base(); }\n",
    "app/CMakeLists.txt": "# Uses: core_data.\nledrix_library(app SOURCES App.cpp DEPS core_data)\n"
                          "add_executable(app_tool Tool.cpp)\ntarget_link_libraries(app_tool PRIVATE app)\n",
    "app/App.h": "int App();\n",
    "app/App.cpp": '#include "app/App.h"\n#include "core/data/Data.h"\nint App() { return Data(); }\n',
    "app/Tool.cpp": '#include "App.h"\nint main() { return App(); }\n',
    "core/screens/CMakeLists.txt": "# Uses: app, core_data, Qt6::Widgets.\n"
                                   "ledrix_library(core_screens SOURCES Screen.cpp DEPS app core_data Qt6::Widgets)\n",
    "core/screens/Screen.cpp": '#include "app/App.h"\n#include "core/data/Data.h"\n#include <QWidget>\n',
}

# Each case changes or adds files of the clean tree (None removes one) and
# names a piece of the line the checker must print.
BROKEN_TREES = [
    ("include outside the Uses: line",
     {"app/App.cpp": CLEAN_TREE["app/App.cpp"] + '#include "core/text/Text.h"\n'},
     'app/App.cpp:4: includes "core/text/Text.h" of core_text, which the Uses: line of app/CMakeLists.txt '
     "does not name"),
    ("include by a path relative to the file",
     {"core/text/Text.cpp": CLEAN_TREE["core/text/Text.cpp"] + '#include "../data/Data.h"\n'},
     'core/text/Text.cpp:3: includes "../data/Data.h" of core_data'),
    ("include against the order",
     {"core/text/Text.cpp": CLEAN_TREE["core/text/Text.cpp"] + '#include "core/data/Data.h"\n',
      "core/text/CMakeLists.txt": "# Uses: core_data, base.\nledrix_library(core_text SOURCES Text.cpp DEPS base)\n"},
     "core/text/CMakeLists.txt:1: Uses: names core_data, which src/CMakeLists.txt lists after core_text"),
    ("aggregate in the Uses: line",
     {"app/CMakeLists.txt": "# Uses: core.\nledrix_library(app SOURCES App.cpp DEPS core)\n"},
     "app/CMakeLists.txt:1: Uses: names the aggregate core; name the parts it gathers"),
    ("entry that nothing includes",
     {"app/CMakeLists.txt": "# Uses: core_data, base.\nledrix_library(app SOURCES App.cpp DEPS core_data base)\n"},
     "app/CMakeLists.txt:1: Uses: names base, but no file of app includes it"),
    ("entry that is no target",
     {"app/CMakeLists.txt": "# Uses: core_data, core_dta.\nledrix_library(app SOURCES App.cpp DEPS core_data)\n"},
     "app/CMakeLists.txt:1: Uses: names core_dta, which is no target of the tree"),
    ("link beyond the Uses: line",
     {"app/CMakeLists.txt": "# Uses: core_data.\nledrix_library(app SOURCES App.cpp DEPS core_data)\n"
                            "add_executable(app_tool Tool.cpp)\ntarget_link_libraries(app_tool PRIVATE app base)\n"},
     "app/CMakeLists.txt: links base, which its Uses: line does not name"),
    ("folder without a Uses: line",
     {"app/CMakeLists.txt": "ledrix_library(app SOURCES App.cpp DEPS core_data)\n"},
     "app/CMakeLists.txt: has no Uses: line"),
    ("source file no folder builds",
     {"CMakeLists.txt": "add_subdirectory(core)\nadd_subdirectory(app)\nadd_subdirectory(core/screens)\n",
      "core/text/CMakeLists.txt": "# Uses: nothing.\nledrix_library(core_text SOURCES Text.cpp)\n"},
     "base/Base.cpp: no folder's CMakeLists builds this file"),
    # The lower layer of a top-level folder listed below another top-level
    # folder that includes it: the folders alone no longer show the order.
    ("top-level folder split around another",
     {"CMakeLists.txt": "add_subdirectory(base)\nadd_subdirectory(app/rules)\nadd_subdirectory(core)\n"
                        "add_subdirectory(app)\nadd_subdirectory(core/screens)\n",
      "app/rules/CMakeLists.txt": "# Uses: nothing.\nledrix_library(app_rules SOURCES Rules.cpp)\n",
      "app/rules/Rules.cpp": "int Rules() { return 2; }\n",
      "core/data/Data.cpp": CLEAN_TREE["core/data/Data.cpp"] + '#include "app/rules/Rules.cpp"\n',
      "core/data/CMakeLists.txt": "# Uses: core_text, app_rules, base.\n"
                                  "ledrix_library(core_data SOURCES Data.cpp DEPS core_text base)\n"},
     "app/CMakeLists.txt: the cores of the top-level folder app/ do not stand together in src/CMakeLists.txt"),
    ("top-level folder including one listed after it",
     {"CMakeLists.txt": "add_subdirectory(base)\nadd_subdirectory(core)\nadd_subdirectory(base/extra)\n"
                        "add_subdirectory(app)\nadd_subdirectory(core/screens)\n",
      "base/extra/CMakeLists.txt": "# Uses: core_data.\nledrix_library(base_extra SOURCES Extra.cpp DEPS core_data)\n",
      "base/extra/Extra.cpp": '#include "core/data/Data.h"\n'},
     "base/extra/Extra.cpp:1: the top-level folder base/ includes from core/, which src/CMakeLists.txt lists "
     "after it"),
    ("screen below a core",
     {"CMakeLists.txt": "add_subdirectory(base)\nadd_subdirectory(core)\nadd_subdirectory(core/screens)\n"
                        "add_subdirectory(app)\n",
      "core/screens/CMakeLists.txt": "# Uses: core_data, Qt6::Widgets.\n"
                                     "ledrix_library(core_screens SOURCES Screen.cpp DEPS core_data Qt6::Widgets)\n",
      "core/screens/Screen.cpp": '#include "core/data/Data.h"\n'},
     "core/screens/CMakeLists.txt: a screen (core_screens) is listed before the core app"),
]


def plant(root, files):
    for relative, text in files.items():
        path = os.path.join(root, relative)
        if text is None:
            os.remove(path)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)


def run_checker(files):
    with tempfile.TemporaryDirectory() as root:
        plant(root, CLEAN_TREE)
        plant(root, files)
        output = io.StringIO()
        with contextlib.redirect_stdout(output), contextlib.redirect_stderr(output):
            status = check_layers.main(["check-layers.py", root])
        return status, output.getvalue()


class CheckLayersTest(unittest.TestCase):
    def test_a_tree_that_keeps_the_rule_passes(self):
        status, output = run_checker({})
        self.assertEqual(status, 0, output)
        self.assertIn("layer rule holds: 5 folders, 6 includes across folders", output)

    def test_each_broken_tree_fails_and_names_the_place(self):
        for name, files, expected in BROKEN_TREES:
            with self.subTest(name):
                status, output = run_checker(files)
                self.assertEqual(status, 1, output)
                self.assertIn(expected, output)

    def test_a_tree_it_cannot_read_is_no_pass(self):
        status, output = run_checker({"CMakeLists.txt": "add_subdirectory(missing)\n"})
        self.assertEqual(status, 2, output)
        self.assertIn("missing/CMakeLists.txt: no such file", output)


if __name__ == "__main__":
    unittest.main()
