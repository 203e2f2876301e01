# Thin entry points; the real work lives in scripts/ and CMake.
.PHONY: run test bench build setup clean package install uninstall
run:
	scripts/run
test:
	scripts/test
bench:
	scripts/bench
build:
	scripts/build
setup:
	scripts/setup
package:
	scripts/setup && scripts/build && cmake --build build --target package
install: package
	apt-get install -y ./build/package/tidewell_*.deb
uninstall:
	apt-get remove -y tidewell
clean:
	rm -rf build dist
