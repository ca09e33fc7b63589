#!/usr/bin/env bash
# check-shell.sh [ROOT]: runs shellcheck over the shell scripts git knows under
# scripts/, tests/, data/ and .ci/ (by their .sh name or a shell #! line) and
# fails on any finding. A missing tool or file list fails too.
set -euo pipefail
ROOT=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
SHELLCHECK=${SHELLCHECK:-shellcheck}
fail() {
    echo "check-shell: $*" >&2
    exit 1
}
command -v "$SHELLCHECK" >/dev/null 2>&1 || fail "$SHELLCHECK not found (Debian package shellcheck)"
command -v git >/dev/null 2>&1 || fail "git not found: the files to check are git's list"
cd "$ROOT"
git rev-parse --is-inside-work-tree >/dev/null 2>&1 || fail "$ROOT is no git checkout: no list of files to check"
files=()
while IFS= read -r -d '' file; do
    case $file in
    *.sh) files+=("$file") ;;
    *) head -n1 -- "$file" | grep -qE '^#!.*\b(sh|bash|dash)\b' && files+=("$file") ;;
    esac
done < <(git ls-files -z -- scripts tests data .ci)
[ ${#files[@]} -gt 0 ] || fail "git lists no shell script under $ROOT"
# -x follows the files a script sources, from the script's own folder.
"$SHELLCHECK" -x --source-path=SCRIPTDIR "${files[@]}"
