#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks that kor comes with
# its manual page and its bash completion, and that both work.
# Usage: check_install.sh BUILD_DIR
set -euo pipefail
build="${1:?build folder}"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" > /dev/null
test -x "$prefix/bin/kor"
"$prefix/bin/kor" --version | grep -q '^kor (KOR System)'
page="$prefix/share/man/man1/kor.1"
test -f "$page"
# The page renders without a warning and names every command.
warnings="$(groff -man -Tutf8 -ww -z "$page" 2>&1)"
if [[ -n "$warnings" ]]; then echo "$warnings"; exit 1; fi
for command in gray compress tmap encode decode compare info rd; do
  grep -q "^\.BI \"$command " "$page" || { echo "kor.1 lacks $command"; exit 1; }
done
completion="$prefix/share/bash-completion/completions/kor"
test -f "$completion"
bash -c "source '$completion'; complete -p kor" | grep -q _kor
# Completing the command word offers rd; an option of encode, --max-planes.
bash -c "source '$completion'; COMP_WORDS=(kor r); COMP_CWORD=1; _kor; echo \"\${COMPREPLY[*]}\"" | grep -qx rd
bash -c "source '$completion'; COMP_WORDS=(kor encode --max); COMP_CWORD=2; _kor; echo \"\${COMPREPLY[*]}\"" | grep -qx -- --max-planes
echo "installed: kor, kor.1, bash completion"
