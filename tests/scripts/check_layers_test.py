#!/usr/bin/env python3
"""scripts/check-layers on small fixture trees: a tree whose includes all point down passes;
each deliberate crossing fails with its file and line named."""
import os
import subprocess
import sys
import tempfile

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-layers")

# A tree where every include points down (or stays inside its module).
GOOD = {
    "src/engine/core/object.h": "#pragma once\n#include <vector>\n",
    "src/framework/event/bus.h": '#pragma once\n#include "engine/core/object.h"\n',
    "src/protocol/byte_maps.h": '#pragma once\n#include "framework/event/bus.h"\n',
    "src/services/net/net.h": '#pragma once\n#include "protocol/byte_maps.h"\n',
    "src/analytics/tool.h": '#pragma once\n#include "protocol/byte_maps.h"\n',
    "src/game/data/table.h": '#pragma once\n#include "engine/core/object.h"\n#include "not/a/file/here.h"\n',
    "src/game/ships/ship.h": '#pragma once\n#include "game/data/table.h"\n#include "ship_parts.h"\n',
    "src/game/ships/ship_parts.h": "#pragma once\n",
    "src/game/ai/bot.cpp": '#include "game/ships/ship.h"\n#include "game/data/table.h"\n',
    "src/progression/profile.cpp": '#include "game/ai/bot.cpp"\n',
    "src/game/flow/main.cpp": '#include "progression/profile.cpp"\n#include "services/net/net.h"\n'
                              'GameMain* Ins() { return GameMain::Ins(); }\n',
    "src/ui/screens/hall.cpp": '#include "game/flow/main.cpp"\n// not GameMain::Ins(): the manager hands it\n',
    "src/app/main.cpp": '#include "ui/screens/hall.cpp"\nint main() { GameMain::Ins()->Run(); }\n',
    "server/main.cpp": '#include "protocol/byte_maps.h"\n#include "framework/event/bus.h"\n',
}

# (what is added to GOOD, the line the checker must print)
CROSSINGS = [
    ({"src/game/ships/bad.cpp": '// a ship reaching up\n#include <cmath>\n#include "game/flow/main.cpp"\n'},
     "src/game/ships/bad.cpp:3: game/ships may not include game/flow/main.cpp (game/flow)"),
    ({"src/game/data/bad.h": '#pragma once\n#include "game/ships/ship.h"\n'},
     "src/game/data/bad.h:2: game/data may not include game/ships/ship.h (game/ships)"),
    ({"src/game/ai/bad.h": '#  include "../../progression/profile.cpp"\n'},
     "src/game/ai/bad.h:1: game/ai may not include progression/profile.cpp (progression)"),
    ({"src/analytics/bad.h": '#include "services/net/net.h"\n'},
     "src/analytics/bad.h:1: analytics may not include services/net/net.h (services)"),
    ({"src/engine/core/bad.h": '#include "framework/event/bus.h"\n'},
     "src/engine/core/bad.h:1: engine may not include framework/event/bus.h (framework)"),
    ({"server/bad.cpp": '#include "game/data/table.h"\n'},
     "server/bad.cpp:1: server may not include game/data/table.h (game/data)"),
    ({"src/ui/screens/bad.cpp": '#include "game/flow/main.cpp"\nvoid F() { GameMain::Ins ()->Go(); }\n'},
     "src/ui/screens/bad.cpp:2: ui/screens may not reach the game through GameMain::Ins()"),
    ({"src/game/ships/bad.cpp": 'auto* g = GameMain::Ins(); // the old way\n'},
     "src/game/ships/bad.cpp:1: game/ships may not reach the game through GameMain::Ins()"),
]


def make_tree(root, files):
    for rel, text in files.items():
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as out:
            out.write(text)


def run(root):
    done = subprocess.run([sys.executable, CHECKER, os.path.join(root, "src")], capture_output=True, text=True)
    return done.returncode, done.stdout.splitlines()


def main():
    failures = []
    with tempfile.TemporaryDirectory() as root:
        make_tree(root, GOOD)
        code, lines = run(root)
        if code != 0:
            failures.append(f"good tree: exit {code}, output {lines}")
    for extra, expected in CROSSINGS:
        with tempfile.TemporaryDirectory() as root:
            make_tree(root, {**GOOD, **extra})
            code, lines = run(root)
            if code != 1 or lines != [expected]:
                failures.append(f"{list(extra)[0]}: exit {code}, output {lines}, expected [{expected!r}]")
    for failure in failures:
        print("FAIL", failure)
    print(f"{len(CROSSINGS) + 1 - len(failures)} of {len(CROSSINGS) + 1} fixture trees as expected")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
