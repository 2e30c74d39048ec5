# cmake -DOUTPUT=<file> -DGCW_PRODUCT_NAME=... -DGCW_PRODUCT_IDENTIFIER=...
#       -DPROJECT_VERSION=... -DCMAKE_OSX_DEPLOYMENT_TARGET=... -P write_info_plist.cmake
#
# Writes the bundle's Info.plist as the Apple build's configuration does, on
# any system.
include("${CMAKE_CURRENT_LIST_DIR}/../../host/bundle/info_plist.cmake")
gcw_info_plist("${OUTPUT}")
