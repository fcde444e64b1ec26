#!/usr/bin/env bash
# Builds the kit into build/kit/ and shows it at work in a scratch directory:
# the command processor COMMAND and the argument expansion every program runs.
set -eu
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build >/dev/null
cmake --build build -j "$jobs" >/dev/null
kit="$PWD/build/kit"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# Shows one COMMAND line, then runs it as the kit's programs do.
run() {
  printf '\n$ COMMAND /C %s\n' "'$1'"
  "$kit/COMMAND" /C "$1" 2>&1 || echo "(status $?)"
}
show() {
  printf '\n$ ls %s\n' "$1"
  ls -1 "$1" | sed 's/^/    /'
}

mkdir "my docs"
printf 'Dear Hanako,\r\nsee you at the station.\r\n' > "my docs/memo.txt"
for name in A.ADI b.adi "c[1].adi" c1.adi; do : > "my docs/$name"; done
echo "A scratch folder with a blank in its name, and a file whose name holds [ ]:"
show "my docs"

echo
echo "== COPY finds its source case-blind; quotes keep a blank inside one name"
run 'COPY "MY DOCS\MEMO.TXT" "my docs\memo copy.txt"'
show "my docs"

echo
echo "== Argument expansion: FOLMA expands the pattern itself, in byte order"
run 'FOLMA "my docs"\*.ADI'

echo
echo "== A quoted [ is a plain character: exactly that one file"
run 'FOLMA "my docs\c[1].adi"'

echo
echo "== Unquoted, [1] is a set of one character"
run 'FOLMA "my docs"\c[1].adi'

echo
echo "== DEL takes wildcards, case-blind"
run 'DEL "my docs"\*.adi'
show "my docs"

echo
echo "== Bad input gets one line and a non-zero status"
run 'NOSUCH "my docs"'
run 'COPY "my docs\none.txt" x.txt'
run 'REN "my docs\memo.txt" "memo copy.txt"'
run 'COPY "unterminated'

echo
echo "== FOLMA turns the sample documents (a copy of samples/) into add-ins beside them"
cp -R "${kit%/build/kit}/samples" samples
"$kit/FOLMA" samples 2>&1 | grep '^read ' | sed 's/^/    /'
echo
echo "The add-ins it made:"
(cd samples && find . -name '*.adi' | LC_ALL=C sort | sed 's|^\./|    |')
