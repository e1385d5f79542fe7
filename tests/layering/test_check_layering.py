#!/usr/bin/env python3
"""The layering check on a small tree of its own: every spelling of an
include that the compiler resolves to a header the file may not reach is
caught, and includes the file may use are not."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layering  # noqa: E402

DEPS = {"registration": [], "checkin": ["registration"], "app": ["session"], "session": ["checkin"]}
HEADERS = ("common/db/db.h", "common/db/db_sql_text.h", "common/db/db_internal.h", "common/groups/groups.h",
           "registration/entry.h", "checkin/checkin.h", "session/main_window.h")

# (file that includes, its include line, what the check must say: "" = nothing)
CASES = [
    # The private headers of the database layer, however spelled.
    ("registration/a.cpp", '#include "common/db/db_sql_text.h"', "private"),
    ("registration/a.cpp", "#include <common/db/db_sql_text.h>", "private"),
    ("registration/a.cpp", '#include "../common/db/db_sql_text.h"', "private"),
    ("registration/a.cpp", '#include "./../common/db/db_internal.h"', "private"),
    ("registration/a.cpp", '#include "common//db/db_sql_text.h"', "private"),
    ("registration/a.cpp", '#include "common/./db/db_internal.h"', "private"),
    ("registration/a.cpp", '#include "common/groups/../db/db_sql_text.h"', "private"),
    ("registration/a.cpp", '#include "registration/../common/db/db_sql_text.h"', "private"),
    ("registration/a.cpp", "#  include   <common/db//db_internal.h>", "private"),
    ("registration/a.cpp", '#include/* why */"common/db/db_sql_text.h"', "private"),
    ("common/groups/g.cpp", '#include "../db/db_sql_text.h"', "private"),
    ("common/d.cpp", '#include "db/db_internal.h"', "private"),
    ("registration/a.hpp", '#include "common/db/db_sql_text.h"', "private"),
    ("registration/a.hh", '#include "common/db/db_sql_text.h"', "private"),
    ("registration/a.cc", '#include "common/db/db_sql_text.h"', "private"),
    ("registration/a.cxx", '#include "common/db/db_sql_text.h"', "private"),
    ("registration/a.inl", '#include "common/db/db_sql_text.h"', "private"),
    ("bench/b.cpp", '#include "../common/db/db_sql_text.h"', "private"),
    # A subsystem it does not depend on, however spelled.
    ("registration/a.cpp", '#include "checkin/checkin.h"', "registration does not depend"),
    ("registration/a.cpp", "#include <checkin/checkin.h>", "registration does not depend"),
    ("registration/a.cpp", '#include "../checkin/checkin.h"', "registration does not depend"),
    ("registration/a.cpp", '#include "..//checkin/./checkin.h"', "registration does not depend"),
    ("registration/a.hpp", '#include "../checkin/checkin.h"', "registration does not depend"),
    ("common/groups/g.cpp", '#include "../../registration/entry.h"', "common does not depend"),
    ("checkin/c.cpp", '#include "../session/main_window.h"', "checkin does not depend"),
    # What may be included.
    ("registration/a.cpp", '#include "common/db/db.h"', ""),
    ("registration/a.cpp", "#include <common/db/db.h>", ""),
    ("registration/a.cpp", '#include "../common/groups/groups.h"', ""),
    ("registration/a.cpp", '#include "entry.h"', ""),
    ("checkin/c.cpp", '#include "../registration/entry.h"', ""),
    ("app/main.cpp", '#include "session/main_window.h"', ""),
    ("app/main.cpp", '#include "../checkin/checkin.h"', ""),
    ("common/db/x.cpp", '#include "db_sql_text.h"', ""),
    ("common/db/x.cpp", '#include "common/db/db_internal.h"', ""),
    ("tests/db/t.cpp", '#include "common/db/db_sql_text.h"', ""),
    ("tests/db/t.cpp", '#include "../../common/db/db_internal.h"', ""),
    # Names that are no file of the tree: a system header, a form made in
    # the build folder, a name beside the file that is not there.
    ("registration/a.cpp", "#include <QString>", ""),
    ("registration/a.cpp", '#include "ui_entry_dialog.h"', ""),
    ("registration/a.cpp", '#include "db_sql_text.h"', ""),
    ("registration/a.cpp", '// #include "common/db/db_sql_text.h"', ""),
    # A file that is neither a header nor a source is not read.
    ("registration/notes.txt", '#include "common/db/db_sql_text.h"', ""),
]


class LayeringCheck(unittest.TestCase):
    def test_includes(self):
        for path, line, expected in CASES:
            with self.subTest(path=path, line=line), tempfile.TemporaryDirectory() as top:
                for header in HEADERS:
                    os.makedirs(os.path.join(top, os.path.dirname(header)), exist_ok=True)
                    open(os.path.join(top, header), "w").close()
                os.makedirs(os.path.join(top, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(top, path), "w") as f:
                    f.write("// a file\n" + line + "\n")
                found = check_layering.problems(top, DEPS)
                if expected:
                    self.assertEqual(len(found), 1, found)
                    self.assertTrue(found[0].startswith(path + ":2 "), found)
                    self.assertIn(expected, found[0])
                else:
                    self.assertEqual(found, [])


if __name__ == "__main__":
    unittest.main()
