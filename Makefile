# Every target installs what it is missing first (scripts/bootstrap is quick when nothing is).
.PHONY: run test build frontend shell install bench serve clean

PREFIX ?= /usr/local
RELEASE_DIR := build/release

bootstrap:
	@scripts/bootstrap

frontend: bootstrap
	cd frontend && npm run --silent build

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

install: build
	scripts/build-shell $(RELEASE_DIR) Release -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	cmake --install $(RELEASE_DIR)
	scripts/ensure-reset-code

bench: build
	@bench/run

clean:
	rm -rf build frontend/dist
