// The shutdown privilege on the real system. The log-off itself is tested through the
// in-memory system, and for real only inside the end-to-end tests' own Wine prefix: here it
// would end the session of whoever runs the tests.
#include <gtest/gtest.h>

#include "platform/win32/SistemaWin32.h"

namespace {

using plataforma::win32::SistemaWin32;

TEST(SessaoWin32, OPrivilegioDeDesligarEHabilitado) {
    SistemaWin32 sistema;
    EXPECT_TRUE(sistema.HabilitarPrivilegio(L"SeShutdownPrivilege"));
    EXPECT_FALSE(sistema.HabilitarPrivilegio(L"SePrivilegioQueNaoExiste"));
}

}  // namespace
