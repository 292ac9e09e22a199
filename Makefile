# The README's two commands are `make run` and `make test`; everything else is a step under them.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
# Warnings are errors in CI (CI=true) and warnings elsewhere.
WERROR ?= $(if $(CI),ON,OFF)
CMAKE_FLAGS ?=

.PHONY: setup configure build run test bench soak clean format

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

bench: build
	bash scripts/bench.sh $(BUILD_DIR)

# Thirty minutes of unattended playback, recorded and analysed (not part of `make test`).
soak: CMAKE_FLAGS += -DCALMERIA_AUTOMATION=ON
soak: build
	bash scripts/soak.sh $(BUILD_DIR)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD_DIR) web/dist
