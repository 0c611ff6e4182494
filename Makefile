# Release build in build/, sanitizer build in build-asan/, fuzz harnesses (clang, libFuzzer)
# in build-fuzz/, ThreadSanitizer build in build-tsan/, the Debian package from build-deb/.
# Each target first installs the Debian packages it needs (tools/need_packages.sh).
JOBS ?= $(shell nproc)
# build/ is tuned for this machine (NATIVE=OFF for a program that runs on any x86-64 with
# POPCNT); the package is always portable.
NATIVE ?= ON

.PHONY: all build build-asan build-fuzz build-tsan run test bench deb clean

all: build

build:
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DQV_NATIVE=$(NATIVE)
	cmake --build build -j $(JOBS)

# The development builds stop at the first warning.
build-asan:
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_SANITIZE=ON -DQV_REQUIRE_TESTS=ON -DQV_WERROR=ON
	cmake --build build-asan -j $(JOBS)

build-fuzz:
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_FUZZ=ON -DQV_WERROR=ON
	cmake --build build-fuzz -j $(JOBS)

build-tsan:
	cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_TSAN=ON -DQV_REQUIRE_TESTS=ON -DQV_WERROR=ON
	cmake --build build-tsan -j $(JOBS)

# Only the program: no test framework needed. The shipped book is found through
# DB_DIRECTORY unless the caller points it elsewhere.
run:
	bash tools/need_packages.sh run
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DQV_NATIVE=$(NATIVE)
	cmake --build build -j $(JOBS) --target quorvanel
	DB_DIRECTORY="$${DB_DIRECTORY:-$(CURDIR)/data}" ./build/quorvanel

# The release tests include building the Debian package and checking it unpacked.
test:
	bash tools/need_packages.sh test
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DQV_REQUIRE_TESTS=ON -DQV_NATIVE=$(NATIVE) -DQV_WERROR=ON
	cmake --build build -j $(JOBS)
	$(MAKE) build-asan
	ctest --test-dir build --output-on-failure -j $(JOBS)
	ctest --test-dir build-asan --output-on-failure -j $(JOBS)
	$(MAKE) build-tsan
	ctest --test-dir build-tsan --output-on-failure -j $(JOBS)
	$(MAKE) build-fuzz
	ctest --test-dir build-fuzz --output-on-failure -j $(JOBS)

bench: build
	./build/bench/qv_bench

# quorvanel_VERSION_amd64.deb in the top directory: apt-get install ./quorvanel_*.deb
deb:
	bash tools/need_packages.sh deb
	JOBS=$(JOBS) bash packaging/build_deb.sh . build-deb .

clean:
	rm -rf build build-asan build-fuzz build-tsan build-deb quorvanel_*.deb
