# gcw_info_plist(<output>)
#
# Writes the application bundle's Info.plist to <output> from Info.plist.in:
# the product's name, identifier and version (the root CMakeLists.txt's), the
# least macOS it runs on (CMAKE_OSX_DEPLOYMENT_TARGET) and the .tlxc document
# type, which the bundle declares and opens. Usable from a configuration and
# from a script (cmake -P), which is how a build on any system checks it.
set(GCW_BUNDLE_DIR "${CMAKE_CURRENT_LIST_DIR}")

function(gcw_info_plist output)
  foreach(required GCW_PRODUCT_NAME GCW_PRODUCT_IDENTIFIER PROJECT_VERSION
                   CMAKE_OSX_DEPLOYMENT_TARGET)
    if(NOT ${required})
      message(FATAL_ERROR "The Info.plist needs ${required}")
    endif()
  endforeach()
  # The .tlxc file type, as the desktop's shared MIME database knows it too
  # (packaging/*.mime.xml).
  set(GCW_DOCUMENT_NAME "Global config file")
  set(GCW_DOCUMENT_TYPE "${GCW_PRODUCT_IDENTIFIER}.tlxc")
  set(GCW_DOCUMENT_EXTENSION "tlxc")
  set(GCW_DOCUMENT_MIME_TYPE "application/x-tlxc")
  configure_file("${GCW_BUNDLE_DIR}/Info.plist.in" "${output}" @ONLY)
endfunction()
