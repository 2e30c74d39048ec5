# The menu model's and the GTK menu bar's tests. Include from the tests'
# CMakeLists after setting MENU_SHELL_LIBRARY (the library with the menu model
# and shell/gtk's menu bar) and MENU_HOST_LIBRARY (the one with the menu hook).
include(GoogleTest)
find_package(GTest REQUIRED)
set(menu_root ${CMAKE_CURRENT_LIST_DIR}/../..)

add_executable(menu_model_test ${CMAKE_CURRENT_LIST_DIR}/menu_model_test.cpp)
target_link_libraries(menu_model_test PRIVATE ${MENU_SHELL_LIBRARY} GTest::gtest_main)
gtest_discover_tests(menu_model_test TEST_PREFIX "shell.")

# Each test runs in its own process on its own headless display, with a
# window manager for focus and iconifying.
add_executable(menu_bar_test ${CMAKE_CURRENT_LIST_DIR}/menu_bar_test.cpp)
target_include_directories(menu_bar_test PRIVATE ${menu_root}/shell/gtk ${menu_root}/host/src)
target_link_libraries(menu_bar_test PRIVATE ${MENU_SHELL_LIBRARY} ${MENU_HOST_LIBRARY} GTest::gtest)
set_target_properties(menu_bar_test PROPERTIES
  CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/with_xvfb.sh;--wm")
gtest_discover_tests(menu_bar_test TEST_PREFIX "shell." DISCOVERY_MODE PRE_TEST
  PROPERTIES TIMEOUT 120)
