#!/usr/bin/env bash
# Sets Orvasel up (see setup.sh) and runs every test headless, in three
# builds: the Release build's tests; the whole-program type check (one type
# per name, by GCC's link-time optimiser); the tests again built with
# AddressSanitizer and UndefinedBehaviorSanitizer, where any report fails.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ORVASEL_BUILD_DIR:-$root/build}"

bash "$root/scripts/setup.sh"
started=$SECONDS
(cd "$build" && ctest --output-on-failure --timeout 900)
echo "test: Release tests took $((SECONDS - started)) s"

started=$SECONDS
cmake -S "$root" -B "$build-odr" -G Ninja -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS=-O0 -DORVASEL_ODR_CHECK=ON
cmake --build "$build-odr" --target orvasel-odr-check
echo "test: the whole-program type check took $((SECONDS - started)) s"

started=$SECONDS
cmake -S "$root" -B "$build-sanitize" -G Ninja -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS=-O0 -DORVASEL_SANITIZE=ON
cmake --build "$build-sanitize"
(cd "$build-sanitize" && ctest --output-on-failure --timeout 900)
echo "test: the sanitizer build and its tests took $((SECONDS - started)) s"
