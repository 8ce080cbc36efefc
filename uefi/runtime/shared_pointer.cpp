// What std::shared_ptr needs of a runtime that has neither threads nor type information.
#include <memory>

// Tells the library that reference counts need not be atomic.
int _CRT_MT = 0;

// The library's own version would pull in its whole exception support. Only std::get_deleter asks.
bool std::_Sp_make_shared_tag::_S_eq(const std::type_info&) noexcept { return false; }
