# The two commands of the README: `make run` and `make test`.
JOBS      ?= $(shell nproc)
KEY       ?= 90
RELEASE   := build
SANITIZED := build/asan
ASSETS    := $(CURDIR)/build/assets
CONFIGURE  = cmake -S . -G Ninja -DTOYPHONE_SCRAMBLE_KEY=$(KEY) -DTOYPHONE_ASSET_DIR=$(ASSETS)

.PHONY: all run test test-release bench soak build build-test bootstrap clean

all: build

bootstrap:
	@bash scripts/bootstrap.sh

$(RELEASE)/build.ninja: | bootstrap
	$(CONFIGURE) -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release

$(SANITIZED)/build.ninja: | bootstrap
	$(CONFIGURE) -B $(SANITIZED) -DCMAKE_BUILD_TYPE=Debug -DTOYPHONE_SANITIZE=ON -DTOYPHONE_BENCH=OFF

build: bootstrap $(RELEASE)/build.ninja
	cmake --build $(RELEASE) -j $(JOBS)

build-test: bootstrap $(SANITIZED)/build.ninja
	cmake --build $(SANITIZED) -j $(JOBS)

# Opens the toy phone in a window; ARGS passes options to the host, e.g. ARGS="--headless --seconds 5".
run: build
	$(RELEASE)/bin/toyphone --assets $(ASSETS) $(ARGS)

test: build-test
	cd $(SANITIZED) && UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS) --timeout 600

# The same suite in the optimised build, where allocation and timing differ from the sanitizer build.
test-release: build
	cd $(RELEASE) && ctest --output-on-failure -j $(JOBS) --timeout 600

bench: build
	$(RELEASE)/bin/toyphone-bench $(BENCH_ARGS)

# An hour of a child's play in the release build; SOAK_SEED and SOAK_SECONDS change it.
SOAK_SEED    ?= 1
SOAK_SECONDS ?= 3600
soak: build
	rm -rf $(RELEASE)/soak-data
	SDL_AUDIODRIVER=dummy $(RELEASE)/bin/toyphone --assets $(ASSETS) --headless --data-dir $(RELEASE)/soak-data \
	  --soak $(SOAK_SEED) --seconds $(SOAK_SECONDS) 2>$(RELEASE)/soak.log

clean:
	rm -rf build
