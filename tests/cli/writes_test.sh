#!/usr/bin/env bash
# A write that did not reach the disk is never reported as success: `prefs set` on a full disk
# exits 1 naming the file and keeps the old value; `sim` goes on when its log or outbox cannot be
# written but says so once and exits 1; a data folder holding links is refused and the link
# targets stay untouched.
set -u
sniper="$1"
content="$2"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail=0
# Runs the command with files limited to 40 KB; the output goes through a pipe, which the limit
# does not touch. Sets $rc.
limited() {
    (trap '' XFSZ; ulimit -f 40; exec "$@") 2>&1 | cat >"$dir/out"
    rc=${PIPESTATUS[0]}
}

"$sniper" --data-dir "$dir/full" prefs set k int 1
big=$(head -c 100000 /dev/zero | tr '\0' x)
limited "$sniper" --data-dir "$dir/full" prefs set k string "$big"
if [ "$rc" != 1 ] || ! grep -q "prefs.sqlite" "$dir/out" || grep -q "will retry" "$dir/out"; then
    echo "FAIL: prefs set on a full disk: exit $rc"; cat "$dir/out"; fail=1
fi
[ "$("$sniper" --data-dir "$dir/full" prefs get k)" = 1 ] || { echo "FAIL: old value lost"; fail=1; }

# The outbox cannot grow: the run goes on, says so once per file, exits 1.
mkdir -p "$dir/full/outbox"
for f in remote-analytics game-analytics attribution second-analytics; do
    head -c 50000 /dev/zero >"$dir/full/outbox/$f.jsonl"
done
limited "$sniper" --data-dir "$dir/full" sim --seconds 12
said=$(grep -c "cannot write .*outbox" "$dir/out")
if [ "$rc" != 1 ] || [ "$said" = 0 ] || [ "$(grep "cannot write" "$dir/out" | sort | uniq -d)" ] ||
    ! grep -q "scene 1 MainMenu" "$dir/out"; then
    echo "FAIL: sim with a full outbox: exit $rc"; cat "$dir/out"; fail=1
fi

# The log file is a folder and the outbox a file.
mkdir -p "$dir/odd/sniper.log"
touch "$dir/odd/outbox"
"$sniper" --data-dir "$dir/odd" sim --seconds 12 >"$dir/out" 2>"$dir/err"
rc=$?
if [ "$rc" != 1 ] || [ "$(grep -c "sniper.log" "$dir/err")" != 1 ] ||
    [ "$(grep -c "cannot write .*outbox" "$dir/err")" != 1 ] || ! grep -q "scene 1 MainMenu" "$dir/out"; then
    echo "FAIL: sim with a folder for a log and a file for the outbox: exit $rc"
    cat "$dir/err"; fail=1
fi

# Links in the data folder.
echo "precious" >"$dir/target"
for name in prefs.lock sniper.log prefs.sqlite outbox; do
    rm -rf "$dir/links"
    mkdir -p "$dir/links"
    ln -s "$dir/target" "$dir/links/$name"
    "$sniper" --data-dir "$dir/links" prefs set k int 1 >"$dir/out" 2>&1
    rc=$?
    if [ "$rc" != 1 ] || ! grep -q "symbolic link" "$dir/out"; then
        echo "FAIL: a data folder with $name a link: exit $rc"; cat "$dir/out"; fail=1
    fi
    [ "$(cat "$dir/target")" = "precious" ] || { echo "FAIL: $name's target was written"; fail=1; }
done

if [ $fail -eq 0 ]; then echo "writes: all passed"; fi
exit $fail
