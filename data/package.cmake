# The Debian package: `cmake --workflow --preset package` configures a Release build for
# /usr, builds it and runs `cpack -G DEB`, which packs what `cmake --install` installs.
# dpkg-shlibdeps finds the libraries the program links and so its dependencies.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME plotwyn)
set(CPACK_PACKAGE_VENDOR "The Plotwyn developers")
set(CPACK_PACKAGE_CONTACT "The Plotwyn developers <plotwyn@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "keyboard-driven, DOS-style hex map editor")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The extended description, below the summary (CPack indents its lines).
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Plotwyn builds hexagon maps for board and role-playing games: a library of
small vector icons placed on the cells of a hexagon map, saved as text files,
exported as PCX, PNG, SVG, PDF (also true-scale posters) or Tiled maps, and
printed on LaserJet-compatible printers. It works in the DOS style, in a
desktop window or headless from a key script.")
include(CPack)
