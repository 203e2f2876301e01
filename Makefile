# Thin entry points; the real work lives in scripts/ and CMake.
.PHONY: run test bench build setup clean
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
clean:
	rm -rf build dist
