#!/usr/bin/env bash
# Installs what Orvasel needs on Debian 12 (only the packages that are missing),
# builds it in Release and builds the dictionary in data.db beside the executable
# when the file is missing or older than the dictionary's sources.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# npm and the corpus cache live in the user's home; a bare environment may not name it.
: "${HOME:=$(getent passwd "$(id -u)" | cut -d: -f6)}"
export HOME
build="${ORVASEL_BUILD_DIR:-$root/build}"

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-webengine-dev libsqlite3-dev
  unicode-data bzip2 libbz2-dev friso-dict python3-jieba
  fonts-noto-cjk fonts-wqy-microhei xvfb xauth
  qt6-translations-l10n
  libopencc-dev libopencc-data sqlite3
  libqt6svg6 poppler-utils
)
# npm fetches the corpus of the classics; a Node.js from elsewhere that
# brings its own npm is used as it is.
if ! command -v npm >/dev/null; then packages+=(nodejs npm); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=()
  if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
  echo "setup: installing ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi

# The lines of the classics: exactly chinese-poetry 2.0.1 (MIT) from the npm
# registry, kept outside the repository and fetched once (the version is
# also named in src/data/CMakeLists.txt, where the repair looks for it).
poetry="${XDG_CACHE_HOME:-$HOME/.cache}/orvasel/chinese-poetry-2.0.1"
if [ ! -f "$poetry/node_modules/chinese-poetry/package.json" ]; then
  echo "setup: fetching chinese-poetry 2.0.1 into $poetry"
  mkdir -p "$poetry"
  npm install --prefix "$poetry" --no-save --no-audit --no-fund chinese-poetry@2.0.1
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVASEL_POETRY_DIR="$poetry"
cmake --build "$build"

# The dictionary is rebuilt when data.db is missing, older than the builder,
# its curated lists or the Unihan files, or lacks the lines of the classics; a
# rebuild replaces tWord and tPoem only, so the surname record and the word
# lists in an existing data.db are kept.
db="$build/bin/data.db"
dict="$build/bin/orvasel-dict"
stale=0
if [ ! -f "$db" ]; then
  stale=1
else
  for f in "$dict" "$root"/dict/*.txt /usr/share/unicode/Unihan_*.txt.bz2 /usr/share/unicode/CJKRadicals.txt /usr/share/friso/dict/UTF-8/lex-*.lex /usr/lib/python3/dist-packages/jieba/dict.txt; do
    if [ "$f" -nt "$db" ]; then stale=1; break; fi
  done
  if [ -z "$(sqlite3 "$db" "SELECT name FROM sqlite_master WHERE name = 'tPoem'")" ]; then stale=1; fi
fi
if [ "$stale" = 1 ]; then
  echo "setup: building the dictionary into $db"
  "$dict" --output "$db" --poetry "$poetry"
fi
