# Front door. `make play` builds and starts the game; `make test` builds and
# runs every test (unit, pixel, sanitizer, real window, reading aloud, browser, Windows under Wine).
BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc)
# The browser build: its build folder, and the port `make serve` listens on
# (127.0.0.1 only).
WEB_BUILD ?= build-web
WEB_PORT ?= 8000
# The browser build's optimisation: for size, since the whole module is
# downloaded before the game can start (each frame's work is small).
WEB_OPT ?= -Os
# The Windows build (cross-compiled with mingw-w64, tested under Wine).
WIN_BUILD ?= build-win
WIN_ZIP ?= larnivo-windows-x64.zip
# The fuzz targets' build (clang, libFuzzer, ASan and UBSan) and how long
# `make fuzz` runs each target; `make fuzz-smoke` runs each for a few seconds.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 180
FUZZ_SMOKE_SECONDS ?= 5

# The version, from the one place it is set (CMakeLists.txt's project()).
VERSION := $(shell awk '/^project.larnivo VERSION / {print $$3}' CMakeLists.txt)
DEB ?= larnivo_$(VERSION)_amd64.deb
MSI ?= larnivo-$(VERSION)-x64.msi

.PHONY: deb msi test-packages
.PHONY: all build play test test-unit test-asan test-window test-speech test-scripts test-web web serve bench bench-speech bench-web bench-records screenshots soak clean \
  windows windows-configure windows-zip test-windows bench-windows fuzz fuzz-build fuzz-smoke

all: build

# SDL2_ttf's source, of the version Debian's libsdl2-ttf-dev has, for the
# desktop builds to compile without HarfBuzz (see CMakeLists.txt). When it
# cannot be fetched, the build says so and uses Debian's shared SDL2_ttf.
TTF_SOURCE = $$(v="$$(dpkg-query -W -f='$${Version}' libsdl2-ttf-dev 2>/dev/null | sed -E 's/^[0-9]+://; s/[-+~].*$$//')"; \
  [ -n "$$v" ] && scripts/fetch-source libsdl2-ttf "$$v" || \
  echo "make: no SDL2_ttf source; building with Debian's shared SDL2_ttf (HarfBuzz included)" >&2)

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLARNIVO_SDL2_TTF_SOURCE="$(TTF_SOURCE)" >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

play: build
	$(BUILD)/larnivo

test-unit: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan:
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DLARNIVO_SANITIZE=ON \
	  -DLARNIVO_SDL2_TTF_SOURCE="$(TTF_SOURCE)" >/dev/null
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j $(JOBS)

# The soak, long, under AddressSanitizer and UBSan: random keys, presses,
# fingers, wheel, resizes, page actions, quits and new games, then the
# session file checked. SOAK_SEED replays a run; the seed is printed.
SOAK_EVENTS ?= 200000
SOAK_SEED ?=
soak:
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DLARNIVO_SANITIZE=ON \
	  -DLARNIVO_SDL2_TTF_SOURCE="$(TTF_SOURCE)" >/dev/null
	cmake --build $(ASAN_BUILD) -j $(JOBS) --target larnivo_soak
	SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 \
	  $(ASAN_BUILD)/larnivo_soak --events $(SOAK_EVENTS) $(if $(SOAK_SEED),--seed $(SOAK_SEED))

test-window: build
	tests/window/run $(BUILD)/larnivo
	tests/window/titles $(BUILD)/larnivo $(BUILD)/page_facts.json
	tests/window/players $(BUILD)/larnivo $(BUILD)/page_facts.json

# Reading aloud through a real speech-dispatcher of the test's own, and the
# program where speech-dispatcher's library is missing (tests/speech/run).
test-speech: build
	tests/speech/run $(BUILD)/larnivo

# The steps the library builds share (scripts/lib/deps.sh), on a builder of
# a few files, and the waiting the real-window tests do (tests/support/poll.sh):
# a few seconds.
test-scripts:
	tests/scripts/deps_test
	tests/scripts/poll_test

# The browser build in Debian's headless Chromium (about three minutes).
test-web: web
	tests/web/run $(WEB_BUILD)/site

test: test-unit test-asan test-window test-speech test-scripts test-web test-windows test-packages fuzz-smoke

# The Debian package of the desktop program (scripts/package-deb).
deb: build
	scripts/install-deps packages
	scripts/package-deb $(BUILD) $(VERSION) $(DEB)

# The packages checked by Debian's checkers, then installed, played and
# removed as a user would (tests/packages/).
test-packages: deb
	tests/packages/deb_test $(DEB) $(BUILD)

# libFuzzer targets (fuzz/) built with Debian's clang. The game's SDL2_ttf
# here is Debian's shared one: the fuzzed units are the project's own.
fuzz-build:
	scripts/install-deps fuzz
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DLARNIVO_FUZZ=ON -DLARNIVO_TESTS=OFF >/dev/null
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets

