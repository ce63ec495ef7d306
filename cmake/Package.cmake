# `cpack -G DEB` in a build directory makes an installable Debian package of the install layout under /usr.
set(CPACK_PACKAGE_NAME ostrivan-media-viewer)
set(CPACK_PACKAGE_VENDOR "Ostrivan")
set(CPACK_PACKAGE_CONTACT "Ostrivan Media Viewer developers <dev@ostrivan.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Review a video or audio file with time-stamped notes")
set(CPACK_PACKAGE_DESCRIPTION "Plays one video or audio file, keeps time-stamped review notes beside it, \
exports them for Audacity and Kdenlive, previews and exports local picture and sound effects, and writes \
captions with a local speech recogniser.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
# Libraries the binaries link come from dpkg-shlibdeps; what they only load or run is named here:
# libVLC's decoders and video output are plug-ins, and effects run the ffmpeg program.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "vlc-plugin-base, vlc-plugin-video-output, ffmpeg")
include(CPack)
