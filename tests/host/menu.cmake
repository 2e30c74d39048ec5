# The menu hook's tests. Include from the tests' CMakeLists; needs the
# menu_hook library.
include(GoogleTest)
find_package(GTest REQUIRED)

add_executable(menu_hook_test ${CMAKE_CURRENT_LIST_DIR}/menu_hook_test.cpp)
target_link_libraries(menu_hook_test PRIVATE menu_hook GTest::gtest_main)
gtest_discover_tests(menu_hook_test TEST_PREFIX "host.")
