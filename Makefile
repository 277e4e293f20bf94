# Front door: `make demo` runs the program on the simulated modem,
# `make test` checks the formatting, then builds and runs every test (also
# under ASan + UBSan). Warnings are errors in the test builds only.

BUILD ?= build
TEST_BUILD ?= build-test
SANITIZE_BUILD ?= build-sanitize
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -G Ninja

.PHONY: all deps build demo test test-plain test-sanitize layers bench format format-check clean \
  install check-docs check-install

all: build

deps:
	@tools/ensure-deps

build: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=g++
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
	cd $(DEMO_DIR) && $(CURDIR)/$(BUILD)/horodial --simulate

# The format, layering and documentation checks first, then the two test
# builds one after the other, then the installation.
test: format-check layers check-docs
	$(MAKE) --no-print-directory test-plain
	$(MAKE) --no-print-directory test-sanitize
	$(MAKE) --no-print-directory check-install BUILD=$(TEST_BUILD)

# No folder of src/ includes a higher layer (the README's Layout).
layers:
	tools/check-layers

test-plain: deps
	cmake -S . -B $(TEST_BUILD) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_COMPILER=g++ -DHORODIAL_WERROR=ON
	cmake --build $(TEST_BUILD) -j $(JOBS)
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS)

test-sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_CXX_COMPILER=clang++ -DHORODIAL_SANITIZE=ON -DHORODIAL_WERROR=ON
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && ctest --output-on-failure -j $(JOBS)

# Installs the binary of the normal build, the manual page and the example
# systemd units (their ExecStart= naming the installed binary). With
# DESTDIR (a staging folder) it needs no root:
#   make install PREFIX=/usr DESTDIR=/tmp/stage
PREFIX ?= /usr/local
DESTDIR ?=
BINDIR ?= $(PREFIX)/bin
MANDIR ?= $(PREFIX)/share/man
DOCDIR ?= $(PREFIX)/share/doc/horodial
MAN_PAGE = man/horodial.1
UNITS = dist/systemd/horodial.service dist/systemd/horodial.timer

install: build
	install -d $(DESTDIR)$(BINDIR) $(DESTDIR)$(MANDIR)/man1 $(DESTDIR)$(DOCDIR)/examples
	install -m 0755 $(BUILD)/horodial $(DESTDIR)$(BINDIR)/horodial
	install -m 0644 $(MAN_PAGE) $(DESTDIR)$(MANDIR)/man1/horodial.1
	for unit in $(UNITS); do \
	  target=$(DESTDIR)$(DOCDIR)/examples/$$(basename $$unit); \
	  sed 's|^ExecStart=/usr/local/bin/horodial|ExecStart=$(BINDIR)/horodial|' $$unit > $$target.tmp && \
	  chmod 0644 $$target.tmp && mv $$target.tmp $$target || exit 1; \
	done

# The manual page without warnings (man --warnings, mandoc -Tlint where
# installed) and the units through systemd-analyze verify (skipped where it
# is absent or cannot run).
check-docs: deps
	tests/docs/check-docs $(MAN_PAGE) $(UNITS)

# make install into a scratch folder: the files, their modes, the units.
check-install:
	tests/install/check-install

bench: build
	for screen in title missing menu; do ./$(BUILD)/bench/bench_title_hold $$screen; done
	./$(BUILD)/bench/bench_clock_accuracy 20

FORMAT_SOURCES = find src tests bench -name '*.cpp' -o -name '*.h'

format: deps
	$(FORMAT_SOURCES) | xargs clang-format -i

# Fails, naming each file and line, where a source is not formatted.
format-check: deps
	$(FORMAT_SOURCES) | xargs clang-format --dry-run --Werror

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(SANITIZE_BUILD)
