#!/usr/bin/env bash
# Builds the Debian package, installs it with apt, starts the installed orvasel
# under a virtual display as a new user whose home holds no Orvasel files, and
# checks that the window came up and that the program made its files in the
# user's folders; then removes the package and the user again.
# Run as root (apt-get, useradd): bash scripts/package-test.sh
# Not part of the test command. The screenshot and the program's output are
# left in build/package-test/.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ORVASEL_BUILD_DIR:-$root/build}"
out="$build/package-test"
wait_seconds="${ORVASEL_PACKAGE_TEST_WAIT:-10}"

if [ "$(id -u)" -ne 0 ]; then
  echo "package-test: run it as root (it installs a package and adds a user)" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive

# What this script uses beyond the set-up: the virtual display, the window
# lister, dpkg-shlibdeps for the package's dependencies, and the checkers a
# distribution runs on a package: lintian, the desktop file's and the
# AppStream metainfo's validators.
needs=(xvfb xauth x11-utils dpkg-dev file lintian desktop-file-utils appstream)
missing=()
for p in "${needs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}"
fi

# The set-up builds everything, the dictionary to ship included.
bash "$root/scripts/setup.sh"
rm -f "$build"/orvasel_*.deb
(cd "$build" && cpack -G DEB)
deb="$(cd "$build" && ls orvasel_*.deb)"

# The package's papers, checked as a distribution would: lintian's default
# profile with no error or warning, the desktop file and the metainfo valid.
lintian_out="$(cd "$build" && lintian --no-tag-display-limit "$deb" 2>&1 || true)"
if grep -E '^(E|W): ' <<<"$lintian_out"; then
  echo "package-test: lintian found errors or warnings" >&2; exit 1
fi
desktop-file-validate "$root/packaging/orvasel.desktop"
appstreamcli validate --no-net "$root/packaging/com.orvasel.Orvasel.metainfo.xml"
echo "package-test: lintian, desktop-file-validate and appstreamcli validate found nothing to mend"

user="orvasel-test-$$"
work="$(mktemp -d /tmp/orvasel-package-test.XXXXXX)"
installed=0
cleanup() {
  local rc=$?
  if [ "$installed" = 1 ]; then apt-get purge -y -qq orvasel >/dev/null || rc=1; fi
  if getent passwd "$user" >/dev/null; then userdel --remove "$user" 2>/dev/null || rc=1; fi
  rm -rf "$work"
  if [ "$rc" = 0 ]; then echo "package-test: passed"; else echo "package-test: FAILED" >&2; fi
  exit "$rc"
}
trap cleanup EXIT
fail() { echo "package-test: $*" >&2; exit 1; }

if dpkg-query -W -f='${Status}' orvasel 2>/dev/null | grep -q "install ok installed"; then
  fail "orvasel is installed already; remove it first (apt-get purge orvasel)"
fi
(cd "$build" && apt-get install -y "./$deb")
installed=1

for f in /usr/bin/orvasel /usr/bin/orvasel-dict /usr/bin/orvasel-name /usr/share/orvasel/data.db \
         /usr/share/applications/orvasel.desktop /usr/share/icons/hicolor/scalable/apps/orvasel.svg \
         /usr/share/metainfo/com.orvasel.Orvasel.metainfo.xml /usr/share/man/man1/orvasel.1.gz; do
  [ -e "$f" ] || fail "the package did not install $f"
done

useradd --create-home --shell /bin/bash "$user"
home="$(getent passwd "$user" | cut -d: -f6)"
if find "$home" -mindepth 1 -iname '*orvasel*' | grep -q .; then fail "the new home $home holds Orvasel files"; fi
chown "$user" "$work"

# WebEngine's sandbox needs user namespaces; a container may not grant them to
# the user. That is the machine's limit, not the package's, so then run without.
sandbox_env=()
if ! runuser -u "$user" -- unshare --user true 2>/dev/null; then
  echo "package-test: user namespaces are not available here; WebEngine runs without its sandbox"
  sandbox_env=(QTWEBENGINE_DISABLE_SANDBOX=1)
