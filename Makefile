# Every target installs what it is missing first (scripts/bootstrap is quick when nothing is).
# The front end is built again only when one of its files, its packages or its VITE_ settings
# changed; the shell's build then finds the embedded files unchanged and relinks nothing.
.PHONY: run test fuzz build frontend shell install bench serve clean bootstrap
.DELETE_ON_ERROR:

PREFIX ?= /usr/local
RELEASE_DIR := build/release

bootstrap:
	@scripts/bootstrap

FRONTEND_DIST := frontend/dist/index.html
FRONTEND_FILES := $(shell find frontend/src frontend/public frontend/build-plugins -type f) \
  $(wildcard frontend/index.html frontend/*.config.* frontend/tsconfig*.json frontend/.env*) \
  frontend/package.json frontend/package-lock.json
# The VITE_ variables of this run; the file is rewritten only when they differ from the last build's.
FRONTEND_SETTINGS := build/frontend-settings
$(shell mkdir -p build && env | grep '^VITE_' | LC_ALL=C sort >$(FRONTEND_SETTINGS).new; \
  cmp -s $(FRONTEND_SETTINGS).new $(FRONTEND_SETTINGS) || cp $(FRONTEND_SETTINGS).new $(FRONTEND_SETTINGS); \
  rm -f $(FRONTEND_SETTINGS).new)

# The same build writes the call layer the shell injects; a build folder from before it had one is
# built again.
CALL_LAYER := frontend/dist-shell/call-layer.js
.PHONY: missing-call-layer
# After bootstrap, whose npm ci renews the installed tree's marker when the packages changed.
$(FRONTEND_DIST): $(FRONTEND_FILES) $(FRONTEND_SETTINGS) frontend/node_modules/.package-lock.json \
  $(if $(wildcard $(CALL_LAYER)),,missing-call-layer) | bootstrap
	cd frontend && npm run --silent build
	@touch $@

frontend/node_modules/.package-lock.json: | bootstrap

frontend: bootstrap $(FRONTEND_DIST)

build: frontend
	@if [ -f shell/CMakeLists.txt ]; then scripts/build-shell $(RELEASE_DIR) Release; fi

# Starts the desktop application; without the shell, serves the built front end on loopback.
run: build
	@if [ -x $(RELEASE_DIR)/vitrova ]; then \
	  scripts/ensure-reset-code; \
	  exec $(RELEASE_DIR)/vitrova; \
	else \
	  node scripts/serve-frontend.mjs; \
	fi

test:
	@scripts/run-tests

# The fuzz targets, each for FUZZ_SECONDS (default 180).
fuzz: bootstrap
	@scripts/fuzz

install: build
	scripts/build-shell $(RELEASE_DIR) Release -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	cmake --install $(RELEASE_DIR)
	scripts/ensure-reset-code

bench: build
	@bench/run

clean:
	rm -rf build frontend/dist frontend/dist-shell
