#!/usr/bin/env bash
# style.sh: the repository's C and C++ sources keep its .clang-format, and its
# shell scripts pass shellcheck. Names what deviates and fails then; to mend
# the format: git ls-files -z '*.c' '*.cpp' '*.h' | xargs -0 clang-format -i
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
mapfile -t sources < <(git ls-files '*.c' '*.cpp' '*.h')
for f in "${sources[@]}"; do
  if ! clang-format --style=file "$f" | cmp -s - "$f"; then
    echo "style: $f does not keep .clang-format"
    status=1
  fi
done
mapfile -t scripts < <(git ls-files '*.sh')
shellcheck -x "${scripts[@]}" || status=1
exit $status
