# Front door. `make play` builds and starts the game; `make test` builds and
# runs every test (unit, pixel, sanitizer, real window, browser).
BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc)
# The browser build: its build folder, and the port `make serve` listens on
# (127.0.0.1 only).
WEB_BUILD ?= build-web
WEB_PORT ?= 8000
# The fuzz targets' build (clang, libFuzzer, ASan and UBSan) and how long
# `make fuzz` runs each target; `make fuzz-smoke` runs each for a few seconds.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 180
FUZZ_SMOKE_SECONDS ?= 5

.PHONY: all build play test test-unit test-asan test-window test-web web serve bench bench-web screenshots clean \
        fuzz fuzz-build fuzz-smoke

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

test-window: build
	tests/window/run $(BUILD)/larnivo

# The browser build in Debian's headless Chromium (about three minutes).
test-web: web
	tests/web/run $(WEB_BUILD)/site

test: test-unit test-asan test-window test-web fuzz-smoke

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
# FreeType and SDL2_ttf built once into a cached prefix, then the game.
web:
	scripts/install-deps web
	prefix="$$(scripts/build-web-deps)" && \
	  NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
	    -DLARNIVO_TESTS=OFF -DLARNIVO_WEB_PREFIX="$$prefix" >/dev/null
	cmake --build $(WEB_BUILD) -j $(JOBS)

serve: web
	@echo "Serving $(WEB_BUILD)/site at http://127.0.0.1:$(WEB_PORT)/ (Ctrl-C stops)"
	python3 -m http.server --bind 127.0.0.1 --directory $(WEB_BUILD)/site $(WEB_PORT)

# The site's gzipped size and its time to the first state, beside a bare
# SDL canvas build, in headless Chromium.
bench-web: web
	bench/web_page/run $(WEB_BUILD)

screenshots: build
	SDL_VIDEODRIVER=dummy $(BUILD)/larnivo_screenshots $(BUILD)/screenshots

# Frame costs, CPU at 60 fps, launch time and memory, under a private Xvfb.
bench: build
	scripts/install-deps test
	bench/run $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
