# Precompiled headers: the Qt, QCoro and standard headers most of our sources include, compiled once per target
# family instead of once per source. ZEN_PCH=OFF turns them off (to check that each file includes what it uses).
option(ZEN_PCH "Build with precompiled headers" ON)

# A ccache launcher needs these sloppiness settings to cache compiles that use a precompiled header.
if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache" AND NOT CMAKE_CXX_COMPILER_LAUNCHER MATCHES "CCACHE_SLOPPINESS")
  set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
    ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

# Headers of the App library's sources (and its generated QML sources).
set(ZEN_PCH_APP_HEADERS
  <algorithm> <chrono> <functional> <memory> <optional> <utility> <variant> <vector>
  <QByteArray> <QDateTime> <QHash> <QList> <QLoggingCategory> <QMap> <QObject> <QPointer> <QSet> <QString>
  <QStringList> <QUrl> <QVariant> <QVariantList> <QVariantMap>
  <QJsonArray> <QJsonDocument> <QJsonObject>
  <QNetworkAccessManager> <QNetworkReply> <QNetworkRequest>
  <QtQml/qqml.h> <QQmlEngine> <QQuickItem> <QQuickWindow>
  <QCoroTask>)
# The test programs add GoogleTest. Qt Test stays out: its headers read a per-program build-folder macro, which
# would make one shared header unusable for the others.
set(ZEN_PCH_TEST_HEADERS ${ZEN_PCH_APP_HEADERS}
  <gtest/gtest.h> <QCoreApplication> <QDir> <QFile> <QFileInfo> <QTemporaryDir>)

function(zen_app_pch target)
  if(ZEN_PCH)
    target_precompile_headers(${target} PRIVATE ${ZEN_PCH_APP_HEADERS})
  endif()
endfunction()
