# The App library: everything the application does, loaded by the engine at run time.
# Every C++ file under app/ (the composition root), core/ and features/ belongs to App.
file(GLOB_RECURSE APP_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/app/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/app/*.h
  ${CMAKE_CURRENT_SOURCE_DIR}/core/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/core/*.h
  ${CMAKE_CURRENT_SOURCE_DIR}/features/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/features/*.h)
# ZEN_APP_SUBSET=ON (the sanitizer step's tree, where only the sanitized test programs are built): App holds just
# the sources those programs use (cmake/app_subset.cmake), without its entry point and QML module.
option(ZEN_APP_SUBSET "Build App from the sources the sanitized test programs use only" OFF)
set(app_entry main.cpp)
if(ZEN_APP_SUBSET)
  include(cmake/app_subset.cmake)
  set(app_entry "")
  set(subset "")
  foreach(src IN LISTS ZEN_APP_SUBSET_SOURCES)
    list(APPEND subset ${CMAKE_CURRENT_SOURCE_DIR}/${src})
    string(REGEX REPLACE "\\.cpp$" ".h" header ${CMAKE_CURRENT_SOURCE_DIR}/${src})
    if(header IN_LIST APP_SOURCES)
      list(APPEND subset ${header})
    endif()
  endforeach()
  set(APP_SOURCES ${subset})
endif()
if(ZEN_UNITY)
  zen_unity_order(APP_SOURCES)
endif()
qt_add_library(App SHARED ${app_entry} ${APP_SOURCES})
# QML pages sit beside their C++ under app/, core/ and features/; each file's base name is its type name.
file(GLOB_RECURSE APP_QML RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/app/*.qml ${CMAKE_CURRENT_SOURCE_DIR}/core/*.qml ${CMAKE_CURRENT_SOURCE_DIR}/features/*.qml)
# Images and other files the views load, under qrc:/qt/qml/Zentaphor/assets/.
file(GLOB_RECURSE APP_ASSETS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/assets/*)
if(NOT ZEN_APP_SUBSET)
  qt_add_qml_module(App
    URI Zentaphor
    VERSION 1.0
    RESOURCE_PREFIX /qt/qml
    OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/qml/Zentaphor
    NO_PLUGIN
    # C++ types derive from Qt Quick's (FocusRoot is an Item): qmllint needs the dependency to resolve them.
    DEPENDENCIES QtQuick
    QML_FILES
      ${APP_QML}
    RESOURCES
      ${APP_ASSETS})
endif()
target_include_directories(App PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
# The generated QML type registrations include each type's header by its bare name: put the folders of headers
# that declare QML types on the include path (re-run cmake after adding a QML macro to an existing header).
foreach(header IN LISTS APP_SOURCES)
  if(header MATCHES "\\.h$")
    file(STRINGS "${header}" qml_macros REGEX "^[ \t]*QML_[A-Z_]+")
    if(qml_macros)
      get_filename_component(header_dir "${header}" DIRECTORY)
      target_include_directories(App PRIVATE "${header_dir}")
    endif()
  endif()
endforeach()
target_link_libraries(App PUBLIC engine
  Qt6::Core Qt6::Gui Qt6::Network Qt6::Qml Qt6::Quick Qt6::QuickControls2 Qt6::DBus Qt6::OpenGL
  QCoro6::Core QCoro6::Network QCoro6::Qml
  OpenSSL::Crypto ZLIB::ZLIB SQLite::SQLite3 ${CMAKE_DL_LIBS})
zen_warnings(App)
zen_app_pch(App)
# Sources whose file-local names clash with another file's of their module.
zen_unity(App SKIP
  core/models/media_list_model.cpp
  core/platform/screen_info_client.cpp
  core/platform/window_manager_client.cpp
  features/downloads/data/download_notification_service.cpp
  features/downloads/presentation/downloads_bloc.cpp
  features/downloads/presentation/downloads_face.cpp
  features/home/presentation/home_view_rules.cpp
  features/media_details/data/models/series_details_model.cpp
  # Module folders whose files' local names clash with each other's.
  APART "features/ad_manager features/downloads features/feature_flag features/person_details features/playlist
         features/streaming_server features/version_manager"
        "features/home features/library features/watchlist")
# The Debug (test) build compiles the QML to byte code only: the C++ that qmlcachegen makes of the bindings, for
# speed, is most of the module's compile time, and the tests check behaviour, not speed.
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  set_property(TARGET App APPEND PROPERTY QT_QMLCACHEGEN_ARGUMENTS --only-bytecode)
endif()
