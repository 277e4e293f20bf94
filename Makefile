# Front door: `make demo` runs the program on the simulated modem,
# `make test` checks the formatting, then builds and runs every test, under
# ASan + UBSan those that need it and under TSan those of the serial reader
# thread. `make build`, `make demo` and `make install` build
# the program alone and need only its own packages; the tests and
# benchmarks, and the packages they need, come with `make test` and
# `make bench`. Warnings are errors in the test builds only.

BUILD ?= build
TEST_BUILD ?= build-test
SANITIZE_BUILD ?= build-sanitize
THREAD_BUILD ?= build-thread
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -G Ninja
# Whether $(BUILD) holds the tests too: on where `make test` checks the
# install of its own build.
HORODIAL_TESTS ?= OFF

.PHONY: all deps test-deps build test-build demo test test-plain test-plain-cpu \
  test-plain-wall-clock sanitize-build sanitize-build-idle test-sanitize test-sanitizers test-thread thread-build-idle layers bench \
  format format-check clean install uninstall check-docs check-install

all: build

deps:
	@tools/ensure-deps build

test-deps:
	@tools/ensure-deps test

build: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=g++ \
	  -DHORODIAL_TESTS=$(HORODIAL_TESTS)
	cmake --build $(BUILD) -j $(JOBS)

# The demo runs in a folder of its own. Only when it makes the folder does
# it write a settings file of the start-up values there, so with the file
# deleted the demo shows the screen for a missing file (Return there makes
# a new one); deleting the folder starts over. The folder is made under
# another name and renamed, so it never stands without the file.
DEMO_DIR ?= $(BUILD)/demo
DEMO_SETTINGS = '"COM1:"\r\n" "\r\n"PLS IDENTIFY"\r\n"ATZ"\r\n"ATE1F1M1Q0V1S0=0"\r\n"ATDT1202"\r\n"CONNECT"\r\n"NO CARRIER"\r\n2\r\n0\r\n'

demo: build
	test -d $(DEMO_DIR) || { rm -rf $(DEMO_DIR).new && mkdir -p $(DEMO_DIR).new && \
	  printf $(DEMO_SETTINGS) > $(DEMO_DIR).new/HD340.DAT && mv $(DEMO_DIR).new $(DEMO_DIR); }
	cd $(DEMO_DIR) && $(CURDIR)/$(BUILD)/horodial --simulate -f HD340.DAT

# The format, layering and documentation checks first, then the plain
# build. Its tests run while the sanitizer build compiles beside them at
# idle priority (SCHED_IDLE: it takes only the CPU time they leave while
# they wait; beside the plain build it would slow that down). The
# sanitizer's tests run so while the ThreadSanitizer build compiles; then
# its tests and the installation. On a machine with cores to spare (WIDE:
# eight or more) all the sanitizers' work runs beside the plain build's
# tests, which mostly wait; on a smaller one the CPU it would take could
# make the wall-clock tests late, so it follows them.
WIDE ?= $(shell [ $(JOBS) -ge 8 ] && echo yes)

test: test-deps format-check layers check-docs
	$(MAKE) --no-print-directory test-build
ifeq ($(WIDE),yes)
	$(MAKE) --no-print-directory -j 2 --output-sync=recurse test-plain test-sanitizers
else
	$(MAKE) --no-print-directory -j 2 --output-sync=recurse test-plain sanitize-build-idle
	$(MAKE) --no-print-directory test-sanitizers
endif
	$(MAKE) --no-print-directory check-install BUILD=$(TEST_BUILD) HORODIAL_TESTS=ON

# No folder of src/ includes a higher layer (the README's Layout), and the
# check itself catches the includes it is there for.
layers:
	tools/check-layers
	tools/check-layers-test

# The program, the tests and the benchmarks.
test-build: test-deps
	cmake -S . -B $(TEST_BUILD) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_COMPILER=g++ -DHORODIAL_WERROR=ON -DHORODIAL_TESTS=ON
	cmake --build $(TEST_BUILD) -j $(JOBS)

