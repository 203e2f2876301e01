# Runs when installing: writes the service's units (the service and the
# socket that holds its address) with the absolute paths of the program and
# its data under the prefix installed to, then installs them into that
# prefix's systemd system unit folder. The caller sets the tidewell_unit_*
# variables.
set(bindir "${CMAKE_INSTALL_PREFIX}/${tidewell_unit_bindir}")
set(datadir "${CMAKE_INSTALL_PREFIX}/${tidewell_unit_datadir}")
set(port "${tidewell_unit_port}")
foreach(unit tidewell-service.service tidewell-service.socket)
  configure_file("${tidewell_unit_source}/${unit}.in" "${tidewell_unit_built}/${unit}" @ONLY)
  file(INSTALL "${tidewell_unit_built}/${unit}" DESTINATION "${CMAKE_INSTALL_PREFIX}/lib/systemd/system")
endforeach()
