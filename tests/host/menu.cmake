# The menu hook's tests. Include from the tests' CMakeLists after setting
# MENU_HOST_LIBRARY to the library that holds host/src/menu_hook.cpp.
include(GoogleTest)
find_package(GTest REQUIRED)

add_executable(menu_hook_test ${CMAKE_CURRENT_LIST_DIR}/menu_hook_test.cpp)
target_include_directories(menu_hook_test PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../../host/src)
target_link_libraries(menu_hook_test PRIVATE ${MENU_HOST_LIBRARY} GTest::gtest_main)
gtest_discover_tests(menu_hook_test TEST_PREFIX "host.")
