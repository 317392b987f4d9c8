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

# The macOS the app asks for (LSMinimumSystemVersion in resources/macos/Info.plist.in) is the
# binary's deployment target, set at the top of CMakeLists.txt: the API floor of the adapters
# (14.0, ScreenCaptureKit's screenshot manager). Whether the restricted menu-bar mode exists is
# not a documented fact of any release: the app checks the private framework at run time and
# says "Hiding is unavailable" where it is missing.
# The architectures of the app and the libraries it links (the macos preset: both, for one
# download that runs on every Mac). The tests stay native: GoogleTest comes from the build
# machine's package manager with its own architecture only.
set(TUCKLY_APP_ARCHITECTURES "" CACHE STRING "Architectures of Tuckly.app, e.g. arm64;x86_64; empty: the build machine's")
set(TUCKLY_BUNDLE_IDENTIFIER "com.quillmoor.tuckly")
# "-" signs ad hoc: the app runs, but macOS forgets its Accessibility and Screen Recording
# grants at every rebuild. A stable identity (e.g. "Developer ID Application: ...") keeps them.
set(TUCKLY_CODESIGN_IDENTITY "-" CACHE STRING "codesign identity for Tuckly.app; - signs ad hoc")
# Notarization asks for the hardened runtime and a secure timestamp: the release workflow signs
# with "--options=runtime;--timestamp".
set(TUCKLY_CODESIGN_OPTIONS "" CACHE STRING "further codesign options for Tuckly.app (a list)")

# The adapters: every .mm of src/mac but the entry point, as a library that the app and the
# contract tests share. Checked with the same warnings as scripts/check-mac.sh on Linux.
file(GLOB TUCKLY_MAC_SOURCES CONFIGURE_DEPENDS src/mac/*.mm)
set(TUCKLY_MAC_MAIN ${CMAKE_CURRENT_SOURCE_DIR}/src/mac/main.mm)
list(REMOVE_ITEM TUCKLY_MAC_SOURCES ${TUCKLY_MAC_MAIN})

file(STRINGS ${CMAKE_CURRENT_SOURCE_DIR}/cmake/objcxx-flags.txt TUCKLY_OBJCXX_FLAGS REGEX "^-")
if(TUCKLY_WERROR)
  list(APPEND TUCKLY_OBJCXX_FLAGS -Werror)
endif()
add_library(tuckly_mac_warnings INTERFACE)
target_compile_options(tuckly_mac_warnings INTERFACE ${TUCKLY_OBJCXX_FLAGS})

add_library(tuckly_mac STATIC ${TUCKLY_MAC_SOURCES})
target_link_libraries(tuckly_mac PUBLIC tuckly_core
                      "-framework Foundation" "-framework AppKit" "-framework ApplicationServices"
                      "-framework CoreGraphics" "-framework ScreenCaptureKit"
                      "-framework ServiceManagement" "-framework UniformTypeIdentifiers"
                      PRIVATE tuckly_mac_warnings)
# Keep every Objective-C class and category of the static library in what links it, including
# those that only the runtime looks up.
target_link_options(tuckly_mac INTERFACE -ObjC)

# Every language's string tables, each in its .lproj folder of the bundle's Resources.
file(GLOB TUCKLY_STRINGS CONFIGURE_DEPENDS
     ${CMAKE_CURRENT_SOURCE_DIR}/resources/macos/*.lproj/Localizable.strings
     ${CMAKE_CURRENT_SOURCE_DIR}/resources/macos/*.lproj/Localizable.stringsdict)
foreach(table IN LISTS TUCKLY_STRINGS)
  get_filename_component(lproj ${table} DIRECTORY)
  get_filename_component(lproj ${lproj} NAME)
  set_source_files_properties(${table} PROPERTIES MACOSX_PACKAGE_LOCATION Resources/${lproj})
endforeach()

add_executable(Tuckly MACOSX_BUNDLE ${TUCKLY_MAC_MAIN} ${TUCKLY_STRINGS})
target_link_libraries(Tuckly PRIVATE tuckly_mac tuckly_mac_warnings)
set_target_properties(Tuckly PROPERTIES
  OUTPUT_NAME Tuckly
  MACOSX_BUNDLE_INFO_PLIST ${CMAKE_CURRENT_SOURCE_DIR}/resources/macos/Info.plist.in)

if(TUCKLY_APP_ARCHITECTURES)
  set_target_properties(tuckly_core tuckly_mac Tuckly PROPERTIES
                        OSX_ARCHITECTURES "${TUCKLY_APP_ARCHITECTURES}")
endif()

# Checking and signing come last, after the build has copied the resources into the bundle:
# a post-link step would not run when only a resource changed, and the bundle's signature
# (which covers every file in it) would no longer verify. The property lists must parse, or
# the app would show its string table's keys.
find_program(TUCKLY_PLUTIL plutil REQUIRED)
find_program(TUCKLY_CODESIGN codesign REQUIRED)
set(TUCKLY_SIGNED_STAMP ${CMAKE_CURRENT_BINARY_DIR}/Tuckly.signed)
add_custom_command(OUTPUT ${TUCKLY_SIGNED_STAMP}
  COMMAND ${TUCKLY_PLUTIL} -lint ${TUCKLY_STRINGS}
  COMMAND ${TUCKLY_PLUTIL} -lint $<TARGET_BUNDLE_CONTENT_DIR:Tuckly>/Info.plist
  COMMAND ${TUCKLY_CODESIGN} --force ${TUCKLY_CODESIGN_OPTIONS} --sign ${TUCKLY_CODESIGN_IDENTITY}
          $<TARGET_BUNDLE_DIR:Tuckly>
  COMMAND ${CMAKE_COMMAND} -E touch ${TUCKLY_SIGNED_STAMP}
  DEPENDS Tuckly ${TUCKLY_STRINGS} $<TARGET_BUNDLE_CONTENT_DIR:Tuckly>/Info.plist
  COMMENT "Checking the bundle's property lists and signing Tuckly.app"
  VERBATIM)
add_custom_target(tuckly_signed_app ALL DEPENDS ${TUCKLY_SIGNED_STAMP})

# The adapters' own tests that need Objective-C (tests/mac/*.mm) join the same test binary.
file(GLOB TUCKLY_MAC_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/mac/*.mm)
set(TUCKLY_OBJC_TEST_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tests/contract/mac_contract_backend.mm
    ${TUCKLY_MAC_TEST_SOURCES})
set(TUCKLY_OBJC_TEST_LIBRARIES tuckly_mac)
set_source_files_properties(${TUCKLY_OBJC_TEST_SOURCES} PROPERTIES
                            COMPILE_OPTIONS "${TUCKLY_OBJCXX_FLAGS}")
