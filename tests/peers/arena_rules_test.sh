#!/usr/bin/env bash
# The arena's own tests: its bughouse move generator against Fairy-Stockfish's perft, the
# mate rule, and every way a game ends, played with scripted engines.
# CI installs fairy-stockfish; without it the perft tests fail rather than pass unseen.
set -u
export PYTHONDONTWRITEBYTECODE=1
cd "$(dirname "$0")/../../tools/arena" && exec python3 -m unittest -v test_rules test_arena
