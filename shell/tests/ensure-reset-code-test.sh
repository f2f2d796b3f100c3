#!/usr/bin/env bash
# The installation's reset code: written once in the form AAA-AAAAA-0000 with
# mode 0600 and printed; left alone (and nothing printed) when it exists.
set -euo pipefail
script=$1
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
file="$home/com.talvik.vitrova/reset-code"

fail() { echo "FAIL: $*" >&2; exit 1; }

first=$(XDG_CONFIG_HOME=$home "$script")
code=$(cat "$file")
[[ "$code" =~ ^[A-Z]{3}-[A-Z]{5}-[0-9]{4}$ ]] || fail "code '$code' is not of the form AAA-AAAAA-0000"
[[ "$first" == *"$code"* ]] || fail "the new code was not printed"
[[ $(stat -c %a "$file") == 600 ]] || fail "mode is $(stat -c %a "$file"), not 600"
[[ $(stat -c %a "$home/com.talvik.vitrova") == 700 ]] || fail "the folder's mode is not 700"

second=$(XDG_CONFIG_HOME=$home "$script")
[[ -z "$second" ]] || fail "printed '$second' although a code exists"
[[ $(cat "$file") == "$code" ]] || fail "the existing code was replaced"

: > "$file"
XDG_CONFIG_HOME=$home "$script" > /dev/null
[[ $(cat "$file") =~ ^[A-Z]{3}-[A-Z]{5}-[0-9]{4}$ ]] || fail "an empty file was not given a code"

# A code that others may have chosen is not kept: the application would refuse it.
echo "AAA-BBBBB-1111" > "$file"
chmod 0666 "$file"
replaced=$(XDG_CONFIG_HOME=$home "$script")
[[ $(cat "$file") != "AAA-BBBBB-1111" && "$replaced" == *"$(cat "$file")"* ]] ||
  fail "a code file that others may write was kept"
[[ $(stat -c %a "$file") == 600 ]] || fail "the replaced code's mode is $(stat -c %a "$file"), not 600"
# Nor one that others may read, nor a file that holds anything but one code.
for content in "AAA-BBBBB-1111" "SQLite format 3" "AAA-BBBBB-1111 AAA-BBBBB-2222" $'AAA-BBBBB-1111\nAAA-BBBBB-2222'; do
  printf '%s\n' "$content" > "$file"
  chmod 0600 "$file"
  [[ "$content" == "AAA-BBBBB-1111" ]] && chmod 0644 "$file"
  XDG_CONFIG_HOME=$home "$script" > /dev/null
  [[ $(cat "$file") =~ ^[A-Z]{3}-[A-Z]{5}-[0-9]{4}$ && $(cat "$file") != "AAA-BBBBB-1111" ]] ||
    fail "a code file holding '$content' (mode $(stat -c %a "$file")) was kept"
done
echo "ok"
