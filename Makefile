# Two entry points: `make run` and `make test`. Both install what is missing first.
BUILD ?= build
TEST_BUILD ?= build-test
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local

.PHONY: run test deps build build-test bench install package fuzz clean

deps:
	scripts/install-deps

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j$(JOBS)

run: build
	$(BUILD)/bin/dialoom

# The programs, their data, menu entry, icons and man pages under $(PREFIX)
# (DESTDIR is honoured).
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian package dialoom_<version>_<arch>.deb, in $(BUILD), from the
# RelWithDebInfo build without sanitizers.
package: build
	cd $(BUILD) && cpack -G DEB

build-test: deps
	cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DDIALOOM_SANITIZE=ON
	cmake --build $(TEST_BUILD) -j$(JOBS)

test: build-test
	cd $(TEST_BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j$(JOBS)

# Every comparison in one table: each figure beside its anchor from the same run.
bench: build
	bench/report.sh $(BUILD)

# Every reader of outside input under libFuzzer, FUZZ_SECONDS each; fails on
# a crash, a leak, a timeout or a sanitizer report. Only this target needs clang.
fuzz: deps
	scripts/install-fuzz-deps
	cmake -S . -B $(FUZZ_BUILD) -DDIALOOM_FUZZ=ON -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
		-DCMAKE_CXX_COMPILER=clang++
	cmake --build $(FUZZ_BUILD) -j$(JOBS) --target fuzz_all
	FUZZ_SECONDS=$(FUZZ_SECONDS) scripts/run-fuzz $(FUZZ_BUILD)

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(FUZZ_BUILD)
