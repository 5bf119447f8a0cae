# Top-level entry points: `make` builds, `make demo` and `make check` also
# install missing Debian packages first.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
# clang is the one compiler of every build.
COMPILERS = -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++

.PHONY: all build deps configure demo check sanitize fuzz bench install format clean

all: build

deps:
	scripts/install-deps

configure:
	cmake -S . -B $(BUILD_DIR) -G Ninja $(COMPILERS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

demo: deps
	$(MAKE) build
	scripts/demo/run-all $(BUILD_DIR)

check: deps
	$(MAKE) build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# Every test again on a build with the address, undefined-behaviour and
# leak sanitizers, in $(BUILD_DIR)-sanitize.
sanitize: deps
	JOBS=$(JOBS) scripts/sanitize $(BUILD_DIR)

# Long fuzzing runs (CI only replays the seed corpora through ctest).
fuzz: build
	scripts/fuzz $(BUILD_DIR)

# Speed and memory figures against the peers each script names.
bench: deps
	$(MAKE) build
	bench/run-all $(BUILD_DIR)

# Formats the C and C++ sources with the style of .clang-format.
format:
	scripts/format

# Packaging: the deliverables under DESTDIR as they are installed in PREFIX.
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix "$(PREFIX)"

clean:
	rm -rf $(BUILD_DIR) $(BUILD_DIR)-sanitize $(BUILD_DIR)-fuzz
