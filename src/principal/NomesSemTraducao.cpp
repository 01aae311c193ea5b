// The C++ runtime's last-resort handler, for an exception that nothing caught, prints the
// exception's type; to print it readably it links a demangler of 45 KB into the program, a
// tenth of what Zarpar.exe may weigh. Zarpar.exe catches every exception at its entry guard,
// so the handler only ever runs for a fault inside the runtime itself: this stand-in leaves
// the name as the compiler encodes it, and the demangler out.
#include <cstddef>

extern "C" char* __cxa_demangle(const char*, char*, std::size_t*, int* status) {
    if (status != nullptr) *status = -2;  // "not a valid mangled name": printed as it stands
    return nullptr;
}
