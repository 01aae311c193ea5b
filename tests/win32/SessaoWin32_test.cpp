// The session's kind and the shutdown privilege on the real system. The log-off itself is tested through the
// in-memory system, and for real only inside the end-to-end tests' own Wine prefix: here it
// would end the session of whoever runs the tests.
#include <gtest/gtest.h>

#include "platform/win32/SessaoWin32.h"

namespace {

using plataforma::win32::SessaoWin32;

// The tests run in a session of their own machine, not in a network logon.
TEST(SessaoWin32, SessaoLocalNaoEDeRede) { EXPECT_FALSE(SessaoWin32().SessaoDeRede()); }

TEST(SessaoWin32, OPrivilegioDeDesligarEHabilitado) {
    SessaoWin32 sistema;
    EXPECT_TRUE(sistema.HabilitarPrivilegio(L"SeShutdownPrivilege"));
    EXPECT_FALSE(sistema.HabilitarPrivilegio(L"SePrivilegioQueNaoExiste"));
}

}  // namespace
