# The release and its Debian package. The version is the project's; with the release's date and
# the maintainer below it goes into the About box, the window's title, --version, the manual
# pages, the changelog and the AppStream data (packaging/). `cmake --build build --target
# package` makes build/sorvane_<version>_<architecture>.deb of everything the build installs,
# under /usr.
set(SORVANE_RELEASE_DATE 2017-06-25)
set(SORVANE_MAINTAINER "Sorvane developers <maintainers@users.noreply.c-seed-ac1cef4a.example>")

string(REPLACE "-" "." SORVANE_RELEASE_DATE_DOTTED ${SORVANE_RELEASE_DATE})
add_compile_definitions(SORVANE_RELEASE_DATE="${SORVANE_RELEASE_DATE}"
                        SORVANE_RELEASE_DATE_DOTTED="${SORVANE_RELEASE_DATE_DOTTED}")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sorvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${SORVANE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${SORVANE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arranges photos and other files into folders by date")
# The lines of the long description: dpkg shows them as they are, so none is longer than 79.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Sorvane copies or moves a folder tree of photos, videos and other files into\n"
  "a new tree ordered by the capture date (or the date in the name, or the\n"
  "last-write time), and renames them on the way. A preview shows where every\n"
  "file would go before anything is touched; a run never overwrites a file,\n"
  "skips files already in the library and can be undone. The interface is\n"
  "Korean; sorvane-cli does the same from the command line and scripts.")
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
