#!/usr/bin/env bash
# The editor-debugging scenarios: node with the protocol's test client, which .ci/run installs
# into BUILD/dap-node from tests/dap/package.json. Without node or that client the scenarios are
# skipped (status 77), so a plain build's ctest stays green.
#   run.sh ZUVU_DAP BUILD_DIR
set -u
adapter=$1
build=$2
here=$(cd "$(dirname "$0")" && pwd)
modules=$build/dap-node/node_modules
if ! command -v node >/dev/null || [ ! -d "$modules/@vscode/debugadapter-testsupport" ]; then
  echo "skipped: needs node and $modules (bash .ci/run installs them)"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
NODE_PATH=$modules node "$here/scenarios.js" "$adapter" "$here/programs" "$work"
