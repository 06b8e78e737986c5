# The windowed program. Its start-up, kinds table and resource script form the
# library kor_app_gui (the tests start the program through it); kor-system is
# app_main.cpp on top of it.

# The About picture and the icon are drawn by a small program of ours at build time.
add_executable(kor_make_about_art ${CMAKE_SOURCE_DIR}/tools/about_art/make_about_art.cpp)
set(kor_about_art_cpp ${CMAKE_CURRENT_BINARY_DIR}/about_art_data.cpp)
add_custom_command(
  OUTPUT ${kor_about_art_cpp}
  COMMAND kor_make_about_art ${kor_about_art_cpp}
  DEPENDS kor_make_about_art
  COMMENT "Drawing the About picture and the icon")

file(GLOB kor_app_gui_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
list(FILTER kor_app_gui_sources EXCLUDE REGEX "/(kor_main|app_main|cli_[^/]*)\\.cpp$")

add_library(kor_app_gui STATIC ${kor_app_gui_sources} ${kor_about_art_cpp})
target_include_directories(kor_app_gui PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(kor_app_gui PUBLIC kor_gui kor_platform)

add_executable(kor-system ${CMAKE_CURRENT_SOURCE_DIR}/app_main.cpp)
target_link_libraries(kor-system PRIVATE kor_app_gui)