# Most end-to-end tests spend their time waiting on the program, so the
# tests run with more jobs than cores: TEST_JOBS for those that also need
# the CPU, WAIT_JOBS for those that sleep on the wall clock (label
# wall-clock), which run after the others.
TEST_JOBS ?= $(shell echo $$(( $(JOBS) * 4 )))
WAIT_JOBS ?= 16

test-plain: test-build
	$(MAKE) --no-print-directory test-plain-cpu
	$(MAKE) --no-print-directory test-plain-wall-clock

test-plain-cpu: test-build
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(TEST_JOBS) -LE wall-clock

test-plain-wall-clock: test-build
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(WAIT_JOBS) -L wall-clock

SANITIZE_CONFIGURE = cmake -S . -B $(SANITIZE_BUILD) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_COMPILER=clang++ -DHORODIAL_SANITIZE=ON -DHORODIAL_WERROR=ON -DHORODIAL_TESTS=ON

sanitize-build: test-deps
	$(SANITIZE_CONFIGURE)
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)

sanitize-build-idle: test-deps
	$(SANITIZE_CONFIGURE)
	chrt --idle 0 cmake --build $(SANITIZE_BUILD) -j $(JOBS)

# Under the sanitizers: the unit tests and the fuzz targets of that build,
# then the end-to-end tests of the plain build on its program, but for
# what the unit tests reach already (label plain-only) and the harness's
# own tests.
# The unit test shards and fuzz targets mostly compute; twice the cores
# cover the shards' waits.
SANITIZE_TEST_JOBS ?= $(shell echo $$(( $(JOBS) * 2 )))
# The plain build's end-to-end tests run from a ctest folder of their own
# in the sanitizer build, so that this run and one of the plain build's
# own may go side by side.
SANITIZED_E2E_ROOT = $(SANITIZE_BUILD)/plain-e2e
SANITIZED_E2E = cd $(SANITIZED_E2E_ROOT) && \
  HORODIAL_PROGRAM=$(abspath $(SANITIZE_BUILD))/horodial ctest --output-on-failure --no-tests=error

# The sanitizer build, its tests beside the ThreadSanitizer build, then
# the ThreadSanitizer's tests.
test-sanitizers:
	$(MAKE) --no-print-directory sanitize-build-idle
	$(MAKE) --no-print-directory -j 2 --output-sync=recurse test-sanitize thread-build-idle
	$(MAKE) --no-print-directory test-thread

# The unit tests and fuzz targets at a lower priority than the plain
# build's wall-clock tests that may run beside them. The end-to-end tests
# are the plain build's (`make test-build` first): configuring that build
# again here could meet its own tests' configuring it beside.
test-sanitize: sanitize-build
	cd $(SANITIZE_BUILD) && nice -n 10 ctest --output-on-failure -j $(SANITIZE_TEST_JOBS)
	mkdir -p $(SANITIZED_E2E_ROOT)
	echo 'subdirs("$(abspath $(TEST_BUILD))/tests/e2e")' > $(SANITIZED_E2E_ROOT)/CTestTestfile.cmake
	$(SANITIZED_E2E) -L e2e -LE 'wall-clock|plain-only|harness' -j $(TEST_JOBS)
	$(SANITIZED_E2E) -L wall-clock -LE 'plain-only|harness' -j $(WAIT_JOBS)

# Under ThreadSanitizer: the tests of the serial port's reader thread, a
# small binary of its own built alone in a clang build folder of its own
# (TSan's flags cannot join the other sanitizers'). tools/run-tsan runs it
# where the kernel lets TSan map its memory.
THREAD_CONFIGURE = cmake -S . -B $(THREAD_BUILD) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_COMPILER=clang++ -DHORODIAL_WERROR=ON -DHORODIAL_TESTS=ON
THREAD_TARGET = --target horodial_thread_tests

thread-build-idle: test-deps
	$(THREAD_CONFIGURE)
	chrt --idle 0 cmake --build $(THREAD_BUILD) -j $(JOBS) $(THREAD_TARGET)

