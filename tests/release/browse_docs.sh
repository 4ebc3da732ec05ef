#!/usr/bin/env bash
# browse_docs.sh HTML_DIR PAGE TITLE NAME...
# Opens one page of the installed API reference in headless Chromium and
# checks what the browser made of it: the page's title and each NAME (its
# exports) are in the rendered document, and every link and source of the
# rendered page resolves to a file of the reference.
set -euo pipefail
dir=$(cd "$1" && pwd)
page=$2
title=$3
shift 3
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
flags=(--headless --disable-gpu --disable-quic --no-first-run --disable-background-networking
       --disable-component-update --disable-sync "--user-data-dir=$profile")
[ "$(id -u)" -eq 0 ] && flags+=(--no-sandbox)
dom=$(HOME="$profile" timeout 120 chromium "${flags[@]}" --dump-dom "file://$dir/$page" 2>/dev/null)

fail=0
grep -q "<div class=\"title\">$title" <<<"$dom" || { echo "no title \"$title\" in the rendered $page"; fail=1; }
for name in "$@"; do
  grep -q ">$name<" <<<"$dom" || { echo "no $name in the rendered $page"; fail=1; }
done

links=0
while read -r target; do
  target=${target%%#*}
  target=${target%%\?*}
  case "$target" in "" | *:*) continue ;; esac
  links=$((links + 1))
  [ -f "$dir/$target" ] || { echo "$page links to $target, which the reference lacks"; fail=1; }
done < <(grep -o '\(href\|src\)="[^"]*"' <<<"$dom" | sed 's/^[a-z]*="//; s/"$//' | sort -u)
[ "$links" -gt 0 ] || { echo "no links in the rendered $page"; fail=1; }
[ "$fail" = 0 ] && echo "$page renders in Chromium; its $links links resolve"
exit $fail
