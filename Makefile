# Release build in build/, sanitizer build in build-asan/. Each target first installs the
# Debian packages it needs (tools/need_packages.sh).
JOBS ?= $(shell nproc)

.PHONY: all build build-asan run test bench clean

all: build

build:
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
	cmake --build build -j $(JOBS)

build-asan:
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_SANITIZE=ON -DQV_REQUIRE_TESTS=ON
	cmake --build build-asan -j $(JOBS)

# Only the program: no test framework needed. The shipped book is found through
# DB_DIRECTORY unless the caller points it elsewhere.
run:
	bash tools/need_packages.sh run
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
	cmake --build build -j $(JOBS) --target quorvanel
	DB_DIRECTORY="$${DB_DIRECTORY:-$(CURDIR)/data}" ./build/quorvanel

test:
	bash tools/need_packages.sh test
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DQV_REQUIRE_TESTS=ON
	cmake --build build -j $(JOBS)
	$(MAKE) build-asan
	ctest --test-dir build --output-on-failure -j $(JOBS)
	ctest --test-dir build-asan --output-on-failure -j $(JOBS)

bench: build
	./build/bench/qv_bench

clean:
	rm -rf build build-asan
