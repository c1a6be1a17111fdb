# The two commands a newcomer needs:
#   make run    build in Release and start the screen saver
#   make test   build and run every test (plain and sanitized builds)
#   make install   build in Release and install (PREFIX=/usr/local, DESTDIR=)
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: run test build bootstrap clean install

bootstrap:
	@scripts/bootstrap

build-release/Makefile:
	cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DMG_BENCH=OFF -DMG_WERROR=OFF $(CMAKE_FLAGS)

run: bootstrap build-release/Makefile
	cmake --build build-release -j $(JOBS) --target mglide
	@scripts/run-saver build-release/mglide $(ARGS)

install: bootstrap build-release/Makefile
	cmake --build build-release -j $(JOBS) --target programs
	DESTDIR="$(DESTDIR)" cmake --install build-release --prefix "$(PREFIX)"

build: bootstrap
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)
	cmake --build build -j $(JOBS)

test: build
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DMG_SANITIZE=ON -DMG_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build build-asan -j $(JOBS)
	@scripts/run-fuzzers
	cd build && ctest -j $(JOBS) --output-on-failure --timeout 300
	cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest -j $(JOBS) --output-on-failure --timeout 600

clean:
	rm -rf build build-asan build-release build-fuzz
