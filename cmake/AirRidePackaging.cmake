# `cpack -G DEB` in the build folder makes the Debian package. The libraries
# come from the binaries (dpkg-shlibdeps); the QML modules and Qt platform
# plugins the app loads at run time are named here, as no binary links them.
set(CPACK_PACKAGE_NAME zarvek-airride)
set(CPACK_PACKAGE_VENDOR "Zarvek Studio")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Remote control for a car's air suspension")
# Lines of at most 80 characters, as Debian's tools show them.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Talks to the air-suspension controller fitted to a car over Bluetooth Low\n"
    "Energy: live pressures, raising and lowering the axles, the automatic\n"
    "pressure hold and sensor calibration. Includes airride-console, which looks\n"
    "at a controller from a terminal, a built-in simulated controller, and\n"
    "airride-peripheral, which runs that simulated controller as a real\n"
    "Bluetooth peripheral.")
set(CPACK_PACKAGE_CONTACT "${AIRRIDE_PACKAGE_MAINTAINER}")
# Stripped as Debian strips (dh_strip): also the compiler's notes and comments,
# which cpack's own stripping keeps.
set(CPACK_STRIP_FILES OFF)
set(CPACK_AIRRIDE_STRIP "${CMAKE_STRIP}")
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/AirRideStrip.cmake)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${AIRRIDE_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# QtQuick with QtQml (and its Models and WorkerScript), the controls in the
# Fusion style with their templates, the layouts, the log section's charts;
# X11 and Wayland (phones).
string(CONCAT CPACK_DEBIAN_PACKAGE_DEPENDS
    "qml6-module-qtqml, qml6-module-qtqml-models, qml6-module-qtqml-workerscript, qml6-module-qtquick, "
    "qml6-module-qtquick-controls, qml6-module-qtquick-templates, qml6-module-qtquick-layouts, qml6-module-qtcharts, "
    "qt6-qpa-plugins, qt6-wayland")
# The photo dialog, Qt's own texts in the user's language, a Secret Service for
# the PINs and the Bluetooth daemon: the app runs without each (and says what is
# missing).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qml6-module-qtquick-dialogs, qt6-translations-l10n, gnome-keyring | org.freedesktop.secrets, bluez")

include(CPack)