# Each target for FUZZ_SECONDS; reports executions and findings.
fuzz: fuzz-build
	fuzz/run $(FUZZ_BUILD) $(FUZZ_SECONDS)

fuzz-smoke: fuzz-build
	fuzz/run $(FUZZ_BUILD) $(FUZZ_SMOKE_SECONDS)

# Browser build into $(WEB_BUILD)/site: emscripten from Debian, then SDL2,
# FreeType and SDL2_ttf built once into a cached prefix, then the game; the
# page's modules are joined by esbuild (tools/bundler).
web:
	scripts/install-deps web
	@# The bundler of the page's modules (esbuild, from npm at its locked version).
	[ tools/bundler/node_modules/.package-lock.json -nt tools/bundler/package-lock.json ] || \
	  (cd tools/bundler && npm ci --no-audit --no-fund --loglevel=error >&2)
	prefix="$$(scripts/build-web-deps)" && \
	  NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
	    "-DCMAKE_C_FLAGS_RELEASE=$(WEB_OPT) -DNDEBUG" "-DCMAKE_CXX_FLAGS_RELEASE=$(WEB_OPT) -DNDEBUG" \
	    -DLARNIVO_TESTS=OFF -DLARNIVO_WEB_PREFIX="$$prefix" >/dev/null
	cmake --build $(WEB_BUILD) -j $(JOBS)

# Sends the .br/.gz copies to browsers that take them, with the cache
# headers of README's "On a web server" (scripts/static_server.mjs, which
# the browser tests' server shares).
serve: web
	scripts/serve-web-site $(WEB_BUILD)/site $(WEB_PORT)

# The site's gzipped size and its time to the first state, beside a bare
# SDL canvas build, in headless Chromium.
bench-web: web
	WEB_OPT="$(WEB_OPT)" bench/web_page/run $(WEB_BUILD)

screenshots: build
	SDL_VIDEODRIVER=dummy $(BUILD)/larnivo_screenshots $(BUILD)/screenshots

# Windows: $(WIN_BUILD)/larnivo.exe, one static program that needs only the
# DLLs Windows ships. Debian's mingw-w64, then SDL2 and FreeType built once
# into a cached prefix (scripts/build-win-deps), SDL2_ttf from its source.
WIN_TTF_UPSTREAM = 2.20.1
windows-configure:
	scripts/install-deps windows
	prefix="$$(scripts/build-win-deps)" && ttf="$$(scripts/fetch-source libsdl2-ttf $(WIN_TTF_UPSTREAM))" && \
	  cmake -S . -B $(WIN_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release \
	    -DLARNIVO_WIN_PREFIX="$$prefix" -DLARNIVO_SDL2_TTF_SOURCE="$$ttf" >/dev/null

windows: windows-configure
	cmake --build $(WIN_BUILD) -j $(JOBS) --target larnivo

# The program, its fonts folder with the licence notes and a Korean read-me.
windows-zip: windows
	scripts/package-windows $(WIN_BUILD) $(WIN_ZIP)

# The Windows installer (scripts/package-msi, Debian's wixl): for every user
# under Program Files, with a Start-menu shortcut.
msi: windows
	scripts/package-msi $(WIN_BUILD) $(VERSION) $(MSI)

# The unit tests built for Windows and run once under Wine, then the program
# unpacked from the zip, in a window under Wine and Xvfb, then the installer
# installed, played, upgraded and removed (tests/windows/run).
test-windows: windows-zip msi build
	cmake --build $(WIN_BUILD) -j $(JOBS) --target larnivo_tests
	LARNIVO_PAGE_FACTS=$(BUILD)/page_facts.json LARNIVO_MSI=$(MSI) tests/windows/run $(WIN_BUILD) $(WIN_ZIP)

# Time of test-windows from fresh caches and with them kept (bench/windows/run).
bench-windows:
	bench/windows/run

# Frame costs, CPU at 60 fps, launch time and memory, under a private Xvfb.
bench: build
	bench/run $(BUILD)

# The benchmark's reading-aloud measurements alone (say()'s time, CPU on and off).
bench-speech: build
	bench/run $(BUILD) --speech

# Reading 10,000 session rows for the records view, beside a frame's 16.7 ms;
# then everyone's overview from 30 players' files of 730 games each, beside a
# frame and its 30 ms goal; then "모두의 기록" built in Chromium from the
# same 30 players x 730 games, from memory and through the page's player
# store (bench/web_page/overview.mjs).
bench-records: build web
	$(BUILD)/session_file_read 10000
	$(BUILD)/overview_read 30 730
	(cd tests/web && npm ci --no-audit --no-fund --loglevel=error >&2)
	node bench/web_page/overview.mjs $(WEB_BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
