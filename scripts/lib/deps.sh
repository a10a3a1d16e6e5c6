# The steps the library builds share (scripts/build-web-deps and
# scripts/build-win-deps source this file): a prefix named by a hash of what
# went into it, reused at once when complete; one build at a time per cache;
# the sources from Debian's source packages (scripts/fetch-source); the
# libraries installed into a staging folder beside the prefix and renamed
# into place only when complete, so a build that is killed or fails never
# leaves a prefix behind, finished-looking or not.
#
# A builder script:
#
#   deps_setup NAME CACHE KEY   names the prefix; sets deps_prefix, deps_work,
#                               deps_staging
#   deps_required=(lib/libX.a include/X.h ...)
#   deps_reuse                  prints the prefix and exits when it is complete
#   deps_lock                   waits for another build of this cache; then
#                               exits as deps_reuse does when that one finished
#   deps_begin                  a fresh work and staging folder
#   deps_fetch SRC UPSTREAM     a copy of the source package in $deps_work/SRC
#   deps_step COMMAND...        runs a long step (one a signal stops at once)
#   deps_background COMMAND...  runs a step meanwhile (pid: last of deps_bg)
#   deps_cmake NAME ARGS...     configures, builds and installs $deps_work/NAME
#                               with the flags of deps_common=(...) and ARGS
#                               (DEPS_CMAKE: the configure command, default cmake)
#   deps_build_freetype SRC     FreeType from $deps_work/SRC, with only what
#                               opening a face needs (its ftmodule.h is the
#                               builder's own)
#   deps_finish                 records the versions and key, points the
#                               installed files at the prefix, renames the
#                               staging folder into place, prints the prefix
#
# Within deps_begin..deps_finish the libraries install into $deps_staging,
# the path their build flags must name.

deps_here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

deps_log() { echo "$deps_name: $*" >&2; }

# deps_setup NAME CACHE KEY
deps_setup() {
  deps_name="$1"
  deps_cache="$2"
  deps_key="$3"
  deps_hash="$(printf '%s' "$deps_key" | sha256sum | cut -c1-12)"
  deps_prefix="$deps_cache/$deps_hash"
  deps_work="$deps_cache/work-$deps_hash"
  deps_staging="$deps_cache/staging-$deps_hash"
  deps_required=()
  deps_common=()
  deps_bg=()
}

# Complete: the stamp written last and every required file.
deps_complete() {
  [ -f "$deps_prefix/.complete" ] || return 1
  local f
  for f in "${deps_required[@]}"; do
    [ -f "$deps_prefix/$f" ] || return 1
  done
}

deps_reuse() {
  if deps_complete; then
    echo "$deps_prefix"
    exit 0
  fi
}

# One build at a time per cache; a second caller waits and then finds it
# done. The lock is the open file descriptor 9, which every process of the
# build inherits: a builder killed with its compile jobs still running keeps
# the next one waiting until they end.
deps_lock() {
  mkdir -p "$deps_cache"
  exec 9>"$deps_cache/.lock"
  flock 9
  deps_reuse
}

# deps_step COMMAND...: runs COMMAND and waits for it in a way a signal
# interrupts, so that a stopped builder ends at once (bash runs a trap only
# after the command in the foreground has ended, and a library's build may
# take minutes).
deps_step() {
  "$@" &
  wait "$!"
}

# deps_background COMMAND...: COMMAND runs meanwhile; its pid is the last of
# deps_bg, to wait for. It ignores Ctrl-C, as the steps it starts do (bash
# starts every background command so): the builder, which takes Ctrl-C,
# ends them all, and finds them through this one.
deps_background() {
  ( trap '' INT; "$@" ) &
  deps_bg+=("$!")
}

# Every process this builder started, and theirs, down the tree.
deps_descendants() {
  local child
  for child in $(pgrep -P "$1"); do
    echo "$child"
    deps_descendants "$child"
  done
}

# On the way out, whatever the cause: every process of the build ends with
# the builder, and nothing half-installed is kept (the work folder stays for
# its logs).
deps_on_exit() {
  local status=$? pids
  trap - EXIT INT TERM HUP
  pids=$(deps_descendants "$$")
  [ -z "$pids" ] || kill -TERM $pids 2>/dev/null || true
  [ -z "${deps_staging:-}" ] || rm -rf "$deps_staging"
  exit "$status"
}

deps_begin() {
  deps_started=$(date +%s)
  rm -rf "$deps_work" "$deps_staging"
  mkdir -p "$deps_work" "$deps_staging"
  trap deps_on_exit EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
  trap 'exit 129' HUP
}

# deps_fetch SRC UPSTREAM: a copy of the unpacked source package (the copy may
# be edited), its Debian version recorded for VERSIONS.
deps_fetch() {
  local src="$1" upstream="$2" dir
  dir="$("$deps_here/fetch-source" "$src" "$upstream")"
  cp -a "$dir" "$deps_work/$src"
  echo "$src $(cat "$dir/.debian-version")" >>"$deps_work/versions"
}

# deps_cmake NAME ARGS...: configure, build and install; on failure the last
# lines of the step's log go to standard error.
deps_cmake() {
  local name="$1"; shift
  local configure=(${DEPS_CMAKE:-cmake})
  deps_log "building $name"
  deps_step "${configure[@]}" -S "$deps_work/$name" -B "$deps_work/build-$name" "${deps_common[@]}" "$@" \
    >"$deps_work/$name.configure.log" 2>&1 || { tail -n 40 "$deps_work/$name.configure.log" >&2; return 1; }
  deps_step cmake --build "$deps_work/build-$name" -j "${JOBS:-$(nproc)}" >"$deps_work/$name.build.log" 2>&1 ||
    { tail -n 40 "$deps_work/$name.build.log" >&2; return 1; }
  deps_step cmake --install "$deps_work/build-$name" >>"$deps_work/$name.build.log" 2>&1 ||
    { tail -n 40 "$deps_work/$name.build.log" >&2; return 1; }
}

# FreeType without outside compression, PNG or shaping libraries: a face file
# of ours needs none of them, and none exists for every toolchain here.
deps_build_freetype() {
  deps_cmake "$1" \
    -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

deps_fail() {
  deps_log "the build failed; its logs are in $deps_work"
  exit 1
}

deps_finish() {
  [ -f "$deps_work/versions" ] && cp "$deps_work/versions" "$deps_staging/VERSIONS"
  echo "$deps_key" >"$deps_staging/RECIPE"
  # The installed .pc, CMake and config files name the staging folder; point
  # them at the prefix's final place.
  grep -rlIF -- "$deps_staging" "$deps_staging" 2>/dev/null | while read -r f; do
    sed -i "s|$deps_staging|$deps_prefix|g" "$f"
  done
  touch "$deps_staging/.complete"
  rm -rf "$deps_prefix"
  mv "$deps_staging" "$deps_prefix"
  if ! deps_complete; then
    deps_log "the build finished but the prefix lacks a library or header"
    rm -rf "$deps_prefix"
    exit 1
  fi
  rm -rf "$deps_work"
  deps_log "done in $(( $(date +%s) - deps_started )) s: $deps_prefix"
  echo "$deps_prefix"
}
