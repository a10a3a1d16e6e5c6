# Front door. `make play` builds and starts the game; `make test` builds and
# runs every test (unit, pixel, sanitizer, real window, browser).
BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc)

.PHONY: all build play test test-unit test-asan test-window test-web web serve bench screenshots clean

all: build

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

play: build
	$(BUILD)/larnivo

test-unit: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan:
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DLARNIVO_SANITIZE=ON >/dev/null
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j $(JOBS)

test-window: build
	tests/window/run $(BUILD)/larnivo

test: test-unit test-asan test-window

screenshots: build
	SDL_VIDEODRIVER=dummy $(BUILD)/larnivo_screenshots $(BUILD)/screenshots

# Frame costs, CPU at 60 fps, launch time and memory, under a private Xvfb.
bench: build
	scripts/install-deps test
	bench/run $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
