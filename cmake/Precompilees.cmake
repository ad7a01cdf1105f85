# Precompiled headers: those of Qt, of the standard library and of GoogleTest,
# compiled once per kind of unit on a host target and reused by every library
# of that kind (REUSE_FROM), so that the few hundred units of a build stop
# parsing them again. Only outside headers go in: a change to the project's own
# never rebuilds them. ZOV_PCH=OFF turns them off.
option(ZOV_PCH "Entêtes précompilés (Qt, bibliothèque standard, GoogleTest)" ON)

set(ZOV_PCH_COEUR
  <algorithm> <array> <cmath> <cstdint> <cstring> <functional> <map> <memory> <mutex> <optional>
  <utility> <vector>
  <QByteArray> <QCoreApplication> <QDate> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QJsonArray>
  <QJsonDocument> <QJsonObject> <QList> <QLocale> <QMap> <QObject> <QRegularExpression> <QSet>
  <QString> <QStringList> <QVariant> <QVector>)
set(ZOV_PCH_WIDGETS ${ZOV_PCH_COEUR}
  <QApplication> <QComboBox> <QEvent> <QFont> <QImage> <QKeyEvent> <QLabel> <QLineEdit> <QMenu>
  <QMouseEvent> <QPainter> <QPointer> <QPushButton> <QScrollArea> <QTimer> <QVBoxLayout> <QWidget>)
set(ZOV_PCH_ESSAIS ${ZOV_PCH_COEUR} <QTemporaryDir> <gtest/gtest.h>)
# Without <QTest>: it reads QT_NETWORK_LIB, which only the runners of the shell define.
set(ZOV_PCH_ESSAIS_UI ${ZOV_PCH_WIDGETS} <QTemporaryDir> <gtest/gtest.h>)
set(ZOV_PCH_MESURES ${ZOV_PCH_COEUR} <QTemporaryDir> <benchmark/benchmark.h>)

# A host target of one empty unit that compiles the headers of a kind with the
# flags of its libraries (given as DEPENDS); PROGRAMME for the kind of units of
# programs (-fPIE, which GCC tells apart from the libraries' -fPIC).
function(zov_hote_precompile genre)
  if(NOT ZOV_PCH)
    return()
  endif()
  cmake_parse_arguments(ARG "PROGRAMME" "" "ENTETES;DEPENDS" ${ARGN})
  set(vide ${CMAKE_BINARY_DIR}/precompilees/${genre}.cpp)
  if(NOT EXISTS ${vide})
    file(WRITE ${vide} "// Host of the precompiled headers of its kind.\nint main() { return 0; }\n")
  endif()
  if(ARG_PROGRAMME)
    add_executable(zov_pch_${genre} ${vide})
    set_target_properties(zov_pch_${genre} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/precompilees)
  else()
    add_library(zov_pch_${genre} STATIC ${vide})
  endif()
  target_link_libraries(zov_pch_${genre} PRIVATE ${ARG_DEPENDS})
  target_precompile_headers(zov_pch_${genre} PRIVATE ${ARG_ENTETES})
endfunction()

# The library reuses the precompiled headers of its kind.
function(zov_precompilees cible genre)
  if(ZOV_PCH)
    target_precompile_headers(${cible} REUSE_FROM zov_pch_${genre})
  endif()
endfunction()
