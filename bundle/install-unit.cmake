# Runs when installing: writes the service's unit with the absolute paths of
# the program and its data under the prefix installed to, then installs it
# into that prefix's systemd system unit folder. The caller sets the
# tidewell_unit_* variables.
set(bindir "${CMAKE_INSTALL_PREFIX}/${tidewell_unit_bindir}")
set(datadir "${CMAKE_INSTALL_PREFIX}/${tidewell_unit_datadir}")
set(port "${tidewell_unit_port}")
configure_file("${tidewell_unit_template}" "${tidewell_unit_built}" @ONLY)
file(INSTALL "${tidewell_unit_built}" DESTINATION "${CMAKE_INSTALL_PREFIX}/lib/systemd/system")