fi

# The program runs as the user would start it, but in a network namespace of
# its own with no way out: the test reaches no web site, and the start must
# not wait for one.
run_in_display=$(cat <<'INNER'
set -u
cd "$HOME"
orvasel >"$WORK/orvasel.log" 2>&1 &
pid=$!
sleep "$WAIT"
if ! kill -0 "$pid" 2>/dev/null; then echo "orvasel ended early" >"$WORK/result"; exit 0; fi
xwininfo -root -tree >"$WORK/windows.txt" 2>&1 || true
if command -v import >/dev/null; then
  import -window root "$WORK/screenshot.png" || true
elif command -v xwd >/dev/null; then
  xwd -root -silent -out "$WORK/screenshot.xwd" || true
fi
echo running >"$WORK/result"
kill "$pid"
wait "$pid" 2>/dev/null || true
INNER
)
unshare --net runuser -u "$user" -- env -i HOME="$home" USER="$user" LOGNAME="$user" SHELL=/bin/bash \
  PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 WORK="$work" WAIT="$wait_seconds" "${sandbox_env[@]}" \
  xvfb-run -a -s "-screen 0 1024x768x24" bash -c "$run_in_display"

mkdir -p "$out"
rm -f "$out"/*
cp "$work"/orvasel.log "$work"/windows.txt "$work"/screenshot.* "$out"/ 2>/dev/null || true
result="$(cat "$work/result" 2>/dev/null || echo "no result")"
[ "$result" = running ] || fail "$result (its output: $out/orvasel.log)"
# A top-level window of the program carries its class ("orvasel" "orvasel") and its title.
grep -q 'Orvasel[^"]*": ("orvasel" "orvasel")' "$work/windows.txt" \
  || fail "no Orvasel window on the display (see $out/windows.txt)"

data="$home/.local/share/orvasel/data.db"
[ -f "$data" ] || fail "the user's data folder has no data.db"
[ "$(head -c 15 "$data")" = "SQLite format 3" ] || fail "$data is no SQLite file"
[ -f "$home/.config/orvasel/orvasel.ini" ] || fail "no settings file in $home/.config/orvasel"
[ ! -e /usr/bin/data.db ] || fail "the program wrote into /usr/bin"
cp "$home/.config/orvasel/orvasel.ini" "$out/"
echo "package-test: the window came up; data.db and orvasel.ini are in $user's folders"

# The command line, as the same user, with the source tree out of reach (the
# user cannot enter it, and a copy of it is not on any path the programs read).
chmod_back="$(stat -c %a "$root")"
chmod 700 "$root"
as_user() { runuser -u "$user" -- env -i HOME="$home" USER="$user" PATH=/usr/bin:/bin LANG=C.UTF-8 "$@"; }
check() {
  local what="$1"; shift
  if ! as_user "$@" >"$out/$what.txt" 2>&1; then chmod "$chmod_back" "$root"; fail "$what failed (see $out/$what.txt)"; fi
}
check version-name orvasel-name --version
check version-window orvasel --version
check version-dict orvasel-dict --version
check analyse orvasel-name analyse 王浩然
check generate orvasel-name generate --surname 王 --top 5
check classics orvasel-name classics --surname 李 --book 诗经 --top 5
check bazi orvasel-name bazi "1990-06-15 12:00"
check dict orvasel-dict --quiet --output "$home/.local/share/orvasel-rebuilt/data.db"
chmod "$chmod_back" "$root"
grep -q "常见程度" "$out/analyse.txt" || fail "analyse gave no commonness (see $out/analyse.txt)"
[ "$(wc -l <"$out/classics.txt")" -ge 1 ] || fail "classics gave no names from the shipped lines"
echo "package-test: every orvasel-name command works from the package alone"
ls "$out"
