#include "menu_hook.hpp"
#include "startup.hpp"

int main() { return host::start(host::menu_hook); }
