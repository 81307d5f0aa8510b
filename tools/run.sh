#!/usr/bin/env bash
# Sets up the machine, builds everything and starts the game shell.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
exec build/bin/Tuvilo_2
