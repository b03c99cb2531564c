# The Debian package of the window (sorvane), the command line (sorvane-cli), the desktop entry,
# the icon and the manual: everything the build installs, under /usr. The package goes into the
# build folder as sorvane_<version>_<architecture>.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sorvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Sorvane developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arranges photos and other files into folders by date")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Sorvane copies or moves a folder tree of photos and other files into a new tree ordered by "
  "the shooting date or the last-write time, and renames them on the way. A preview shows "
  "where every file would go before anything is touched. The interface is Korean; "
  "sorvane-cli does the same from the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# The libraries the programs link to are found by dpkg-shlibdeps; these the windows need as well:
# Qt's window system plugins, its Korean texts, the dialog font, and Qt's image plugins, which
# decode the preview's WebP and TIFF thumbnails.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, qt6-translations-l10n, fonts-nanum, qt6-image-formats-plugins")
# Opens the manual in the desktop's browser.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
