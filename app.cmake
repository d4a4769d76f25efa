# The App library: everything the application does, loaded by the engine at run time.
qt_add_library(App SHARED
  main.cpp
  core/platform/engine_host.h core/platform/engine_host.cpp
  core/platform/tv_query.h core/platform/tv_query.cpp
  core/platform/connectivity_client.h
  core/platform/device_info_client.h
  core/platform/local_notifications_client.h
  core/platform/secure_storage_client.h
  core/platform/output_volume_client.h
  core/platform/package_info_client.h
  core/platform/screen_brightness_client.h
  core/platform/screen_info_client.h
  core/platform/share_client.h
  core/platform/sql_database_client.h
  core/platform/url_launcher_client.h
  core/platform/wake_lock_client.h
  core/platform/window_manager_client.h
)
qt_add_qml_module(App
  URI Zentaphor
  VERSION 1.0
  RESOURCE_PREFIX /qt/qml
  OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/qml/Zentaphor
  NO_PLUGIN
  QML_FILES
    Main.qml)
target_include_directories(App PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(App PUBLIC engine
  Qt6::Core Qt6::Gui Qt6::Network Qt6::Qml Qt6::Quick Qt6::QuickControls2
  QCoro6::Core QCoro6::Network QCoro6::Qml
  OpenSSL::Crypto ZLIB::ZLIB ${CMAKE_DL_LIBS})
zen_warnings(App)