test-thread: test-deps
	$(THREAD_CONFIGURE)
	cmake --build $(THREAD_BUILD) -j $(JOBS) $(THREAD_TARGET)
	tools/run-tsan $(THREAD_BUILD)/tests/horodial_thread_tests --gtest_brief=1

# Installs the binary of the normal build (stripped; INSTALL_STRIP=0 keeps
# its symbols and debug information for a packager's own tools), the manual
# page and the example systemd units, the paths they name made those of the
# install. With DESTDIR (a staging folder) it needs no root:
#   make install PREFIX=/usr DESTDIR=/tmp/stage
# `make uninstall` with the same PREFIX and DESTDIR removes those files.
PREFIX ?= /usr/local
DESTDIR ?=
BINDIR ?= $(PREFIX)/bin
MANDIR ?= $(PREFIX)/share/man
DOCDIR ?= $(PREFIX)/share/doc/horodial
INSTALL_STRIP ?= 1
STRIP ?= strip
MAN_PAGE = man/horodial.1
UNITS = dist/systemd/horodial.service dist/systemd/horodial.timer
INSTALLED_MAN_PAGE = $(DESTDIR)$(MANDIR)/man1/horodial.1
INSTALLED_UNITS = $(addprefix $(DESTDIR)$(DOCDIR)/examples/,$(notdir $(UNITS)))

# The sources name the default prefix's paths.
INSTALL_PATHS = sed -e 's|/usr/local/bin|$(BINDIR)|g' \
  -e 's|/usr/local/share/doc/horodial|$(DOCDIR)|g' -e 's|/usr/local|$(PREFIX)|g'
# install_text SOURCE TARGET: the source with the installed paths, mode 0644,
# in place only once written whole.
install_text = $(INSTALL_PATHS) $(1) > $(2).tmp && chmod 0644 $(2).tmp && mv $(2).tmp $(2)

install: build
	install -d $(DESTDIR)$(BINDIR) $(DESTDIR)$(MANDIR)/man1 $(DESTDIR)$(DOCDIR)/examples
	install -m 0755 $(if $(filter 1,$(INSTALL_STRIP)),-s --strip-program=$(STRIP)) \
	  $(BUILD)/horodial $(DESTDIR)$(BINDIR)/horodial
	$(call install_text,$(MAN_PAGE),$(INSTALLED_MAN_PAGE))
	$(foreach unit,$(UNITS),$(call install_text,$(unit),$(DESTDIR)$(DOCDIR)/examples/$(notdir $(unit))) &&) true

# The folders of the documentation are the program's own; the others shared.
uninstall:
	rm -f $(DESTDIR)$(BINDIR)/horodial $(INSTALLED_MAN_PAGE) $(INSTALLED_UNITS)
	for dir in $(DESTDIR)$(DOCDIR)/examples $(DESTDIR)$(DOCDIR); do \
	  [ ! -d $$dir ] || rmdir --ignore-fail-on-non-empty $$dir || exit 1; \
	done

# The manual page without warnings (man --warnings, mandoc -Tlint where
# installed) and the units through systemd-analyze verify (skipped where it
# is absent or cannot run).
check-docs: test-deps
	tests/docs/check-docs $(MAN_PAGE) $(UNITS)

# make install into a scratch folder: the files, their modes, the units.
check-install:
	tests/install/check-install

bench: test-build
	for screen in title missing menu; do ./$(TEST_BUILD)/bench/bench_title_hold $$screen; done
	./$(TEST_BUILD)/bench/bench_clock_accuracy 20
	./$(TEST_BUILD)/bench/bench_terminal

FORMAT_SOURCES = find src tests bench -name '*.cpp' -o -name '*.h'

format: test-deps
	$(FORMAT_SOURCES) | xargs clang-format -i

# Fails, naming each file and line, where a source is not formatted.
format-check: test-deps
	$(FORMAT_SOURCES) | xargs clang-format --dry-run --Werror

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(SANITIZE_BUILD) $(THREAD_BUILD)
