// The session services on the real system: the shutdown privilege and the log-off request.
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/win32/SistemaWin32.h"

namespace {

using plataforma::win32::SistemaWin32;

TEST(SessaoWin32, OPrivilegioDeDesligarEHabilitado) {
    SistemaWin32 sistema;
    EXPECT_TRUE(sistema.FamiliaNT());
    EXPECT_TRUE(sistema.HabilitarPrivilegio(L"SeShutdownPrivilege"));
    EXPECT_FALSE(sistema.HabilitarPrivilegio(L"SePrivilegioQueNaoExiste"));
}

// Under Wine a log-off ends the windowed programs of the prefix; this test has no window.
TEST(SessaoWin32, OPedidoDeLogoffRetorna) {
    SistemaWin32 sistema;
    EXPECT_TRUE(sistema.EncerrarSessao(EWX_LOGOFF));
}

}  // namespace
