// The session and its account's rights through Win32 (SessaoWin32.cpp; SessaoDeRede in
// EstadoWin32.cpp).
#pragma once

#include "platform/Sessao.h"

namespace plataforma::win32 {

class SessaoWin32 : public Sessao {
public:
    bool SessaoDeRede() override;
    bool ComDireitosDeAdministrador() override;
    bool HabilitarPrivilegio(const std::wstring& nome) override;
    bool EncerrarSessao() override;
};

}  // namespace plataforma::win32
