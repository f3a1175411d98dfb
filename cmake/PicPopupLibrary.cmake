# The library that other programs link: `picpopup` (PicPopup::PicPopup), made of the objects of
# the two internal archives, the forms layer (picpopup_forms) and the menu (picpopup_menu).
#   shared (the default)      libpicpopup.so.1: exports only what the public headers mark
#                             PICPOPUP_EXPORT; Qt's private API and libxcb stay inside it.
#   -DBUILD_SHARED_LIBS=OFF   libpicpopup.a: the same objects as one archive.
# The programs of this tree (demo, tests, benchmark, fuzzer) use the layer's internals, so they link
# the internal archives directly, not this library.

if(NOT DEFINED BUILD_SHARED_LIBS OR BUILD_SHARED_LIBS)
  set(PICPOPUP_LIBRARY_TYPE SHARED)
else()
  set(PICPOPUP_LIBRARY_TYPE STATIC)
endif()

# Hidden by default: a name leaves the shared object only when its declaration says
# PICPOPUP_EXPORT (Global.h). The internal archives are compiled the same way, as they are its
# objects.
set_target_properties(picpopup_forms picpopup_menu PROPERTIES
  CXX_VISIBILITY_PRESET hidden
  VISIBILITY_INLINES_HIDDEN ON)

add_library(picpopup ${PICPOPUP_LIBRARY_TYPE}
  $<TARGET_OBJECTS:picpopup_forms>
  $<TARGET_OBJECTS:picpopup_menu>)
add_library(PicPopup::PicPopup ALIAS picpopup)
set_target_properties(picpopup PROPERTIES
  EXPORT_NAME PicPopup
  VERSION ${PROJECT_VERSION}
  SOVERSION ${PROJECT_VERSION_MAJOR}
  POSITION_INDEPENDENT_CODE ON)
target_include_directories(picpopup
  PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include> $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
target_compile_features(picpopup PUBLIC cxx_std_20)
# The public headers name Qt's Core, Gui and Widgets types. Qt's private API needs no target
# here: its headers were used by the objects already, and its symbols are in Qt6::Gui.
target_link_libraries(picpopup PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets)
if(PICPOPUP_LIBRARY_TYPE STREQUAL "SHARED")
  set(picpopup_exports ${CMAKE_CURRENT_LIST_DIR}/PicPopupExports.map)
  target_link_options(picpopup PRIVATE "LINKER:--version-script=${picpopup_exports}")
  set_property(TARGET picpopup APPEND PROPERTY LINK_DEPENDS ${picpopup_exports})
endif()

# libxcb, found without pkg-config so that a consumer of the static archive needs no more than
# the library itself (PicPopupConfig.cmake finds it the same way).
if(PICPOPUP_HAVE_XCB)
  find_library(PICPOPUP_XCB_LIBRARY NAMES xcb REQUIRED)
  if(NOT TARGET PicPopup::xcb)
    add_library(PicPopup::xcb UNKNOWN IMPORTED GLOBAL)
    set_target_properties(PicPopup::xcb PROPERTIES IMPORTED_LOCATION ${PICPOPUP_XCB_LIBRARY})
  endif()
  if(PICPOPUP_LIBRARY_TYPE STREQUAL "SHARED")
    target_link_libraries(picpopup PRIVATE PicPopup::xcb)
  else()
    target_link_libraries(picpopup INTERFACE $<LINK_ONLY:PicPopup::xcb>)
  endif()
endif()
