# The README's two commands are `make run` and `make test`; everything else is a step under them.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
# Warnings are errors in CI (CI=true) and warnings elsewhere.
WERROR ?= $(if $(CI),ON,OFF)
CMAKE_FLAGS ?=

.PHONY: setup configure build run test bench soak package clean format tidy test-sanitize

setup:
	bash scripts/setup.sh

configure:
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DCALMERIA_WARNINGS_AS_ERRORS=$(WERROR) $(CMAKE_FLAGS)

build: setup configure
	cmake --build $(BUILD_DIR)

run: build
	bash scripts/run.sh $(BUILD_DIR)/calmeria

# The tests also build the WebDriver test program (build/calmeria_automation); build/calmeria never allows automation.
test: CMAKE_FLAGS += -DCALMERIA_AUTOMATION=ON
test: build
	bash scripts/test.sh $(BUILD_DIR)

bench: CMAKE_FLAGS += -DCALMERIA_AUTOMATION=ON
bench: build
	bash scripts/bench.sh $(BUILD_DIR)

# Thirty minutes of unattended playback, recorded and analysed (not part of `make test`).
soak: CMAKE_FLAGS += -DCALMERIA_AUTOMATION=ON
soak: build
	bash scripts/soak.sh $(BUILD_DIR)

# The Debian package: build/package/calmeria_<version>_<arch>.deb (stripped) and calmeria-dbgsym_….ddeb (its
# debug information), copied next to this Makefile for `apt install ./calmeria_*.deb`.
package: build
	cd $(BUILD_DIR) && cpack -G DEB -B $(abspath $(BUILD_DIR))/package
	cp $(BUILD_DIR)/package/calmeria_*.deb $(BUILD_DIR)/package/calmeria-dbgsym_*.ddeb .
	@ls -l calmeria_*.deb calmeria-dbgsym_*.ddeb

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

# clang-tidy over the host's sources (.clang-tidy); needs a configured build for its compile commands.
tidy: configure
	bash scripts/tidy.sh $(BUILD_DIR)

# The host's unit tests built with AddressSanitizer and UndefinedBehaviorSanitizer (build-sanitize/).
test-sanitize: setup
	bash scripts/test-sanitize.sh build-sanitize

clean:
	rm -rf $(BUILD_DIR) web/dist
