# The Mac app and the build without the simulator.
#
# On macOS the simulator is not built (TUCKLY_BUILD_SIM is off there): the core, its tests that
# do not need the simulator, the AppKit adapters (src/mac), the Tuckly.app bundle and the port
# contract tests against the adapters. The Linux build does not read anything below
# `if(APPLE)`.

# Drops from a list of test sources those that need the simulated macOS: a source needs it when
# it, or a test header it includes (followed through further test headers), includes a header
# of src/sim.
function(tuckly_sources_without_sim sources_var)
  set(kept)
  foreach(source IN LISTS ${sources_var})
    set(pending "${source}")
    set(seen)
    set(needs_sim FALSE)
    while(pending AND NOT needs_sim)
      list(POP_FRONT pending file)
      list(APPEND seen "${file}")
      file(STRINGS "${file}" includes REGEX "^#include \"[^\"]+\"")
      foreach(line IN LISTS includes)
        string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
        if(header MATCHES "^sim/")
          set(needs_sim TRUE)
          break()
        endif()
        get_filename_component(folder "${file}" DIRECTORY)
        foreach(candidate "${folder}/${header}" "${CMAKE_CURRENT_SOURCE_DIR}/tests/${header}")
          if(EXISTS "${candidate}" AND NOT candidate IN_LIST seen)
            list(APPEND pending "${candidate}")
            break()
          endif()
        endforeach()
      endforeach()
    endwhile()
    if(NOT needs_sim)
      list(APPEND kept "${source}")
    endif()
  endforeach()
  set(${sources_var} "${kept}" PARENT_SCOPE)
endfunction()

# The Objective-C++ test sources (the contracts' Mac backend, the adapters' own tests) and what
# they link: only on Apple.
set(TUCKLY_OBJC_TEST_SOURCES)
set(TUCKLY_OBJC_TEST_LIBRARIES)

if(NOT APPLE)
  return()
endif()

enable_language(OBJCXX)

# The macOS the app asks for (LSMinimumSystemVersion): the API floor of the adapters (14.0,
# ScreenCaptureKit's screenshot manager), as the binary's CMAKE_OSX_DEPLOYMENT_TARGET. Whether
# the restricted menu-bar mode exists is not a documented fact of any release: the app checks
# the private framework at run time and says "Hiding is unavailable" where it is missing.
set(TUCKLY_MACOS_MINIMUM "14.0" CACHE STRING "LSMinimumSystemVersion of Tuckly.app")
set(TUCKLY_BUNDLE_IDENTIFIER "com.quillmoor.tuckly")
# "-" signs ad hoc: the app runs, but macOS forgets its Accessibility and Screen Recording
# grants at every rebuild. A stable identity (e.g. "Developer ID Application: ...") keeps them.
set(TUCKLY_CODESIGN_IDENTITY "-" CACHE STRING "codesign identity for Tuckly.app; - signs ad hoc")

# The adapters: every .mm of src/mac but the entry point, as a library that the app and the
# contract tests share. Checked with the same warnings as scripts/check-mac.sh on Linux.
file(GLOB TUCKLY_MAC_SOURCES CONFIGURE_DEPENDS src/mac/*.mm)
set(TUCKLY_MAC_MAIN ${CMAKE_CURRENT_SOURCE_DIR}/src/mac/main.mm)
list(REMOVE_ITEM TUCKLY_MAC_SOURCES ${TUCKLY_MAC_MAIN})

add_library(tuckly_mac_warnings INTERFACE)
target_compile_options(tuckly_mac_warnings INTERFACE -fobjc-arc -Wall -Wextra)
if(TUCKLY_WERROR)
  target_compile_options(tuckly_mac_warnings INTERFACE -Werror)
endif()

add_library(tuckly_mac STATIC ${TUCKLY_MAC_SOURCES})
target_link_libraries(tuckly_mac PUBLIC tuckly_core
                      "-framework Foundation" "-framework AppKit" "-framework ApplicationServices"
                      "-framework CoreGraphics" "-framework ScreenCaptureKit"
                      "-framework ServiceManagement" "-framework UniformTypeIdentifiers"
                      PRIVATE tuckly_mac_warnings)
# Keep every Objective-C class and category of the static library in what links it, including
# those that only the runtime looks up.
target_link_options(tuckly_mac INTERFACE -ObjC)

set(TUCKLY_STRINGS ${CMAKE_CURRENT_SOURCE_DIR}/resources/macos/en.lproj/Localizable.strings)
set_source_files_properties(${TUCKLY_STRINGS} PROPERTIES MACOSX_PACKAGE_LOCATION Resources/en.lproj)

add_executable(Tuckly MACOSX_BUNDLE ${TUCKLY_MAC_MAIN} ${TUCKLY_STRINGS})
target_link_libraries(Tuckly PRIVATE tuckly_mac tuckly_mac_warnings)
set_target_properties(Tuckly PROPERTIES
  OUTPUT_NAME Tuckly
  MACOSX_BUNDLE_INFO_PLIST ${CMAKE_CURRENT_SOURCE_DIR}/resources/macos/Info.plist.in)

# The string table must parse as a property list, or the app would show its keys.
find_program(TUCKLY_PLUTIL plutil REQUIRED)
find_program(TUCKLY_CODESIGN codesign REQUIRED)
add_custom_command(TARGET Tuckly POST_BUILD
  COMMAND ${TUCKLY_PLUTIL} -lint ${TUCKLY_STRINGS}
  COMMAND ${TUCKLY_PLUTIL} -lint $<TARGET_BUNDLE_CONTENT_DIR:Tuckly>/Info.plist
  COMMAND ${TUCKLY_CODESIGN} --force --sign ${TUCKLY_CODESIGN_IDENTITY} $<TARGET_BUNDLE_DIR:Tuckly>
  COMMENT "Checking the bundle's property lists and signing Tuckly.app"
  VERBATIM)

# The adapters' own tests that need Objective-C (tests/mac/*.mm) join the same test binary.
file(GLOB TUCKLY_MAC_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/mac/*.mm)
set(TUCKLY_OBJC_TEST_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tests/contract/mac_contract_backend.mm
    ${TUCKLY_MAC_TEST_SOURCES})
set(TUCKLY_OBJC_TEST_LIBRARIES tuckly_mac)
set_source_files_properties(${TUCKLY_OBJC_TEST_SOURCES} PROPERTIES
                            COMPILE_OPTIONS "-fobjc-arc;-Wall;-Wextra;$<$<BOOL:${TUCKLY_WERROR}>:-Werror>")
